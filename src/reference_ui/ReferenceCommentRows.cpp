#include "ReferenceCommentRows.h"

#include "Clock.h"
#include "PlaybackTime.h"
#include "ReferenceStore.h"
#include "RelativeDateFormatter.h"
#include "ShellDateFormat.h"

ReferenceCommentRows::ReferenceCommentRows(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

void ReferenceCommentRows::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        m_store->disconnect(this);
        m_store->comments()->disconnect(this);
    }
    m_store = store;
    setSourceModel(store ? store->comments() : nullptr);
    if (store) {
        connect(store->comments(), &ReferenceCommentList::loadedChanged, this, &ReferenceCommentRows::stateChanged);
        connect(store->comments(), &ReferenceCommentList::errorChanged, this, &ReferenceCommentRows::stateChanged);
        connect(store->comments(), &ReferenceCommentList::countChanged, this, &ReferenceCommentRows::stateChanged);
    }
    Q_EMIT storeChanged();
    Q_EMIT stateChanged();
}

void ReferenceCommentRows::setClock(const Clock *clock)
{
    m_clock = clock;
}

bool ReferenceCommentRows::showsSpinner() const
{
    return m_store && m_store->comments()->count() == 0 && !m_store->comments()->isLoaded();
}

bool ReferenceCommentRows::showsEmptyState() const
{
    return m_store && m_store->comments()->count() == 0 && m_store->comments()->isLoaded();
}

QString ReferenceCommentRows::errorText() const
{
    return m_store ? m_store->comments()->errorText() : QString();
}

QVariant ReferenceCommentRows::data(const QModelIndex &index, int role) const
{
    if (role < IsMineRole || !m_store || !index.isValid() || index.row() >= m_store->comments()->count())
        return QIdentityProxyModel::data(index, role);
    const ReferenceComment &comment = m_store->comments()->comments().at(index.row());
    const QString name = comment.author ? comment.author->displayLabel() : QStringLiteral("Vorla member");
    const QString date = m_clock ? RelativeDateFormatter(m_clock).relative(comment.createdAt,
                                                                           RelativeDateFormatter::Units::Abbreviated,
                                                                           RelativeDateFormatter::Presentation::Named)
                                 : ShellDateFormat::namedAbbreviated(comment.createdAt);
    switch (role) {
    case IsMineRole: {
        const std::optional<QUuid> user = m_store->signedInUser();
        return user && *user == comment.userID;
    }
    case DisplayNameRole:
        return name;
    case RelativeDateRole:
        return date;
    case HasMomentRole:
        return comment.timestampMs.has_value();
    case MomentTextRole:
        return comment.timestampMs ? formatPlaybackTime(double(*comment.timestampMs)) : QString();
    case HasAuthorRole:
        return comment.author.has_value();
    case AccessibleTextRole:
        return name + QStringLiteral(", ") + date + QStringLiteral(": ") + comment.body;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferenceCommentRows::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert({{IsMineRole, "isMine"},
                  {DisplayNameRole, "displayName"},
                  {RelativeDateRole, "relativeDate"},
                  {HasMomentRole, "hasMoment"},
                  {MomentTextRole, "momentText"},
                  {HasAuthorRole, "hasAuthor"},
                  {AccessibleTextRole, "accessibleText"}});
    return names;
}
