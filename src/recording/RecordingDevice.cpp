#include "RecordingDevice.h"

RecordingDevice RecordingDevice::from(const QString &id, const QString &name, const QString &model)
{
    const QLatin1String pad("ipad");
    return {id, name, name.contains(pad, Qt::CaseInsensitive) || model.contains(pad, Qt::CaseInsensitive)};
}

QVariantMap RecordingDevice::toVariant() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("isPad"), isPad}};
}
