// The service program killed (kill -9) right after it answered: everything it acknowledged is
// there when it starts again on the same folder.
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

struct Answer
{
    int status = 0;
    QByteArray body;
};

// The service program on `dataDir`; its address and key once it says where it listens.
class ServiceProcess
{
public:
    explicit ServiceProcess(const QString &dataDir)
    {
        m_process.setProgram(QStringLiteral(VORLA_SERVICE_PROGRAM));
        m_process.setArguments({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--no-demo")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        while (m_key.isEmpty() && m_process.waitForReadyRead(30'000)) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("listening "))
                    m_url = QString::fromLatin1(line.mid(10));
                else if (line.startsWith("anon-key "))
                    m_key = line.mid(9);
            }
        }
    }

    ~ServiceProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10'000);
        }
    }

    bool isListening() const { return !m_url.isEmpty() && !m_key.isEmpty(); }

    void killHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10'000);
    }

    Answer send(const QByteArray &method, const QString &path, const QByteArray &body, const QByteArray &contentType,
                const QByteArray &bearer = {})
    {
        QNetworkRequest request(QUrl(m_url + path));
        request.setRawHeader("apikey", m_key);
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 30'000)) {
            qWarning("no answer to %s %s within 30 s", method.constData(), qPrintable(path));
            reply->abort();
        }
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private:
    QProcess m_process;
    QNetworkAccessManager m_network;
    QString m_url;
    QByteArray m_key;
};

// Bytes of a made-up object, different for each number and of different sizes.
QByteArray objectBytes(int number, char version)
{
    QByteArray bytes = "object " + QByteArray::number(number) + ' ' + version + '\n';
    bytes += QByteArray(1000 + number * 3517, char('a' + number % 26));
    return bytes;
}

QString objectPath(const QString &folder, int number)
{
    return QStringLiteral("/storage/v1/object/screenshots/%1/%2.png").arg(folder).arg(number);
}

} // namespace

class TestServiceKill : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatItAcknowledgedWhenKilled();
};

void TestServiceKill::keepsWhatItAcknowledgedWhenKilled()
{
    constexpr int objectCount = 12;
    QTemporaryDir dir;
    QByteArray token;
    QString folder;
    {
        ServiceProcess service(dir.path());
        QVERIFY(service.isListening());
        const Answer signedUp = service.send("POST", QStringLiteral("/auth/v1/signup"),
                                             R"({"email":"kill@example.com","password":"kill-password"})", "application/json");
        QCOMPARE(signedUp.status, 200);
        const QJsonObject session = QJsonDocument::fromJson(signedUp.body).object();
        token = session.value(QLatin1String("access_token")).toString().toLatin1();
        folder = session.value(QLatin1String("user")).toObject().value(QLatin1String("id")).toString();
        for (int number = 0; number < objectCount; ++number)
            QCOMPARE(service.send("POST", objectPath(folder, number), objectBytes(number, 'a'), "image/png", token).status, 200);
        // The first object replaced: the new bytes are what was acknowledged.
        QCOMPARE(service.send("PUT", objectPath(folder, 0), objectBytes(0, 'b'), "image/png", token).status, 200);
        service.killHard();
    }

    ServiceProcess again(dir.path());
    QVERIFY(again.isListening());
    for (int number = 0; number < objectCount; ++number) {
        const Answer object = again.send("GET", objectPath(folder, number), {}, {}, token);
        QCOMPARE(object.status, 200);
        QCOMPARE(object.body, objectBytes(number, number == 0 ? 'b' : 'a'));
    }
}

QTEST_GUILESS_MAIN(TestServiceKill)
#include "tst_servicekill.moc"
