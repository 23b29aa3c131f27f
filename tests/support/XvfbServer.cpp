#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

XvfbServer::XvfbServer(QList<QSize> screens)
    : m_screens(std::move(screens))
{
}

XvfbServer::~XvfbServer()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool XvfbServer::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_failure = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // -displayfd 1: the server picks a free display and writes its number on its output once
    // it accepts clients.
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")};
    for (int i = 0; i < m_screens.size(); ++i) {
        arguments << QStringLiteral("-screen") << QString::number(i)
                  << QStringLiteral("%1x%2x24").arg(m_screens[i].width()).arg(m_screens[i].height());
    }
    m_process = std::make_unique<QProcess>();
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000)) {
        m_failure = QStringLiteral("Xvfb did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!output.contains('\n') && !deadline.hasExpired() && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        output += m_process->readAllStandardOutput();
    }
    bool ok = false;
    const int number = output.trimmed().toInt(&ok);
    if (!ok) {
        m_failure = QStringLiteral("Xvfb gave no display");
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

bool XvfbServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running && !m_display.isEmpty();
}

bool XvfbServer::startForApplication()
{
    if (!start()) {
        qCritical("No X server for the test: %s", qPrintable(m_failure));
        return false;
    }
    useForApplication();
    return true;
}

void XvfbServer::useForApplication() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Nothing of the developer's session (Wayland, a running compositor) is to be mixed in.
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("XDG_SESSION_TYPE", "x11");
}
