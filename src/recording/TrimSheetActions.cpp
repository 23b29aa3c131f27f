#include "TrimSheetActions.h"

#include "TextTrim.h"
#include "TrimClip.h"
#include "TrimClipDetails.h"

TrimSheetActions::TrimSheetActions(const TrimClip *clip, const TrimClipDetails *details, QObject *parent)
    : QObject(parent)
    , m_clip(clip)
    , m_details(details)
{
    connect(clip, &TrimClip::durationChanged, this, &TrimSheetActions::enablingChanged);
    connect(details, &TrimClipDetails::nameChanged, this, &TrimSheetActions::enablingChanged);
}

void TrimSheetActions::setIsWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    Q_EMIT isWorkingChanged();
    Q_EMIT enablingChanged();
}

void TrimSheetActions::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

bool TrimSheetActions::canSave() const
{
    return !m_isWorking && m_clip->duration() > 0;
}

bool TrimSheetActions::canUpload() const
{
    return !m_isWorking && !TextTrim::spacesAndTabs(m_details->name()).isEmpty();
}
