#pragma once

#include "StarterDesign.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <qqmlintegration.h>

// The tiles of the onboarding's collect grid, one per design in display order: what each
// shows (title, author line, the motion badge, the still picture), whether it is saved, its
// accessibility label ("Save …" / "Unsave …") and the design's page on the website.
class CollectTileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The collect step owns its tiles")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DesignIDRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        BadgeRole,
        ItemRole,
        IsSavedRole,
        AccessibleNameRole,
        PageURLRole,
    };

    explicit CollectTileList(QObject *parent = nullptr);

    int count() const { return int(m_designs.size()); }
    const QList<StarterDesign> &designs() const { return m_designs; }
    void setDesigns(const QList<StarterDesign> &designs);
    void append(const QList<StarterDesign> &designs);
    void setSaved(const QSet<QUuid> &saved);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Save " or "Unsave " before the design's name.
    static QString accessibleName(const StarterDesign &design, bool saved);
    // The web host, "/", the author's username, "/" and the lower-case id; empty without a
    // username or when that address is not valid.
    static QUrl pageURL(const DiscoverItem &item, const QUrl &webHost);

Q_SIGNALS:
    void countChanged();

private:
    QList<StarterDesign> m_designs;
    QSet<QUuid> m_saved;
};
