#include "GLibCriticals.h"

#include <glib.h>

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_criticalsMutex;
QStringList g_criticals;

void keepCritical(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer)
{
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR)) {
        const char *kind = (level & G_LOG_LEVEL_ERROR) ? "ERROR" : "CRITICAL";
        const QString line = QStringLiteral("%1-%2 **: %3")
                                 .arg(QString::fromUtf8(domain ? domain : "GLib"), QLatin1String(kind),
                                      QString::fromUtf8(message ? message : ""));
        QMutexLocker lock(&g_criticalsMutex);
        g_criticals.append(line);
    }
    g_log_default_handler(domain, level, message, nullptr);
}

} // namespace

namespace GLibCriticals {

void watch()
{
    static const bool watching = [] {
        g_log_set_default_handler(&keepCritical, nullptr);
        return true;
    }();
    Q_UNUSED(watching);
}

QStringList take()
{
    QMutexLocker lock(&g_criticalsMutex);
    return std::exchange(g_criticals, {});
}

} // namespace GLibCriticals
