// vorla-service --data-dir DIR --port N|0 [--host 127.0.0.1]
//
// Serves the backend protocol for Vorla from a folder on this computer. Prints
//   listening <url>
//   anon-key <key>
// on its first two lines, then runs until stopped.

#include "LocalService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorla-service"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORLA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local backend of Vorla."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the database and keys."),
                                     QStringLiteral("dir"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    parser.addOptions({dataDir, port, host});
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    const QHostAddress address(parser.value(host));
    if (!parser.isSet(dataDir) || !portOk || portNumber > 65535 || address.isNull()) {
        err << "usage: vorla-service --data-dir DIR --port N|0 [--host 127.0.0.1]\n";
        return 2;
    }
    if (!address.isLoopback())
        err << "vorla-service: listening on " << address.toString() << ", reachable from other computers\n";

    ServiceOptions options;
    options.dataDir = parser.value(dataDir);
    options.port = quint16(portNumber);
    options.host = address;
    LocalService service(options);
    const std::expected<void, QString> started = service.start();
    if (!started) {
        err << "vorla-service: " << started.error() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "listening " << service.url().toString() << '\n' << "anon-key " << service.anonKey() << '\n';
    out.flush();
    // Stopped by a signal: every answered write is already committed (WAL), and the folder's
    // lock of a process that is gone is taken over by the next start.
    return app.exec();
}
