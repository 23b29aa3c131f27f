// vorla-service --data-dir DIR --port N|0 [--host 127.0.0.1] [--no-demo]
//               [--model-url URL] [--model NAME] [--model-key-file FILE]
//
// Serves the backend protocol for Vorla from a folder on this computer. Prints
//   listening <url>
//   anon-key <key>
// on its first two lines, then runs until stopped. On the first start of a data folder it
// makes a small demo community (unless --no-demo) after it listens. With a model server
// ("…/v1" of an OpenAI-compatible API; also VORLA_SERVICE_MODEL_URL, VORLA_SERVICE_MODEL) the
// design analysis goes there first. Its key comes from VORLA_SERVICE_MODEL_KEY or a file, never
// from the command line, where every user of the computer could read it.
//
// Its messages go to standard error, one line each with the time (the app keeps them in
// service.log): the start, each answered request by method, path and status, and what went
// wrong. Neither keys nor tokens nor request bodies are written.

#include "LocalService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QCoroTask>
#include <QTextStream>

namespace {

// Prints the address and key the app reads, once a new folder has its demo community: the
// app's first screen asks for trending designs as soon as it has the address, and would show
// an empty community for the whole session otherwise. Requests are answered meanwhile.
QCoro::Task<> announceOnceDemoIsMade(LocalService *service, bool makeDemo)
{
    if (makeDemo) {
        QCoro::Task<bool> seeding = service->seedDemoCommunity();
        const bool seeded = co_await std::move(seeding);
        if (!seeded)
            qWarning("vorla-service: the demo community could not be made");
    }
    QTextStream out(stdout);
    out << "listening " << service->url().toString() << '\n' << "anon-key " << service->anonKey() << '\n';
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's own poll loop rather than GLib's: GLib's walks a list each time a socket notifier
    // is switched on or off, which every frame to every realtime subscriber does.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{if-warning}warning %{endif}"
                                      "%{if-critical}error %{endif}%{if-category}%{category}: %{endif}%{message}"));
    QLoggingCategory::setFilterRules(QStringLiteral("vorla.service.http.debug=true"));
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
    const QCommandLineOption noDemo(QStringLiteral("no-demo"), QStringLiteral("Make no demo people on a new data folder."));
    const QCommandLineOption modelUrl(QStringLiteral("model-url"), QStringLiteral("Chat-completions server for the design analysis."),
                                      QStringLiteral("url"), qEnvironmentVariable("VORLA_SERVICE_MODEL_URL"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model name at that server."), QStringLiteral("name"),
                                   qEnvironmentVariable("VORLA_SERVICE_MODEL", QStringLiteral("gpt-4o")));
    const QCommandLineOption modelKeyFile(QStringLiteral("model-key-file"),
                                          QStringLiteral("File holding the server's key (else VORLA_SERVICE_MODEL_KEY)."),
                                          QStringLiteral("file"));
    parser.addOptions({dataDir, port, host, noDemo, modelUrl, model, modelKeyFile});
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
    if (!parser.value(modelUrl).isEmpty()) {
        options.modelUrl = QUrl(parser.value(modelUrl), QUrl::StrictMode);
        if (!options.modelUrl.isValid() || !options.modelUrl.scheme().startsWith(QLatin1String("http"))) {
            err << "vorla-service: --model-url must be an http or https address\n";
            return 2;
        }
        options.modelName = parser.value(model);
        options.modelKey = qEnvironmentVariable("VORLA_SERVICE_MODEL_KEY");
        if (parser.isSet(modelKeyFile)) {
            QFile keyFile(parser.value(modelKeyFile));
            if (!keyFile.open(QIODevice::ReadOnly)) {
                err << "vorla-service: cannot read the model key file\n";
                return 2;
            }
            options.modelKey = QString::fromUtf8(keyFile.readAll()).trimmed();
        }
        err << "vorla-service: design analysis goes to " << options.modelUrl.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) << " ("
            << options.modelName << "), the local analysis when it fails\n";
    }
    LocalService service(options);
    const std::expected<void, QString> started = service.start();
    if (!started) {
        err << "vorla-service: " << started.error() << '\n';
        return 1;
    }
    qInfo("vorla-service %s listening on %s, data in %s", VORLA_VERSION, qUtf8Printable(service.url().toString()),
          qUtf8Printable(QDir::toNativeSeparators(QDir(options.dataDir).absolutePath())));
    announceOnceDemoIsMade(&service, !parser.isSet(noDemo)); // runs on while the service answers
    // Stopped by a signal: every answered write is already committed (WAL), and the folder's
    // lock of a process that is gone is taken over by the next start.
    return app.exec();
}
