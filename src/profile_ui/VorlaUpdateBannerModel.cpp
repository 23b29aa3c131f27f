#include "VorlaUpdateBannerModel.h"

VorlaUpdateBannerModel::VorlaUpdateBannerModel(QObject *parent)
    : QObject(parent)
{
}

template<typename T>
void VorlaUpdateBannerModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void VorlaUpdateBannerModel::setFresh(int fresh)
{
    assign(m_fresh, fresh);
}

void VorlaUpdateBannerModel::setStale(bool stale)
{
    assign(m_stale, stale);
}

void VorlaUpdateBannerModel::setUpdating(bool updating)
{
    assign(m_updating, updating);
}

void VorlaUpdateBannerModel::setCanUpdate(bool canUpdate)
{
    assign(m_canUpdate, canUpdate);
}

void VorlaUpdateBannerModel::setNextIn(const QString &nextIn)
{
    assign(m_nextIn, nextIn);
}

bool VorlaUpdateBannerModel::isShown() const
{
    return m_updating || m_fresh > 0 || m_stale;
}

QString VorlaUpdateBannerModel::title() const
{
    if (m_updating)
        return tr("Updating your profile…");
    if (m_fresh <= 0)
        return tr("New references since your last update");
    return tr("%n new since your last update", nullptr, m_fresh);
}

QString VorlaUpdateBannerModel::subtitle() const
{
    if (m_updating)
        return tr("Folding in your latest references, swipes, and notes.");
    if (m_canUpdate)
        return tr("Update your profile to include them.");
    if (!m_nextIn.isEmpty())
        return tr("Your next update is %1.").arg(m_nextIn);
    return tr("They’ll be included in your next update.");
}

bool VorlaUpdateBannerModel::showsButton() const
{
    return !m_updating && m_canUpdate;
}
