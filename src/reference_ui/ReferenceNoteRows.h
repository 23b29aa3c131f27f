#pragma once

#include "ReferenceStore.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>


// The annotations tab's rows: the store's notes with their number (position from 1), their
// caption ("Pin 2", "Whole reference", "0:04.2 · Pin 3", "1:23.5 · Whole clip"), whether the
// row is active (selected, or open in the composer) and whether its badge is lit (active, or
// highlighted anywhere on the page); and the tab's texts for a still or a clip.
class ReferenceNoteRows : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString addButtonTitle READ addButtonTitle NOTIFY storeChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY storeChanged)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY stateChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY stateChanged)
    // The error line stays hidden while a note is open (its card is on screen then).
    Q_PROPERTY(bool showsError READ showsError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    enum Role {
        CaptionRole = Qt::UserRole + 100,
        IsActiveRole,
        IsBadgeActiveRole,
        HasBadgeRole,
    };

    explicit ReferenceNoteRows(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);

    QString addButtonTitle() const;
    QString emptyMessage() const;
    bool showsSpinner() const;
    bool showsEmptyState() const;
    bool showsError() const;
    QString errorText() const;

    // Pointer over and off a row: off clears the highlight only while it is still this note's.
    Q_INVOKABLE void hoverEntered(const QUuid &id);
    Q_INVOKABLE void hoverLeft(const QUuid &id);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void storeChanged();
    void stateChanged();

private:
    void refreshMarks();

    QPointer<ReferenceStore> m_store;
};
