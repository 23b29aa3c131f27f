// Save to Videos: the kept range written as a new movie in the user's Videos folder.
#include "TrimSheetModel.h"

#include "Analytics.h"
#include "Clock.h"
#include "MediaTools.h"
#include "RecordingFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const QString saveFailed = QStringLiteral("Couldn’t save the clip. Please try again.");

} // namespace

QString TrimSheetModel::savePath(const QString &folder, const QDateTime &now)
{
    const QString stem = QStringLiteral("Vorla recording ")
                         + now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".mov"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = dir.filePath(stem + QStringLiteral(" %1.mov").arg(copy));
    return path;
}

void TrimSheetModel::saveToVideos()
{
    if (m_actions->isWorking() || m_step != Step::Trim || !m_file || m_clip->duration() <= 0)
        return;
    m_actions->setIsWorking(true);
    m_actions->setError({});
    pausePlayer();
    if (!QDir().mkpath(m_ports.videosFolder)) {
        m_actions->setError(saveFailed);
        m_actions->setIsWorking(false);
        return;
    }
    const QString path = savePath(m_ports.videosFolder, m_ports.clock->now());
    const QVariantMap savedEvent{
        {QStringLiteral("kept_seconds"), tenths(m_clip->end() - m_clip->start())},
        {QStringLiteral("mode"), m_recording.mode.isEmpty() ? QStringLiteral("unknown") : m_recording.mode}};
    save(this, m_ports, m_file, path, MediaTools::mediaTime(m_clip->start()), MediaTools::mediaTime(m_clip->end()),
         savedEvent);
}

QCoro::Task<> TrimSheetModel::save(QPointer<TrimSheetModel> model, TrimSheetPorts ports,
                                   std::shared_ptr<RecordingFile> file, QString path, qint64 start, qint64 end,
                                   QVariantMap savedEvent)
{
    QCoro::Task<bool> exporting = ports.media->exportRange(file->path(), start, end, path);
    const bool saved = co_await std::move(exporting);
    file.reset(); // the recording may go now
    if (!saved && QFileInfo::exists(path))
        ports.removeFile(path);
    if (saved)
        Analytics::track(AnalyticsEvent::screenRecordingSavedToFile, savedEvent);
    if (model)
        model->savingEnded(path, saved);
}

void TrimSheetModel::savingEnded(const QString &path, bool saved)
{
    if (!saved) {
        m_actions->setError(saveFailed);
        m_actions->setIsWorking(false);
        return;
    }
    m_outcome->setKind(TrimOutcome::Kind::SavedFile);
    m_outcome->setSavedPath(path);
    setStep(Step::Saved);
    m_actions->setIsWorking(false);
}

void TrimSheetModel::showInFileManager()
{
    const QString path = m_outcome->savedPath();
    if (!path.isEmpty() && m_ports.revealFile)
        m_ports.revealFile(path);
}
