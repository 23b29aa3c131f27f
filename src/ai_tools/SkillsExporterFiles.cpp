// The files of a skill folder: the document with its backups, the sample images and the
// Codex manifest. Failures are logged and never stop the other files.
#include "SkillsExporter.h"

#include "SkillsLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace {

void reportExportFailure(const QString &description)
{
    qCWarning(lcSkills, "Skills export failed: %s", qUtf8Printable(description));
}

// Writes `text` as UTF-8 through a temporary file that replaces `path`; the error text on failure.
std::optional<QString> writeAtomically(const QString &path, const QString &text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return path + QLatin1String(": ") + file.errorString();
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString &path)
{
    if (QDir().mkpath(path))
        return std::nullopt;
    return path + QLatin1String(": the folder could not be created");
}

std::optional<QString> writeImage(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return path + QLatin1String(": ") + file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return path + QLatin1String(": ") + file.errorString();
    return std::nullopt;
}

void removeStaleImages(const QString &samplesFolder, const QSet<QString> &kept)
{
    QDir folder(samplesFolder);
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1String(".png")) && !kept.contains(entry))
            folder.remove(entry);
    }
}

// Only the backups this exporter makes: "<document>.bak-" and a "yyyyMMdd-HHmmss" stamp.
QStringList backupNames(const QString &skillFolder, const QString &documentName)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(documentName)
                                     + QLatin1String(R"(\.bak-\d{8}-\d{6}$)"));
    QStringList names = QDir(skillFolder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    names.removeIf([&pattern](const QString &name) { return !pattern.match(name).hasMatch(); });
    names.sort();
    return names;
}

QString withIdSuffix(const QString &fileName, const QString &suffix)
{
    return fileName.chopped(4) + QLatin1Char('-') + suffix + QLatin1String(".png");
}

} // namespace

void SkillsExporter::backupSkillFile(const QString &skillFolder, const QString &documentName,
                                     const QString &nextDocument, const QDateTime &now)
{
    const QString document = skillFolder + QLatin1Char('/') + documentName;
    QFile current(document);
    if (!current.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(current.readAll());
    current.close();
    if (!sameApartFromExportTime(text, nextDocument)) {
        const QString stamp = now.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QFile::copy(document, document + QLatin1String(".bak-") + stamp); // a backup of this second may exist
    }
    const QStringList backups = backupNames(skillFolder, documentName);
    for (qsizetype i = 0; i < backups.size() - backupsKept; ++i)
        QFile::remove(skillFolder + QLatin1Char('/') + backups.at(i));
}

bool SkillsExporter::sameApartFromExportTime(const QString &a, const QString &b)
{
    const auto withoutExportTime = [](const QString &text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("updated_at: ")); });
        return lines;
    };
    return withoutExportTime(a) == withoutExportTime(b);
}

void SkillsExporter::writeSkillFiles(const QString &skillFolder, const QString &documentName, const QString &document,
                                     const QList<Sample> &samples, const VorlaExportConfig &config,
                                     const SkillImages &images)
{
    const QString samplesFolder = skillFolder + QLatin1String("/samples");
    std::optional<QString> failure = makeFolder(samplesFolder);
    if (!failure)
        failure = writeAtomically(skillFolder + QLatin1Char('/') + documentName, document);
    if (failure) {
        reportExportFailure(*failure);
        return;
    }
    if (!config.includeSampleImages)
        return;

    const QHash<QUuid, QString> names = imageFileNames(samples);
    QSet<QString> kept;
    for (const Sample &sample : samples) {
        const QString name = names.value(sample.id);
        kept.insert(name);
        const QByteArray bytes = images.value(sample.id);
        if (bytes.isEmpty())
            continue;
        if (const std::optional<QString> imageFailure = writeImage(samplesFolder + QLatin1Char('/') + name, bytes))
            reportExportFailure(*imageFailure);
    }
    removeStaleImages(samplesFolder, kept);
}

void SkillsExporter::writeCodexManifest(const QString &codexFolder)
{
    static const QString manifest = QStringLiteral(
        "interface:\n"
        "  display_name: \"Design Vorla\"\n"
        "  short_description: \"Your personal design vorla profile\"\n"
        "  default_prompt: \"Use $vorla-design-library to guide design decisions based on my saved visual "
        "preferences.\"\n"
        "\n"
        "policy:\n"
        "  allow_implicit_invocation: true\n");
    const QString agents = codexFolder + QLatin1String("/agents");
    std::optional<QString> failure = makeFolder(agents);
    if (!failure)
        failure = writeAtomically(agents + QLatin1String("/openai.yaml"), manifest);
    if (failure)
        qCWarning(lcSkills, "Codex manifest export failed: %s", qUtf8Printable(*failure));
}

QString SkillsExporter::imageFileName(const QString &sampleName)
{
    QString base = singleLine(sampleName);
    base.replace(u' ', u'-');
    base = base.toLower();
    for (QChar &c : base) {
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'-';
    }
    for (qsizetype i = 0; i < base.size() && base.at(i) == u'.'; ++i)
        base[i] = u'-';
    return base + QLatin1String(".png");
}

QHash<QUuid, QString> SkillsExporter::imageFileNames(const QList<Sample> &samples)
{
    QHash<QUuid, QString> names;
    QHash<QString, QSet<QUuid>> owners;
    QList<QUuid> order;
    for (const Sample &sample : samples) {
        if (names.contains(sample.id))
            continue;
        const QString name = imageFileName(sample.name);
        names.insert(sample.id, name);
        owners[name].insert(sample.id);
        order.append(sample.id);
    }
    QSet<QString> used(owners.keyBegin(), owners.keyEnd());
    for (const QUuid &id : std::as_const(order)) {
        const QString name = names.value(id);
        if (owners.value(name).size() < 2)
            continue;
        const QString hex = id.toString(QUuid::Id128);
        QString unique = withIdSuffix(name, hex.left(8));
        if (used.contains(unique))
            unique = withIdSuffix(name, hex);
        names.insert(id, unique);
        used.insert(unique);
    }
    return names;
}

QString SkillsExporter::singleLine(const QString &text)
{
    const auto isLineBreak = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
               || c == QChar(0x2029);
    };
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return text;
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i))) {
            folded.append(text.at(i));
            continue;
        }
        folded.append(u' ');
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i; // CR LF is one line break
    }
    return folded;
}

bool SkillsExporter::isSkillImage(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxImageBytes)
        return false;
    const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
    const bool gif = bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
    const bool webp = bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
    return png || jpeg || gif || webp;
}
