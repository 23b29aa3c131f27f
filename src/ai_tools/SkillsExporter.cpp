#include "SkillsExporter.h"

#include "BackendClient.h"
#include "BackendConnection.h"
#include "Clock.h"
#include "SkillsLog.h"

#include <QCoroFuture>
#include <QDir>
#include <QMutex>
#include <QtConcurrent>

struct SkillsExporter::ExportRun
{
    QList<Sample> samples;
    std::optional<QString> profileText;
    QList<Project> projects;
    VorlaExportConfig config;
    std::optional<QString> beaconToken;
    std::optional<QByteArray> pendingImageData;
    std::optional<QUuid> pendingSampleID;
};

struct SkillsExporter::GatheredImages
{
    SkillImages images;
    bool stopped = false;
};

namespace {

// Write stages of two runs never interleave: each one's files are written in one stretch,
// and the later stretch wins file by file.
QMutex writeStageMutex;

QString homeFolder(const char *relative)
{
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(relative);
}

} // namespace

SkillsExporter::Environment SkillsExporter::defaultEnvironment()
{
    Environment environment;
    environment.backend = [] { return &backendClient(); };
    environment.currentUserId = StorageImageLoader::defaultEnvironment().currentUserId;
    environment.keychain = [] { return KeychainStore::shared(); };
    environment.fetchImageData = [](QUrl url) { return StorageImageLoader::shared().fetchData(std::move(url)); };
    environment.clock = Clock::system();
    return environment;
}

SkillsExporter::SkillsExporter(Environment environment)
    : m_environment(std::move(environment))
    , m_codexPath(homeFolder(".agents/skills/vorla"))
    , m_claudePath(homeFolder(".claude/skills/vorla"))
    , m_cursorPath(homeFolder(".cursor/skills/vorla"))
{
}

QCoro::Task<> SkillsExporter::exportSkills(QList<Sample> samples, std::optional<QString> profileText,
                                           QList<Project> projects, VorlaExportConfig config,
                                           std::optional<QString> beaconToken,
                                           std::optional<QByteArray> pendingImageData,
                                           std::optional<QUuid> pendingSampleID, CancelToken cancel) const
{
    ExportRun input{std::move(samples), std::move(profileText), std::move(projects), std::move(config),
                    std::move(beaconToken), std::move(pendingImageData), std::move(pendingSampleID)};
    return run(*this, std::move(input), std::move(cancel));
}

QCoro::Task<> SkillsExporter::run(SkillsExporter exporter, ExportRun input, CancelToken cancel)
{
    if (!input.beaconToken)
        input.beaconToken = currentSkillBeaconToken(exporter.m_environment);
    if (!input.config.enableExport)
        co_return;
    input.samples.removeIf([](const Sample &sample) { return sample.isArchived; });
    if (input.samples.isEmpty())
        co_return;

    QCoro::Task<GatheredImages> gathering = gatherImages(exporter, input, cancel);
    const GatheredImages gathered = co_await std::move(gathering);
    if (gathered.stopped)
        co_return;

    const QDateTime now = exporter.m_environment.clock->now();
    const SkillImages images = gathered.images;
    QFuture<void> writing = QtConcurrent::run([exporter, input, images, now] {
        exporter.writeTargets(input, images, now);
    });
    co_await writing;
}

QCoro::Task<SkillsExporter::GatheredImages> SkillsExporter::gatherImages(SkillsExporter exporter, ExportRun input,
                                                                         CancelToken cancel)
{
    GatheredImages gathered;
    if (!input.config.includeSampleImages)
        co_return gathered;
    const Environment &environment = exporter.m_environment;
    const QString startingUser = environment.currentUserId();
    BackendClient *client = environment.backend ? environment.backend() : nullptr;
    const QUrl projectURL = client ? client->projectUrl() : backendProjectURL();

    for (const Sample &sample : std::as_const(input.samples)) {
        const std::optional<QUrl> url = sample.screenshotURL(projectURL);
        if (input.pendingSampleID == sample.id && input.pendingImageData) {
            gathered.images.insert(sample.id, *input.pendingImageData);
        } else if (url) {
            QCoro::Task<FetchedImageDataResult> download = environment.fetchImageData(*url);
            const FetchedImageDataResult fetched = co_await std::move(download);
            if (fetched && isSkillImage(fetched->bytes)) {
                gathered.images.insert(sample.id, fetched->bytes);
            } else {
                if (fetched)
                    qCInfo(lcSkills, "A screenshot was skipped: it is not an image or larger than 20 MB.");
                gathered.images.remove(sample.id);
            }
        }
        if (cancel.isCancelled() || environment.currentUserId() != startingUser) {
            gathered.stopped = true;
            co_return gathered;
        }
    }
    co_return gathered;
}

void SkillsExporter::writeTargets(const ExportRun &run, const SkillImages &images, const QDateTime &now) const
{
    const VorlaExportConfig &config = run.config;
    QStringList targets;
    if (config.exportToCodex)
        targets.append(m_codexPath);
    if (config.exportToClaude)
        targets.append(m_claudePath);
    if (config.exportToCursor)
        targets.append(m_cursorPath);

    const QMutexLocker lock(&writeStageMutex);
    const QString name = QLatin1String(documentName);
    for (const QString &folder : std::as_const(targets)) {
        const QString document = buildSkillMarkdown(run.samples, run.profileText, run.projects, folder,
                                                    run.beaconToken, config, now);
        backupSkillFile(folder, name, document, now);
        writeSkillFiles(folder, name, document, run.samples, config, images);
    }
    if (config.exportToCodex)
        writeCodexManifest(m_codexPath);
    if (config.includeAntiSlop)
        writeAntiSlopSkill(config);
    else
        removeAntiSlopSkill(config);
}
