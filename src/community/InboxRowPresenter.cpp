#include "InboxRowPresenter.h"

#include "NotificationsPageModel.h"
#include "UuidText.h"

#include <algorithm>

namespace {

const QString accent = QStringLiteral("#4587ec");
const QString green = QStringLiteral("#22c55e");
const QString primary = QStringLiteral("#f8f8f8");

bool isOneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&kind](const char *k) { return kind == QLatin1String(k); });
}

QVariantMap piece(const QString &text, const char *style)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("style"), QString::fromLatin1(style)}};
}

} // namespace

InboxRowPresenter::InboxRowPresenter(NotificationsPageModel *page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
}

void InboxRowPresenter::update(const InboxItem &item, bool following, bool pending, bool opensProfile)
{
    if (m_item == item && m_following == following && m_pending == pending && m_opensProfile == opensProfile)
        return;
    m_item = item;
    m_following = following;
    m_pending = pending;
    m_opensProfile = opensProfile;
    Q_EMIT changed();
}

QString InboxRowPresenter::itemID() const
{
    return UuidText::lower(m_item.id);
}

QString InboxRowPresenter::unreadHelp() const
{
    return m_item.isRead ? QString() : QStringLiteral("Unread");
}

QString InboxRowPresenter::kindIcon() const
{
    const QString &kind = m_item.type;
    if (isOneOf(kind, {"save", "collection_save"}))
        return QStringLiteral("bookmark.fill");
    if (isOneOf(kind, {"follow", "find_friends_nudge", "suggested_follows"}))
        return QStringLiteral("person.fill.badge.plus");
    if (kind == QLatin1String("friend_joined"))
        return QStringLiteral("person.2.fill");
    if (kind == QLatin1String("beta_access"))
        return QStringLiteral("checkmark.seal.fill");
    if (isOneOf(kind, {"comment", "collection_annotation", "collection_reply"}))
        return QStringLiteral("bubble.left.fill");
    if (kind == QLatin1String("collection_update"))
        return QStringLiteral("sparkles");
    return QStringLiteral("bell.fill");
}

QString InboxRowPresenter::badgeColor() const
{
    const QString &kind = m_item.type;
    if (isOneOf(kind, {"follow", "friend_joined", "beta_access"}))
        return green;
    if (isOneOf(kind, {"comment", "collection_annotation", "collection_reply"}))
        return primary;
    return accent;
}

QString InboxRowPresenter::badgeGlyphColor() const
{
    return isOneOf(m_item.type, {"comment", "collection_annotation", "collection_reply"}) ? QStringLiteral("#111111")
                                                                                          : QStringLiteral("#ffffff");
}

bool InboxRowPresenter::showsKindTile() const
{
    return !m_item.actor || isOneOf(m_item.type, {"find_friends_nudge", "suggested_follows", "beta_access"});
}

QString InboxRowPresenter::tileEmoji() const
{
    return m_item.type == QLatin1String("beta_access") ? QStringLiteral("👅") : QString();
}

bool InboxRowPresenter::showsBadge() const
{
    return m_item.actor.has_value() || m_item.type == QLatin1String("beta_access");
}

QVariant InboxRowPresenter::actorValue() const
{
    return m_item.actor ? QVariant::fromValue(*m_item.actor) : QVariant();
}

QString InboxRowPresenter::actorLabel() const
{
    return m_item.actor ? m_item.actor->displayLabel() : QString();
}

QString InboxRowPresenter::profileHelp() const
{
    if (!m_item.actor || !m_item.actor->username || m_item.actor->username->isEmpty())
        return {};
    return QStringLiteral("Open @") + *m_item.actor->username + QStringLiteral(" on the web");
}

QString InboxRowPresenter::profileAccessibleName() const
{
    return m_item.actor ? QStringLiteral("Open ") + m_item.actor->displayLabel() + QStringLiteral("’s profile") : QString();
}

QString InboxRowPresenter::quoted(const std::optional<QString> &name)
{
    return name ? QStringLiteral("‘") + *name + QStringLiteral("’") : QString();
}

