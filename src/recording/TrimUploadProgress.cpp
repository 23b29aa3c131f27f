#include "TrimUploadProgress.h"

TrimUploadProgress::TrimUploadProgress(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_readingStatus(new RecordingReadingStatus(clock, this))
{
}

void TrimUploadProgress::stop()
{
    m_readingStatus->stop();
}

void TrimUploadProgress::setStage(const MotionUploadStage &stage)
{
    if (m_stage == stage)
        return;
    const bool wasAnalyzing = m_stage.kind == MotionUploadStage::Kind::analyzing;
    m_stage = stage;
    // The reading texts start over each time analysis begins.
    if (stage.kind == MotionUploadStage::Kind::analyzing && !wasAnalyzing)
        m_readingStatus->start();
    else if (stage.kind != MotionUploadStage::Kind::analyzing)
        m_readingStatus->stop();
    Q_EMIT stageChanged();
}

int TrimUploadProgress::currentUploadStep() const
{
    switch (m_stage.kind) {
    case MotionUploadStage::Kind::processing:
        return 1;
    case MotionUploadStage::Kind::analyzing:
        return 2;
    default:
        return 0;
    }
}

QString TrimUploadProgress::stageTitle() const
{
    switch (currentUploadStep()) {
    case 1:
        return QStringLiteral("Preparing your video");
    case 2:
        return QStringLiteral("Vorlaing your video");
    default:
        return QStringLiteral("Uploading your video");
    }
}

QString TrimUploadProgress::percentText() const
{
    if (m_stage.kind != MotionUploadStage::Kind::uploading)
        return {};
    return QString::number(m_stage.percent) + QStringLiteral("%");
}

bool TrimUploadProgress::showsProgress() const
{
    return m_stage.kind == MotionUploadStage::Kind::preparing || m_stage.kind == MotionUploadStage::Kind::uploading;
}

double TrimUploadProgress::progress() const
{
    return m_stage.kind == MotionUploadStage::Kind::uploading ? m_stage.percent / 100.0 : 0;
}
