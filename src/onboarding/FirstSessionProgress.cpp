#include "FirstSessionProgress.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

QString FirstSessionProgress::rawValue(Stage stage)
{
    switch (stage) {
    case Stage::swiping:
        return QStringLiteral("swiping");
    case Stage::upload:
        return QStringLiteral("upload");
    case Stage::complete:
        return QStringLiteral("complete");
    }
    return {};
}

std::optional<FirstSessionProgress::Stage> FirstSessionProgress::stageFromRawValue(const QString &raw)
{
    for (const Stage stage : {Stage::swiping, Stage::upload, Stage::complete}) {
        if (raw == rawValue(stage))
            return stage;
    }
    return std::nullopt;
}

QByteArray FirstSessionProgress::toJson() const
{
    const QJsonObject object{{QStringLiteral("stage"), rawValue(stage)},
                             {QStringLiteral("ratingCount"), ratingCount}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<FirstSessionProgress> FirstSessionProgress::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue stageValue = object.value(QStringLiteral("stage"));
    const QJsonValue countValue = object.value(QStringLiteral("ratingCount"));
    if (!stageValue.isString() || !countValue.isDouble())
        return std::nullopt;
    const std::optional<Stage> stage = stageFromRawValue(stageValue.toString());
    const double count = countValue.toDouble();
    if (!stage || count != std::trunc(count))
        return std::nullopt;
    return FirstSessionProgress{*stage, qint64(count)};
}
