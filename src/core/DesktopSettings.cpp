#include "DesktopSettings.h"

#include "ProgramRunner.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QStandardPaths>
#include <QtConcurrent>

#include <memory>

namespace {

const auto portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
constexpr int timeoutMs = 2000;

// Objects awaited by a coroutine are deleted later, never inside their own signal delivery.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

QString readKdeFiles(const QStringList &paths, const QString &group, const QString &key)
{
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString value = DesktopSettings::kdeConfigValue(QString::fromUtf8(file.read(1 << 20)), group, key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

DesktopSettings::DesktopSettings(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

DesktopSettings *DesktopSettings::shared()
{
    static auto *settings = new DesktopSettings;
    if (!settings->m_watching) {
        settings->m_watching = true;
        QDBusConnection::sessionBus().connect(portalService, portalPath, portalInterface,
                                              QStringLiteral("SettingChanged"), settings,
                                              SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    return settings;
}

DesktopSettings::Family DesktopSettings::currentFamily()
{
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    return desktops.split(QLatin1Char(':')).contains(QLatin1String("kde")) ? Family::Kde : Family::Gnome;
}

void DesktopSettings::portalSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    Q_EMIT changed(nameSpace, key, unwrapped(value.variant()));
}

QCoro::Task<QVariant> DesktopSettings::readGnome(QString schema, QString key)
{
    const QVariant fromPortal = co_await readPortal(schema, key);
    if (fromPortal.isValid())
        co_return fromPortal;
    const QVariant fromGSettings = co_await readGSettings(schema, key);
    co_return fromGSettings;
}

QCoro::Task<QVariant> DesktopSettings::readPortal(QString nameSpace, QString key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return QVariant();
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                          QStringLiteral("Read"));
    message << nameSpace << key;
    std::unique_ptr<QDBusPendingCallWatcher, DeleteLater> watcher(
        new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs)));
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return QVariant();
    co_return unwrapped(reply.arguments().constFirst());
}

// Not QCoroProcess::waitForFinished(timeout): its time-out leaves the process's queued
// `finished` call behind when both come in one pass of the event loop, and that call then stops
// a timer already freed (a crash at start, where gsettings answers in about the time allowed).
QCoro::Task<QVariant> DesktopSettings::readGSettings(QString schema, QString key)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty())
        co_return QVariant();
    ProgramRunner::Options options;
    options.clock = m_clock;
    options.timeout = std::chrono::milliseconds(timeoutMs);
    options.killGrace = std::chrono::milliseconds(500);
    const QStringList arguments{QStringLiteral("get"), schema, key};
    QCoro::Task<ProgramRunner::Result> running = ProgramRunner::run(program, arguments, options);
    const ProgramRunner::Result result = co_await std::move(running);
    if (!result.succeeded())
        co_return QVariant();
    // The value is the last line; GLib may note something on standard error before it.
    const QString printed = result.outputText().trimmed().section(QLatin1Char('\n'), -1);
    co_return parseGSettingsOutput(printed);
}

QCoro::Task<QString> DesktopSettings::readKde(QString fileName, QString group, QString key)
{
    const QStringList paths = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, fileName);
    if (paths.isEmpty())
        co_return QString();
    QFuture<QString> future = QtConcurrent::run(readKdeFiles, paths, group, key);
    const QString value = co_await future;
    co_return value;
}

QVariant DesktopSettings::parseGSettingsOutput(const QString &output)
{
    QString text = output.trimmed();
    if (text.isEmpty())
        return {};
    if (text.size() >= 2 && (text.front() == QLatin1Char('\'') || text.front() == QLatin1Char('"'))
        && text.back() == text.front()) {
        const QChar quote = text.front();
        text = text.mid(1, text.size() - 2);
        text.replace(QStringLiteral("\\") + quote, quote);
        text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        return text;
    }
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    // Numbers may carry their type ("uint32 0").
    bool ok = false;
    const double number = text.section(QLatin1Char(' '), -1).toDouble(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

QString DesktopSettings::kdeConfigValue(const QString &contents, const QString &group, const QString &key)
{
    QString current;
    QString found;
    const QStringList lines = contents.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            current = line.mid(1, line.lastIndexOf(QLatin1Char(']')) - 1);
            continue;
        }
        if (current != group)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // "Key[$e]" carries flags; "Key[de]" is a translation, not the value itself.
        QString name = line.left(equals).trimmed();
        if (name.endsWith(QLatin1Char(']'))) {
            const qsizetype open = name.indexOf(QLatin1Char('['));
            if (name.mid(open + 1, 1) != QLatin1String("$"))
                continue;
            name.truncate(open);
        }
        if (name == key)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}
