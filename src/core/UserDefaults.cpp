#include "UserDefaults.h"

#include "AppInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

namespace {

constexpr auto dateKey = "$date";

QString encode(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

std::optional<QJsonValue> decode(const QVariant &stored)
{
    if (!stored.isValid())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

bool isWholeNumber(double d)
{
    return std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.007199254740992e15;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent)
{
    const QFileInfo info(filePath);
    AppInfo::ensurePrivateDirectory(info.absolutePath());
    if (!info.exists()) {
        QFile file(filePath);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    restrictPermissions();
}

UserDefaults::~UserDefaults()
{
    sync();
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QLatin1String(AppInfo::bundleIdentifier) + QStringLiteral("/defaults.ini");
}

UserDefaults *UserDefaults::standard()
{
    static UserDefaults *instance = new UserDefaults(standardFilePath());
    return instance;
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

std::optional<QJsonValue> UserDefaults::value(const QString &key) const
{
    return decode(m_settings->value(key));
}

bool UserDefaults::boolValue(const QString &key, bool defaultValue) const
{
    const auto v = value(key);
    return v && v->isBool() ? v->toBool() : defaultValue;
}

qint64 UserDefaults::intValue(const QString &key, qint64 defaultValue) const
{
    const auto v = value(key);
    return v && v->isDouble() && isWholeNumber(v->toDouble()) ? qint64(v->toDouble()) : defaultValue;
}

double UserDefaults::doubleValue(const QString &key, double defaultValue) const
{
    const auto v = value(key);
    return v && v->isDouble() ? v->toDouble() : defaultValue;
}

QString UserDefaults::stringValue(const QString &key, const QString &defaultValue) const
{
    const auto v = value(key);
    return v && v->isString() ? v->toString() : defaultValue;
}

QStringList UserDefaults::stringListValue(const QString &key, const QStringList &defaultValue) const
{
    const auto v = value(key);
    if (!v || !v->isArray())
        return defaultValue;
    QStringList list;
    for (const QJsonValue &item : v->toArray()) {
        if (!item.isString())
            return defaultValue;
        list.append(item.toString());
    }
    return list;
}

std::optional<QDateTime> UserDefaults::dateValue(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->isObject())
        return std::nullopt;
    const QJsonValue ms = v->toObject().value(QLatin1String(dateKey));
    if (!ms.isDouble())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms.toDouble()), Qt::UTC);
}

void UserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    const QString encoded = encode(value);
    if (m_settings->value(key).toString() == encoded && m_settings->contains(key))
        return;
    m_settings->setValue(key, encoded);
    Q_EMIT valueChanged(key);
}

void UserDefaults::setStringList(const QString &key, const QStringList &value)
{
    setValue(key, QJsonArray::fromStringList(value));
}

void UserDefaults::setDate(const QString &key, const QDateTime &value)
{
    setValue(key, QJsonObject{{QLatin1String(dateKey), double(value.toMSecsSinceEpoch())}});
}

void UserDefaults::remove(const QString &key)
{
    if (!m_settings->contains(key))
        return;
    m_settings->remove(key);
    Q_EMIT valueChanged(key);
}

void UserDefaults::sync()
{
    m_settings->sync();
    restrictPermissions();
}

void UserDefaults::restrictPermissions() const
{
    QFile::setPermissions(m_settings->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
