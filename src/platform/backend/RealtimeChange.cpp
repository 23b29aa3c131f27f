#include "RealtimeChange.h"

RealtimeChange RealtimeChange::fromJson(const QJsonObject &data)
{
    RealtimeChange change;
    change.type = data.value(QLatin1String("type")).toString();
    change.schema = data.value(QLatin1String("schema")).toString();
    change.table = data.value(QLatin1String("table")).toString();
    change.commitTimestamp = data.value(QLatin1String("commit_timestamp")).toString();
    change.record = data.value(QLatin1String("record")).toObject();
    change.oldRecord = data.value(QLatin1String("old_record")).toObject();
    return change;
}
