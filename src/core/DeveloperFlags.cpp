#include "DeveloperFlags.h"

void DeveloperFlags::setAdminSimulateLowSamples(bool simulate)
{
    if (simulate == m_adminSimulateLowSamples)
        return;
    m_adminSimulateLowSamples = simulate;
    Q_EMIT adminSimulateLowSamplesChanged();
}
