#include "VorlaTimelineMonthRow.h"

#include "VorlaTimelineRowList.h"

VorlaTimelineMonthRow::VorlaTimelineMonthRow(const QVariantMap &row, QObject *parent)
    : QObject(parent)
    , m_row(row)
    , m_versions(new VorlaTimelineRowList(row.value(QStringLiteral("versions")).toList(), this))
    , m_notes(new VorlaTimelineRowList(row.value(QStringLiteral("notes")).toList(), this))
    , m_evidence(new VorlaTimelineRowList(row.value(QStringLiteral("evidence")).toList(), this))
    , m_liked(new VorlaTimelineRowList(row.value(QStringLiteral("liked")).toList(), this))
    , m_moves(new VorlaTimelineRowList(row.value(QStringLiteral("moves")).toList(), this))
    , m_tags(new VorlaTimelineRowList(row.value(QStringLiteral("tags")).toList(), this))
    , m_swatches(new VorlaTimelineRowList(row.value(QStringLiteral("swatches")).toList(), this))
{
}

QString VorlaTimelineMonthRow::text(const QString &field) const
{
    return m_row.value(field).toString();
}

QString VorlaTimelineMonthRow::label() const
{
    return text(QStringLiteral("label"));
}

bool VorlaTimelineMonthRow::isQuiet() const
{
    return m_row.value(QStringLiteral("quiet")).toBool();
}

bool VorlaTimelineMonthRow::isTopRow() const
{
    return m_row.value(QStringLiteral("topRow")).toBool();
}

QString VorlaTimelineMonthRow::countsLine() const
{
    return text(QStringLiteral("countsLine"));
}

QAbstractItemModel *VorlaTimelineMonthRow::versions() const
{
    return m_versions;
}

QAbstractItemModel *VorlaTimelineMonthRow::notes() const
{
    return m_notes;
}

int VorlaTimelineMonthRow::noteCount() const
{
    return m_notes->rowCount();
}

QAbstractItemModel *VorlaTimelineMonthRow::evidence() const
{
    return m_evidence;
}

int VorlaTimelineMonthRow::evidenceCount() const
{
    return m_evidence->rowCount();
}

QAbstractItemModel *VorlaTimelineMonthRow::liked() const
{
    return m_liked;
}

int VorlaTimelineMonthRow::likedCount() const
{
    return m_liked->rowCount();
}

QAbstractItemModel *VorlaTimelineMonthRow::moves() const
{
    return m_moves;
}

int VorlaTimelineMonthRow::moveCount() const
{
    return m_moves->rowCount();
}

QAbstractItemModel *VorlaTimelineMonthRow::tags() const
{
    return m_tags;
}

int VorlaTimelineMonthRow::tagCount() const
{
    return m_tags->rowCount();
}

QAbstractItemModel *VorlaTimelineMonthRow::swatches() const
{
    return m_swatches;
}

int VorlaTimelineMonthRow::swatchCount() const
{
    return m_swatches->rowCount();
}

bool VorlaTimelineMonthRow::isRecurring() const
{
    return m_row.value(QStringLiteral("recurring")).toBool();
}

QString VorlaTimelineMonthRow::dropped() const
{
    return text(QStringLiteral("dropped"));
}

QString VorlaTimelineMonthRow::emptyText() const
{
    return text(QStringLiteral("emptyText"));
}
