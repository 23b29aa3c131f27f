#pragma once

#include "AnnotatedDesign.h"

#include <QAbstractListModel>
#include <QUrl>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class RelativeDateFormatter;

// The cards of the annotations page as the grid reads them: one row per design, its notes
// with their pin numbers and dates, and whether its prompt was just copied.
class AnnotatedDesignList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The annotations page model owns its list")
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)

public:
    enum Role {
        DesignIDRole = Qt::UserRole + 1,
        NameRole,
        SubtitleRole,
        AvailableRole,
        ImageURLRole,
        NotesRole,
        PinsRole,
        CopiedRole,
    };

    struct Links
    {
        QUrl webHost;
        QUrl projectURL;
    };

    AnnotatedDesignList(const RelativeDateFormatter *dates, QObject *parent = nullptr);

    void setLinks(const Links &links) { m_links = links; }
    const QList<AnnotatedDesign> &designs() const { return m_designs; }
    void setDesigns(const QList<AnnotatedDesign> &designs);
    void setCopiedID(const std::optional<QUuid> &id);

    int count() const { return int(m_designs.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "@owner · 3 days ago"; the owner part only for someone else's design, "No longer
    // available" in place of the age for a design that cannot be opened.
    QString subtitle(const AnnotatedDesign &design) const;
    // [{id, body, hasPin, x, y, number, date}], `number` 0 for a note without one and `date`
    // empty on a card of one note.
    QVariantList noteItems(const AnnotatedDesign &design) const;
    // [{number, x, y}] of the pinned notes.
    static QVariantList pinItems(const AnnotatedDesign &design);

Q_SIGNALS:
    void contentChanged();

private:
    const RelativeDateFormatter *m_dates;
    Links m_links;
    QList<AnnotatedDesign> m_designs;
    std::optional<QUuid> m_copiedID;
};
