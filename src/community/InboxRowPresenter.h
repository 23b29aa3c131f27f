#pragma once

#include "InboxItem.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

class NotificationsPageModel;

// What one notification row shows and does, worked out from its item and the follow state:
// the kind's icon and badge, the avatar or kind tile, the sentence in styled pieces, the comment
// preview, the time, the follow-back button or design thumbnail, and the unread dot. The row's
// clicks go back to the page (tap, openProfile, follow).
class InboxRowPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notifications page makes its rows")
    Q_PROPERTY(QString itemID READ itemID NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(bool isRead READ isRead NOTIFY changed)
    Q_PROPERTY(QString unreadHelp READ unreadHelp NOTIFY changed)
    Q_PROPERTY(QString kindIcon READ kindIcon NOTIFY changed)
    Q_PROPERTY(QString badgeColor READ badgeColor NOTIFY changed)
    Q_PROPERTY(QString badgeGlyphColor READ badgeGlyphColor NOTIFY changed)
    Q_PROPERTY(bool showsKindTile READ showsKindTile NOTIFY changed)
    Q_PROPERTY(QString tileEmoji READ tileEmoji NOTIFY changed)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY changed)
    Q_PROPERTY(QVariant actor READ actorValue NOTIFY changed)
    Q_PROPERTY(bool opensProfile READ opensProfile NOTIFY changed)
    Q_PROPERTY(QString actorLabel READ actorLabel NOTIFY changed)
    Q_PROPERTY(QString profileHelp READ profileHelp NOTIFY changed)
    Q_PROPERTY(QString profileAccessibleName READ profileAccessibleName NOTIFY changed)
    Q_PROPERTY(QVariantList headlinePieces READ headlinePieces NOTIFY changed)
    // The sentence as rich text, and with the name underlined (the pointer on the person).
    Q_PROPERTY(QString headlineText READ headlineText NOTIFY changed)
    Q_PROPERTY(QString hoveredHeadlineText READ hoveredHeadlineText NOTIFY changed)
    Q_PROPERTY(QString commentPreview READ commentPreview NOTIFY changed)
    Q_PROPERTY(QString followNote READ followNote NOTIFY changed)
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY changed)
    Q_PROPERTY(Accessory accessory READ accessory NOTIFY changed)
    Q_PROPERTY(QString followTitle READ followTitle NOTIFY changed)
    Q_PROPERTY(bool followEnabled READ followEnabled NOTIFY changed)
    Q_PROPERTY(bool followSecondary READ followSecondary NOTIFY changed)
    Q_PROPERTY(QUrl thumbnailURL READ thumbnailURL NOTIFY changed)
    Q_PROPERTY(bool clickable READ clickable NOTIFY changed)

public:
    // What the row's right side holds: nothing, the follow-back button or the design's picture.
    enum class Accessory { None, Follow, Thumbnail };
    Q_ENUM(Accessory)

    InboxRowPresenter(NotificationsPageModel *page, QObject *parent = nullptr);

    // Takes a new state of the row; notifies only of a change.
    void update(const InboxItem &item, bool following, bool pending, bool opensProfile);
    const InboxItem &item() const { return m_item; }

    QString itemID() const;
    QString kind() const { return m_item.type; }
    bool isRead() const { return m_item.isRead; }
    QString unreadHelp() const;
    QString kindIcon() const;
    QString badgeColor() const;
    QString badgeGlyphColor() const;
    bool showsKindTile() const;
    QString tileEmoji() const;
    bool showsBadge() const;
    QVariant actorValue() const;
    bool opensProfile() const { return m_opensProfile; }
    QString actorLabel() const;
    QString profileHelp() const;
    QString profileAccessibleName() const;
    // The sentence as pieces {"text", "style"}: style "name" (the actor, underlined on hover),
    // "emphasis" (medium weight, primary colour) or "plain" (regular, secondary colour).
    QVariantList headlinePieces() const;
    // The pieces as rich text for a Text item, the name underlined when asked.
    QString headline(bool underlineName) const;
    QString headlineText() const { return headline(false); }
    QString hoveredHeadlineText() const { return headline(true); }
    QString commentPreview() const;
    // Why a new follower has no follow-back button: their profile is private (the service
    // names nobody whose profile is private, and refuses to follow them).
    QString followNote() const;
    QDateTime createdAt() const { return m_item.createdAt; }
    Accessory accessory() const;
    QString followTitle() const;
    bool followEnabled() const { return !m_following && !m_pending; }
    bool followSecondary() const { return m_following; }
    QUrl thumbnailURL() const;
    bool clickable() const;

    Q_INVOKABLE void tap();
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void follow();

    // The quoted name of a design or collection: ‘name’; empty without one.
    static QString quoted(const std::optional<QString> &name);

Q_SIGNALS:
    void changed();

private:
    QPointer<NotificationsPageModel> m_page;
    InboxItem m_item;
    bool m_following = false;
    bool m_pending = false;
    bool m_opensProfile = false;
};
