#include "CaptureFlowModel.h"

#include "CaptureManagerBinding.h"
#include "UuidText.h"

CaptureFlowModel::CaptureFlowModel(QObject *parent)
    : QObject(parent)
{
}

void CaptureFlowModel::setCaptureManager(CaptureManager *manager)
{
    if (!rebindCaptureManager(m_manager, manager, this))
        return;
    if (manager) {
        connect(manager, &CaptureManager::stateChanged, this, &CaptureFlowModel::refreshKey);
        connect(manager, &CaptureManager::uploadCommitChanged, this, &CaptureFlowModel::refreshKey);
        connect(manager, &CaptureManager::screenshotChanged, this, &CaptureFlowModel::screenshotChanged);
        connect(manager, &QObject::destroyed, this, &CaptureFlowModel::refreshKey);
    }
    Q_EMIT captureManagerChanged();
    Q_EMIT screenshotChanged();
    refreshKey();
}

CaptureFlowModel::StepKind CaptureFlowModel::stepKindFor(CaptureManager::CaptureState state)
{
    using State = CaptureManager::CaptureState;
    switch (state) {
    case State::choosing:
        return StepKind::Chooser;
    case State::noting:
        return StepKind::Noting;
    case State::extracting:
        return StepKind::Extracting;
    case State::reviewing:
        return StepKind::Reviewing;
    case State::saved:
        return StepKind::Saved;
    case State::idle:
    case State::selecting:
        break;
    }
    return StepKind::None;
}

int CaptureFlowModel::stepIndexFor(CaptureManager::CaptureState state)
{
    using State = CaptureManager::CaptureState;
    switch (state) {
    case State::noting:
        return 1;
    case State::extracting:
    case State::reviewing:
        return 2;
    case State::saved:
        return 3;
    case State::choosing:
    case State::idle:
    case State::selecting:
        break;
    }
    return 0;
}

CaptureFlowModel::StepKind CaptureFlowModel::stepKind() const
{
    return m_manager ? stepKindFor(m_manager->state()) : StepKind::None;
}

int CaptureFlowModel::stepIndex() const
{
    return m_manager ? stepIndexFor(m_manager->state()) : 0;
}

QStringList CaptureFlowModel::stepLabels()
{
    return {QStringLiteral("Type"), QStringLiteral("Note"), QStringLiteral("Review"), QStringLiteral("Done")};
}

bool CaptureFlowModel::hasScreenshot() const
{
    return m_manager && !m_manager->screenshot().isNull();
}

QSize CaptureFlowModel::screenshotSize() const
{
    return m_manager ? m_manager->screenshot().size() : QSize();
}

void CaptureFlowModel::refreshKey()
{
    const StepKind kind = stepKind();
    const UploadCommit *commit = m_manager ? m_manager->uploadCommit().get() : nullptr;
    const QString key = QString::number(int(kind)) + QLatin1Char('/')
        + (commit ? UuidText::lower(commit->referenceID()) : QString());
    const bool kindChanged = kind != m_stepKind;
    const bool keyChanged = key != m_stepKey;
    m_stepKind = kind;
    m_stepKey = key;
    if (kindChanged)
        Q_EMIT stepKindChanged();
    if (keyChanged)
        Q_EMIT stepKeyChanged();
}
