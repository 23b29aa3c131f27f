#pragma once

#include "JudgmentDraft.h"
#include "JudgmentDraftFileError.h"

#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

// The drafts on disk: one file per account, "<user id in lower case>.json" in the drafts
// folder, owner-only (folder 0700, file 0600). Every operation is synchronous; the files are
// small. A file that cannot be used is never changed by a load: it stays as the recovery file.
class JudgmentDraftFile
{
public:
    // "<generic data folder>/Vorla/JudgmentDrafts".
    static QString defaultDirectory();

    explicit JudgmentDraftFile(QString directory = defaultDirectory());

    const QString &directory() const { return m_directory; }
    QString filePath(const QUuid &userID) const;

    // Validates the draft for its own account, creates the folder when missing and replaces
    // the file atomically.
    std::expected<void, JudgmentDraftFileError> save(const JudgmentDraft &draft) const;
    // None when the account has no file.
    std::expected<std::optional<JudgmentDraft>, JudgmentDraftFileError> load(const QUuid &userID) const;
    // Nothing to do when there is no file; the folder stays.
    std::expected<void, JudgmentDraftFileError> remove(const QUuid &userID) const;

private:
    bool ensureFolder() const;

    QString m_directory;
};
