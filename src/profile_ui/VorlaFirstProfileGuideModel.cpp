#include "VorlaFirstProfileGuideModel.h"

#include <algorithm>

VorlaFirstProfileGuideModel::VorlaFirstProfileGuideModel(QObject *parent)
    : QObject(parent)
{
}

template<typename T>
void VorlaFirstProfileGuideModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void VorlaFirstProfileGuideModel::setReferences(int count) { assign(m_references, count); }
void VorlaFirstProfileGuideModel::setThumbnailCount(int count) { assign(m_thumbnails, count); }
void VorlaFirstProfileGuideModel::setSwipesDone(bool done) { assign(m_swipesDone, done); }
void VorlaFirstProfileGuideModel::setReady(bool ready) { assign(m_ready, ready); }
void VorlaFirstProfileGuideModel::setCreating(bool creating) { assign(m_creating, creating); }
void VorlaFirstProfileGuideModel::setConnectionName(const QString &name) { assign(m_connectionName, name); }
void VorlaFirstProfileGuideModel::setHasConnection(bool connected) { assign(m_hasConnection, connected); }
void VorlaFirstProfileGuideModel::setNote(const QString &note) { assign(m_note, note); }

// Never above five; a count below zero is kept as it came (no slot is then filled).
int VorlaFirstProfileGuideModel::filledCount() const
{
    return std::min(m_references, baseSet);
}

QList<VorlaFirstProfileGuideModel::Slot> VorlaFirstProfileGuideModel::slotList() const
{
    const int n = filledCount();
    QList<Slot> list;
    for (int i = 0; i < baseSet; ++i)
        list.append({i < n || m_swipesDone, i == n && !m_swipesDone && !m_ready, i < n && i < m_thumbnails});
    return list;
}

QVariantList VorlaFirstProfileGuideModel::slotStates() const
{
    QVariantList states;
    for (const Slot &slot : slotList())
        states.append(QVariantMap{{QStringLiteral("filled"), slot.filled},
                                  {QStringLiteral("next"), slot.next},
                                  {QStringLiteral("picture"), slot.picture}});
    return states;
}

QString VorlaFirstProfileGuideModel::title() const
{
    if (m_creating)
        return tr("Creating your base Vorla profile");
    if (m_ready)
        return tr("Create your base Vorla profile");
    return tr("Finish setup to create your base Vorla profile");
}

QString VorlaFirstProfileGuideModel::explanation() const
{
    if (m_creating)
        return tr("Reading your designs and writing your profile…");
    if (m_ready)
        return tr("You’ve added enough designs. Vorla will read them and write your profile. It takes about a "
                  "minute.");
    return tr("Your AI tools read this profile to design with your vorla. Add 5 designs you love and Vorla "
              "creates it. It gets sharper as you add more.");
}

QString VorlaFirstProfileGuideModel::readyCaption() const
{
    if (!m_note.isEmpty())
        return m_note;
    return QString::number(filledCount()) + QStringLiteral(" of ") + QString::number(baseSet)
           + QStringLiteral(" designs added");
}

QString VorlaFirstProfileGuideModel::addedLine() const
{
    return tr("%1 of %2 added ·").arg(filledCount()).arg(baseSet);
}

QString VorlaFirstProfileGuideModel::designsStatus() const
{
    if (m_ready)
        return tr("Done");
    return QString::number(filledCount()) + QStringLiteral(" of ") + QString::number(baseSet);
}

QString VorlaFirstProfileGuideModel::profileStatus() const
{
    return m_creating ? tr("Creating…") : tr("Not created yet");
}

QString VorlaFirstProfileGuideModel::toolTitle() const
{
    return m_hasConnection ? m_connectionName : tr("Your AI tool");
}

QString VorlaFirstProfileGuideModel::toolStatus() const
{
    return m_hasConnection ? tr("Connected, but no profile to read") : tr("ChatGPT, Claude, Cursor…");
}
