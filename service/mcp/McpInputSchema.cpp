#include "McpInputSchema.h"

#include "TextValue.h"

#include <QJsonArray>

#include <cmath>

namespace {

QString checkString(const QString &name, const QJsonObject &rule, const QJsonValue &value)
{
    if (!value.isString())
        return QStringLiteral("\"%1\" must be a string").arg(name);
    const qsizetype length = value.toString().size();
    if (rule.contains(QLatin1String("minLength")) && length < rule.value(QLatin1String("minLength")).toInteger())
        return QStringLiteral("\"%1\" must not be empty").arg(name);
    if (rule.contains(QLatin1String("maxLength")) && length > rule.value(QLatin1String("maxLength")).toInteger())
        return QStringLiteral("\"%1\" must be at most %2 characters").arg(name).arg(rule.value(QLatin1String("maxLength")).toInteger());
    if (!TextValue::flaw(value.toString()).isEmpty())
        return QStringLiteral("\"%1\" must not hold a NUL character or half of a surrogate pair").arg(name);
    const QJsonArray choices = rule.value(QLatin1String("enum")).toArray();
    if (!choices.isEmpty() && !choices.contains(value)) {
        QStringList names;
        for (const QJsonValue &choice : choices)
            names.append(QLatin1Char('"') + choice.toString() + QLatin1Char('"'));
        return QStringLiteral("\"%1\" must be one of %2").arg(name, names.join(QLatin1String(", ")));
    }
    return {};
}

QString checkInteger(const QString &name, const QJsonObject &rule, const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number)
        return QStringLiteral("\"%1\" must be an integer").arg(name);
    const double minimum = rule.value(QLatin1String("minimum")).toDouble(-1e15);
    const double maximum = rule.value(QLatin1String("maximum")).toDouble(1e15);
    if (number < minimum || number > maximum)
        return QStringLiteral("\"%1\" must be between %2 and %3").arg(name).arg(qint64(minimum)).arg(qint64(maximum));
    return {};
}

} // namespace

namespace McpInputSchema {

QString check(const QJsonObject &schema, const QJsonObject &arguments)
{
    const QJsonObject properties = schema.value(QLatin1String("properties")).toObject();
    for (const QJsonValue &required : schema.value(QLatin1String("required")).toArray()) {
        if (!arguments.contains(required.toString()))
            return QStringLiteral("\"%1\" is required").arg(required.toString());
    }
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        if (!properties.contains(it.key()))
            return QStringLiteral("unknown argument \"%1\"").arg(it.key().left(64));
        const QJsonObject rule = properties.value(it.key()).toObject();
        const QString type = rule.value(QLatin1String("type")).toString();
        QString problem;
        if (type == QLatin1String("string"))
            problem = checkString(it.key(), rule, it.value());
        else if (type == QLatin1String("integer"))
            problem = checkInteger(it.key(), rule, it.value());
        else if (type == QLatin1String("boolean") && !it.value().isBool())
            problem = QStringLiteral("\"%1\" must be true or false").arg(it.key());
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace McpInputSchema
