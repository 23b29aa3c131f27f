#include "UserDefaults.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace {

constexpr auto dateKey = "$date";

QString encode(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

std::optional<QJsonValue> decode(const QString &stored)
{
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (!doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

void restrictPermissions(const QString &filePath)
{
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool isWholeNumber(double d)
{
    return std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.007199254740992e15;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : UserDefaults(filePath, &UserDefaults::writeChanges, parent)
{
}

UserDefaults::UserDefaults(const QString &filePath, FileWriter writer, QObject *parent)
    : QObject(parent)
    , m_filePath(QFileInfo(filePath).absoluteFilePath())
    , m_writer(std::move(writer))
{
    const QFileInfo info(m_filePath);
    AppInfo::ensurePrivateDirectory(info.absolutePath());
    if (!info.exists()) {
        QFile file(m_filePath);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    restrictPermissions(m_filePath);
    load();
    m_worker.setMaxThreadCount(1); // one write at a time, in the order they were handed over
    m_worker.setExpiryTimeout(-1);
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(writeDelayMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &UserDefaults::flush);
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
    static UserDefaults *instance = [] {
        auto *made = new UserDefaults(standardFilePath());
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, &UserDefaults::sync);
        return made;
    }();
    return instance;
}

QString UserDefaults::filePath() const
{
    return m_filePath;
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

std::optional<QJsonValue> UserDefaults::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return decode(*found);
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
    QString encoded = encode(value);
    const auto found = m_values.constFind(key);
    if (found != m_values.cend() && *found == encoded)
        return;
    record(key, std::move(encoded));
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
    if (!m_values.contains(key))
        return;
    record(key, std::nullopt);
}

void UserDefaults::record(const QString &key, std::optional<QString> stored)
{
    if (stored)
        m_values.insert(key, *stored);
    else
        m_values.remove(key);
    m_pending.insert(key, std::move(stored));
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
    Q_EMIT valueChanged(key);
}

void UserDefaults::flush()
{
    m_writeTimer.stop();
    if (m_pending.isEmpty())
        return;
    Changes changes;
    changes.swap(m_pending);
    m_worker.start([writer = m_writer, path = m_filePath, changes = std::move(changes)] { writer(path, changes); });
}

void UserDefaults::sync()
{
    flush();
    m_worker.waitForDone();
}

void UserDefaults::load()
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        m_values.insert(key, settings.value(key).toString());
}

void UserDefaults::writeChanges(const QString &filePath, const Changes &changes)
{
    {
        QSettings settings(filePath, QSettings::IniFormat);
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            if (change.value())
                settings.setValue(change.key(), *change.value());
            else
                settings.remove(change.key());
        }
        settings.sync(); // a file that cannot be written keeps its old values, as before
    }
    restrictPermissions(filePath);
}
