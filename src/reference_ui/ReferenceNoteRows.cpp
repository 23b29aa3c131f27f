#include "ReferenceNoteRows.h"

#include "PlaybackTime.h"
#include "ReferenceStore.h"

ReferenceNoteRows::ReferenceNoteRows(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

void ReferenceNoteRows::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        m_store->disconnect(this);
        m_store->notes()->disconnect(this);
        m_store->noteFocus()->disconnect(this);
    }
    m_store = store;
    setSourceModel(store ? store->notes() : nullptr);
    if (store) {
        connect(store->notes(), &ReferenceNoteList::loadedChanged, this, &ReferenceNoteRows::stateChanged);
        connect(store->notes(), &ReferenceNoteList::errorChanged, this, &ReferenceNoteRows::stateChanged);
        connect(store->noteFocus(), &ReferenceNoteFocus::activeNoteChanged, this, &ReferenceNoteRows::stateChanged);
        connect(store->notes(), &ReferenceNoteList::countChanged, this, &ReferenceNoteRows::stateChanged);
        connect(store->noteFocus(), &ReferenceNoteFocus::activeNoteChanged, this, &ReferenceNoteRows::refreshMarks);
        connect(store->noteFocus(), &ReferenceNoteFocus::composerChanged, this, &ReferenceNoteRows::refreshMarks);
        connect(store->noteFocus(), &ReferenceNoteFocus::highlightedNoteIDChanged, this, &ReferenceNoteRows::refreshMarks);
        // A number that moved changes the caption with it.
        connect(store->notes(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    Q_EMIT dataChanged(mapFromSource(from), mapFromSource(to), {CaptionRole});
                });
    }
    Q_EMIT storeChanged();
    Q_EMIT stateChanged();
}

void ReferenceNoteRows::refreshMarks()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {IsActiveRole, IsBadgeActiveRole});
}

QString ReferenceNoteRows::addButtonTitle() const
{
    return m_store && m_store->isMotion() ? QStringLiteral("Annotate this moment") : QStringLiteral("Add annotation");
}

QString ReferenceNoteRows::emptyMessage() const
{
    return m_store && m_store->isMotion()
               ? QStringLiteral("Pause on a moment, click a detail and say why. Vorla uses your annotations to write "
                                "your Vorla profile.")
               : QStringLiteral("Click a detail on the design and say why. Vorla uses your annotations to write your "
                                "Vorla profile.");
}

bool ReferenceNoteRows::showsSpinner() const
{
    return m_store && m_store->notes()->count() == 0 && !m_store->notes()->isLoaded();
}

bool ReferenceNoteRows::showsEmptyState() const
{
    return m_store && m_store->notes()->count() == 0 && m_store->notes()->isLoaded();
}

bool ReferenceNoteRows::showsError() const
{
    return m_store && m_store->notes()->error() && !m_store->noteFocus()->hasActiveNote();
}

QString ReferenceNoteRows::errorText() const
{
    return m_store ? m_store->notes()->errorText() : QString();
}

void ReferenceNoteRows::hoverEntered(const QUuid &id)
{
    if (m_store)
        m_store->noteFocus()->setHighlightedNoteID(id);
}

void ReferenceNoteRows::hoverLeft(const QUuid &id)
{
    if (m_store && m_store->noteFocus()->highlightedNoteID() == id)
        m_store->noteFocus()->setHighlightedNoteID(std::nullopt);
}

QVariant ReferenceNoteRows::data(const QModelIndex &index, int role) const
{
    if (role < CaptionRole || !m_store || !index.isValid() || index.row() >= m_store->notes()->count())
        return QIdentityProxyModel::data(index, role);
    const ReferenceNote &note = m_store->notes()->notes().at(index.row());
    const int number = index.row() + 1;
    const auto &composer = m_store->noteFocus()->composer();
    const bool active = m_store->noteFocus()->selectedNoteID() == note.id || (composer && composer->editingID == note.id);
    switch (role) {
    case CaptionRole: {
        QStringList parts;
        if (note.timestampMs)
            parts.append(formatPlaybackTime(double(*note.timestampMs)));
        if (!note.isPinned())
            parts.append(m_store->isMotion() ? QStringLiteral("Whole clip") : QStringLiteral("Whole reference"));
        else
            parts.append(QStringLiteral("Pin %1").arg(number));
        return parts.join(QStringLiteral(" · "));
    }
    case IsActiveRole:
        return active;
    case IsBadgeActiveRole:
        return active || m_store->noteFocus()->highlightedNoteID() == note.id;
    case HasBadgeRole:
        return note.isPinned();
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferenceNoteRows::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert({{CaptionRole, "caption"}, {IsActiveRole, "isActive"}, {IsBadgeActiveRole, "isBadgeActive"},
                  {HasBadgeRole, "hasBadge"}});
    return names;
}
