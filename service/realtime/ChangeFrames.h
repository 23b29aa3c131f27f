#pragma once

#include "FeedSerializer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct RowChange;

// The frames that carry one committed change, each encoded once however many sockets it
// goes to: the change's "data" is the same for every subscriber, and a frame differs only
// by serializer version, channel topic and the binding ids it names.
//
// "data" lists every column with its Postgres type; "record" is the new row (empty on
// DELETE) and "old_record" only the primary key of the old one (UPDATE, DELETE), so that
// the values a row had before do not reach subscribers who may read only its new state.
class ChangeFrames
{
public:
    ChangeFrames(const RowChange &change, qint64 committedAtMicros);

    const QString &frame(FeedSerializer::Version version, const QString &topic, const QList<qint64> &ids);

private:
    const RowChange &m_change;
    qint64 m_committedAt;
    QByteArray m_data; // written on the first frame
    QHash<QString, QString> m_frames;
};
