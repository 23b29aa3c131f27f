#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

// A virtual X server for tests and benchmarks that need a real X11 display (screen grabs,
// keyboard focus, windows on several screens). Start it before the QGuiApplication exists,
// then point the application at it with useForApplication(): the xcb platform on its display.
//
//   XvfbServer xvfb({QSize(1024, 768)});
//   if (xvfb.start())
//       xvfb.useForApplication();
//   QGuiApplication app(argc, argv);
class XvfbServer
{
public:
    // One X screen per size (24-bit colour), each a QScreen of its own.
    explicit XvfbServer(QList<QSize> screens = {QSize(1024, 768)});
    ~XvfbServer();

    // Starts the server on a free display and waits (a few seconds at most) until it accepts
    // clients. False, with failure(), when Xvfb is missing or does not come up.
    bool start();
    bool isRunning() const;
    // ":N"
    QString display() const { return m_display; }
    QString failure() const { return m_failure; }

    // Sets DISPLAY and QT_QPA_PLATFORM=xcb for the application still to be created.
    void useForApplication() const;
    // start() and useForApplication(), for a test's main(): false, having said why, when there
    // is no server.
    bool startForApplication();

private:
    QList<QSize> m_screens;
    std::unique_ptr<QProcess> m_process;
    QString m_display;
    QString m_failure;
};
