#pragma once

#include "MotionUploadResult.h"
#include "TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;
class TrimClipDetails;
class TrimCollectionChoice;

// What came of the trim sheet: nothing yet, the clip saved to Videos, or an upload under way
// or finished. The saved step shows the file; the done step the uploaded design with its check
// mark (a moment after the step shows), its title and text, and its public link. The trim
// sheet owns one and reports each outcome to it.
class TrimOutcome : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its outcome")
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY savedChanged)
    Q_PROPERTY(QString savedFileName READ savedFileName NOTIFY savedChanged)
    Q_PROPERTY(bool showsCheck READ showsCheck NOTIFY showsCheckChanged)
    Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY doneChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY doneChanged)
    // The design's public link; empty without a username.
    Q_PROPERTY(QUrl shareUrl READ shareUrl NOTIFY doneChanged)

public:
    // Nothing kept yet (closing the sheet discards the recording), the clip saved to Videos,
    // an upload under way, an upload finished.
    enum class Kind { None, SavedFile, Uploading, Uploaded };
    Q_ENUM(Kind)

    static constexpr qint64 checkDelayMs = 950;

    // The done step's title names the one chosen collection, its text follows the clip's
    // visibility, and its link leads to `webHost`.
    TrimOutcome(Clock *clock, QUrl webHost, const TrimClipDetails *details, const TrimCollectionChoice *collections,
                QObject *parent = nullptr);
    ~TrimOutcome() override;

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    QString username() const { return m_username; }
    void setUsername(const QString &username);

    // The saved step.
    QString savedPath() const { return m_savedPath; }
    void setSavedPath(const QString &path);
    QString savedFileName() const;

    // The done step: the uploaded design, and the check mark `checkDelayMs` later.
    const std::optional<MotionUploadResult> &result() const { return m_result; }
    void showResult(const MotionUploadResult &result);
    bool showsCheck() const { return m_showsCheck; }
    QString doneTitle() const;
    QString doneText() const;
    QUrl shareUrl() const;

Q_SIGNALS:
    void savedChanged();
    void showsCheckChanged();
    void doneChanged();

private:
    void setShowsCheck(bool shows);
    static QCoro::Task<> revealCheckLater(QPointer<TrimOutcome> outcome, Clock *clock, CancelToken token);

    Clock *m_clock;
    QUrl m_webHost;
    const TrimClipDetails *m_details;
    const TrimCollectionChoice *m_collections;
    Kind m_kind = Kind::None;
    QString m_username;
    QString m_savedPath;
    std::optional<MotionUploadResult> m_result;
    bool m_showsCheck = false;
    TaskHandle m_checkTask;
};
