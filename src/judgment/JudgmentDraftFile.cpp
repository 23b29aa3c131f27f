#include "JudgmentDraftFile.h"

#include "UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
// Far above the largest draft (five texts of 6000 characters and a few pins).
constexpr qint64 largestReadableFile = 16 * 1024 * 1024;

bool hasOnly(const QString &path, QFile::Permissions wanted)
{
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (QFile::permissions(path) & all) == wanted;
}

} // namespace

QString JudgmentDraftFile::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorla/JudgmentDrafts");
}

JudgmentDraftFile::JudgmentDraftFile(QString directory)
    : m_directory(std::move(directory))
{
}

QString JudgmentDraftFile::filePath(const QUuid &userID) const
{
    return m_directory + QLatin1Char('/') + UuidText::lower(userID) + QStringLiteral(".json");
}

bool JudgmentDraftFile::ensureFolder() const
{
    // Each missing level is made owner-only as it is created; existing ones keep their mode.
    const QString absolute = QDir::cleanPath(QDir(m_directory).absolutePath());
    QStringList missing;
    QString level = absolute;
    while (!QFileInfo(level).exists()) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            return false;
        level = parent;
    }
    if (!QFileInfo(level).isDir())
        return false;
    QDir root;
    for (const QString &folder : std::as_const(missing)) {
        if (!root.mkdir(folder, ownerOnlyFolder))
            return false;
    }
    return true;
}

std::expected<void, JudgmentDraftFileError> JudgmentDraftFile::save(const JudgmentDraft &draft) const
{
    if (!draft.validated(draft.userID))
        return std::unexpected(JudgmentDraftFileError::invalidDraft);
    if (!ensureFolder())
        return std::unexpected(JudgmentDraftFileError::folderNotCreated);
    const QString path = filePath(draft.userID);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(JudgmentDraftFileError::notWritten);
    // Private before the first byte and before the temporary file takes the draft's name.
    if (!file.setPermissions(ownerOnlyFile)) {
        file.cancelWriting();
        return std::unexpected(JudgmentDraftFileError::permissionsNotSet);
    }
    const QByteArray bytes = QJsonDocument(draft.toJson()).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(JudgmentDraftFileError::notWritten);
    if (!hasOnly(path, ownerOnlyFile) && !QFile::setPermissions(path, ownerOnlyFile))
        return std::unexpected(JudgmentDraftFileError::permissionsNotSet);
    return {};
}

std::expected<std::optional<JudgmentDraft>, JudgmentDraftFileError> JudgmentDraftFile::load(const QUuid &userID) const
{
    const QString path = filePath(userID);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::optional<JudgmentDraft>();
    QFile file(path);
    if (!info.isFile() || info.size() > largestReadableFile || !file.open(QIODevice::ReadOnly))
        return std::unexpected(JudgmentDraftFileError::unusableFile);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(JudgmentDraftFileError::unusableFile);
    const std::expected<JudgmentDraft, DecodingError> decoded = JudgmentDraft::decode(document.object());
    if (!document.isObject() || !decoded || !decoded->validated(userID))
        return std::unexpected(JudgmentDraftFileError::unusableFile);
    return std::optional<JudgmentDraft>(*decoded);
}

std::expected<void, JudgmentDraftFileError> JudgmentDraftFile::remove(const QUuid &userID) const
{
    const QString path = filePath(userID);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!QFile::remove(path))
        return std::unexpected(JudgmentDraftFileError::notRemoved);
    return {};
}
