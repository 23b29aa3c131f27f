#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantList>

// One list of a timeline month (its versions, notes, designs, moves, tags or colours) as an
// item model whose roles are the fields of its rows, so that a Repeater's delegate takes each
// field as a typed required property (`required property string line`) and never reads a
// JavaScript copy of the row. Rows that are not maps (the designs) are the role `modelData`.
class VorlaTimelineRowList : public QAbstractListModel
{
    Q_OBJECT

public:
    // `rows`: maps with the same keys, or plain values.
    explicit VorlaTimelineRowList(const QVariantList &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVariantList m_rows;
    QByteArrayList m_fields; // role Qt::UserRole + i is field i; empty: the rows are plain values
};
