#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlintegration.h>

class InboxRowPresenter;

// The rows of the notifications page in day order: each row's presenter, its day's title and
// whether it opens or closes its day's card. The list is reset only when the order of rows or
// their days change; a row whose state changes updates in place.
class NotificationRowList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notifications page owns its rows")
    Q_PROPERTY(QString firstDayTitle READ firstDayTitle NOTIFY firstDayTitleChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1, DayTitleRole, FirstInDayRole, LastInDayRole };

    struct Entry
    {
        InboxRowPresenter *row = nullptr;
        QString dayTitle;
        bool firstInDay = false;
        bool lastInDay = false;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the new rows; resets the view only when the sequence of rows or days differs.
    void replace(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }
    // The heading of the first day, which needs no space above it.
    QString firstDayTitle() const { return m_entries.isEmpty() ? QString() : m_entries.first().dayTitle; }

Q_SIGNALS:
    void firstDayTitleChanged();

private:
    QList<Entry> m_entries;
};
