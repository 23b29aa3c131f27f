#pragma once

#include "ReferenceStore.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class Clock;

// The discussion's rows as the side panel shows them: the comments of the store with whether
// each is the signed-in user's own, the author's name ("Vorla member" without one), the
// relative date ("yesterday", "3 hr. ago") on the injected clock and the moment's text.
class ReferenceCommentRows : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    // Only while the list is empty: the spinner before the first load, the empty state after.
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY stateChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    enum Role {
        IsMineRole = Qt::UserRole + 100,
        DisplayNameRole,
        RelativeDateRole,
        HasMomentRole,
        MomentTextRole,
        HasAuthorRole,
        AccessibleTextRole,
    };

    explicit ReferenceCommentRows(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    // The clock relative dates are measured against; nullptr: the views' (ShellDateFormat's).
    void setClock(const Clock *clock);

    bool showsSpinner() const;
    bool showsEmptyState() const;
    QString errorText() const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void storeChanged();
    void stateChanged();

private:
    QPointer<ReferenceStore> m_store;
    const Clock *m_clock = nullptr;
};