QVariantList InboxRowPresenter::headlinePieces() const
{
    const QString &kind = m_item.type;
    const QString name = m_item.actor ? m_item.actor->displayLabel() : QStringLiteral("Someone");
    const QVariantMap who = m_item.actor ? piece(name, "name") : piece(QStringLiteral("A collaborator"), "emphasis");
    QVariantList pieces;
    const auto add = [&pieces](const QString &text, const char *style) {
        if (!text.isEmpty())
            pieces.append(piece(text, style));
    };
    const QString collectionOrShared = m_item.collectionName.value_or(QStringLiteral("a shared collection"));
    if (kind == QLatin1String("beta_access")) {
        add(QStringLiteral("You’re off the waitlist!"), "emphasis");
        add(QStringLiteral(" Welcome to Vorla."), "plain");
    } else if (kind == QLatin1String("find_friends_nudge")) {
        add(QStringLiteral("Find your friends on Vorla"), "emphasis");
        add(QStringLiteral(" — see what they’re saving"), "plain");
    } else if (kind == QLatin1String("suggested_follows")) {
        add(QStringLiteral("People you might like"), "emphasis");
        add(QStringLiteral(" based on your vorla"), "plain");
    } else if (kind == QLatin1String("collection_annotation") || kind == QLatin1String("collection_reply")) {
        pieces.append(who);
        add(kind == QLatin1String("collection_annotation") ? QStringLiteral(" annotated a design in ")
                                                           : QStringLiteral(" replied to an annotation in "),
            "plain");
        add(collectionOrShared, "emphasis");
    } else {
        add(name, "name");
        if (kind == QLatin1String("save")) {
            add(QStringLiteral(" saved your screenshot "), "plain");
            add(quoted(m_item.sampleName), "emphasis");
        } else if (kind == QLatin1String("follow")) {
            add(QStringLiteral(" started following you"), "plain");
        } else if (kind == QLatin1String("friend_joined")) {
            add(QStringLiteral(" joined Vorla"), "plain");
        } else if (kind == QLatin1String("comment")) {
            add(QStringLiteral(" commented on your ") + (m_item.collectionID ? QStringLiteral("collection") : QStringLiteral("screenshot"))
                    + QLatin1Char(' '),
                "plain");
            add(quoted(m_item.collectionName ? m_item.collectionName : m_item.sampleName), "emphasis");
        } else if (kind == QLatin1String("collection_save")) {
            add(QStringLiteral(" saved your collection "), "plain");
            add(quoted(m_item.collectionName), "emphasis");
        } else if (kind == QLatin1String("collection_update")) {
            add(QStringLiteral(" added to "), "plain");
            add(quoted(m_item.collectionName), "emphasis");
        } else {
            add(QStringLiteral(" interacted with your profile"), "plain");
        }
    }
    return pieces;
}

QString InboxRowPresenter::headline(bool underlineName) const
{
    QString html;
    for (const QVariant &value : headlinePieces()) {
        const QVariantMap p = value.toMap();
        const QString style = p.value(QStringLiteral("style")).toString();
        const QString text = p.value(QStringLiteral("text")).toString().toHtmlEscaped();
        if (style == QLatin1String("plain")) {
            html += QStringLiteral("<span style=\"color:#888888\">") + text + QStringLiteral("</span>");
            continue;
        }
        const bool underlined = style == QLatin1String("name") && underlineName && m_opensProfile;
        html += QStringLiteral("<span style=\"color:#f8f8f8; font-weight:500%1\">%2</span>")
                    .arg(underlined ? QStringLiteral("; text-decoration:underline") : QString(), text);
    }
    return html;
}

QString InboxRowPresenter::commentPreview() const
{
    if (m_item.type != QLatin1String("comment") || !m_item.bodyPreview)
        return {};
    return QStringLiteral("“") + *m_item.bodyPreview + QStringLiteral("”");
}

QString InboxRowPresenter::followNote() const
{
    if (m_item.type != QLatin1String("follow") || m_item.actor)
        return {};
    return QStringLiteral("Their profile is private, so you can’t follow them back.");
}

InboxRowPresenter::Accessory InboxRowPresenter::accessory() const
{
    if (m_item.type == QLatin1String("follow") && m_item.actor)
        return Accessory::Follow;
    if (isOneOf(m_item.type, {"save", "comment"}) && m_item.referenceEntry())
        return Accessory::Thumbnail;
    return Accessory::None;
}

QString InboxRowPresenter::followTitle() const
{
    if (m_following)
        return QStringLiteral("Following");
    if (m_pending)
        return QStringLiteral("Following…");
    return QStringLiteral("Follow back");
}

QUrl InboxRowPresenter::thumbnailURL() const
{
    const std::optional<ReferenceEntry> entry = m_item.referenceEntry();
    return entry ? entry->imageURL().value_or(QUrl()) : QUrl();
}

bool InboxRowPresenter::clickable() const
{
    return m_item.type != QLatin1String("beta_access");
}

void InboxRowPresenter::tap()
{
    if (m_page && clickable())
        m_page->open(m_item);
}

void InboxRowPresenter::openProfile()
{
    if (m_page && m_opensProfile)
        m_page->openProfile(m_item);
}

void InboxRowPresenter::follow()
{
    if (m_page && followEnabled())
        m_page->followBack(m_item);
}
