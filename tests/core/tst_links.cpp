#include "AwaitTask.h"
#include "MailtoLink.h"
#include "RecordingPasteboard.h"
#include "RecordingUrlOpener.h"
#include "WebHostLink.h"

#include <QSignalSpy>
#include <QTest>

// Which links the app hands to the desktop, how mail links are written, and the test doubles.
class TestLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A page on the web host keeps the host's scheme, port and base path.
    void webHostPages_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("link");
        QTest::newRow("local service, http and port") << "http://127.0.0.1:54321" << QByteArray("/product/mcp")
                                                      << "http://127.0.0.1:54321/product/mcp";
        QTest::newRow("hosted, https") << "https://vorla.app/" << QByteArray("/account/integrations")
                                       << "https://vorla.app/account/integrations";
        QTest::newRow("base path, slashes trimmed") << "https://vorla.example/beta//" << QByteArray("/ana")
                                                    << "https://vorla.example/beta/ana";
        QTest::newRow("query kept, host's own dropped") << "http://127.0.0.1:8080/?x=1#top"
                                                        << QByteArray("/mcp/activity?tab=feedback")
                                                        << "http://127.0.0.1:8080/mcp/activity?tab=feedback";
        QTest::newRow("encoded path") << "https://vorla.app" << QByteArray("/ref/ana%20lima")
                                      << "https://vorla.app/ref/ana%20lima";
        QTest::newRow("user info dropped") << "https://me:pw@vorla.app" << QByteArray("/terms") << "https://vorla.app/terms";
        QTest::newRow("not a web scheme") << "ftp://vorla.app" << QByteArray("/terms") << "";
        QTest::newRow("no host") << "/just/a/path" << QByteArray("/terms") << "";
        QTest::newRow("empty host") << "" << QByteArray("/terms") << "";
        QTest::newRow("path without its slash") << "https://vorla.app" << QByteArray("terms") << "";
    }

    void webHostPages()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, path);
        QFETCH(QString, link);
        QCOMPARE(WebHostLink::page(QUrl(host), path).toString(QUrl::FullyEncoded), link);
    }

    void opensOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://vorla.example/ana" << true;
        QTest::newRow("http with query") << "http://localhost:8080/a?b=c" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://vorla.example/" << true;
        QTest::newRow("mailto") << "mailto:ana@vorla.example" << true;
        QTest::newRow("mailto with subject and body") << "mailto:?subject=Hi&body=Look" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("custom scheme") << "vorla://auth-callback?code=secret" << false;
        QTest::newRow("relative") << "/ana" << false;
        QTest::newRow("https without host") << "https:///path" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("mailto naming an attachment") << "mailto:a@b.example?attach=/home/ana/.ssh/id_rsa" << false;
        QTest::newRow("mailto attachment encoded") << "mailto:a@b.example?subject=x&%61ttach=~/.ssh/id_rsa" << false;
        QTest::newRow("empty mailto") << "mailto:" << false;
    }

    void opensOnlyWebAndMailLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        RecordingUrlOpener opener;
        const QUrl url(link);
        if (!opens)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^refused to open")));
        QCOMPARE(UrlOpener::shared()->open(url), opens);
        QCOMPARE(opener.opened(), opens ? QList<QUrl>{url} : QList<QUrl>{});
    }

    // The log line of a refused link keeps no query, fragment or user info.
    void refusalLogsNoSecret()
    {
        RecordingUrlOpener opener;
        QTest::ignoreMessage(QtWarningMsg, "refused to open vorla://auth-callback");
        QVERIFY(!UrlOpener::shared()->open(QUrl(QStringLiteral("vorla://user:pw@auth-callback?code=secret#token"))));
    }

    void theDesktopAnswerIsPassedOn()
    {
        RecordingUrlOpener opener;
        opener.setResult(false);
        QVERIFY(!UrlOpener::shared()->open(QUrl(QStringLiteral("https://vorla.example/"))));
        QCOMPARE(opener.opened().size(), 1);
    }

    // A link handed on that no program took is told once, for the window to show; a refused
    // link is only logged, and an awaited open leaves the telling to whoever awaits it.
    void onlyALinkNoProgramTookIsTold_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("desktopTakesIt");
        QTest::addColumn<bool>("awaited");
        QTest::addColumn<QList<QUrl>>("told");
        const QUrl terms(QStringLiteral("http://127.0.0.1:8123/terms"));
        QTest::newRow("taken") << terms << true << false << QList<QUrl>();
        QTest::newRow("not taken") << terms << false << false << QList<QUrl>{terms};
        QTest::newRow("mail link not taken") << QUrl(QStringLiteral("mailto:?subject=Hi")) << false << false
                                             << QList<QUrl>{QUrl(QStringLiteral("mailto:?subject=Hi"))};
        QTest::newRow("refused") << QUrl(QStringLiteral("file:///etc/passwd")) << false << false << QList<QUrl>();
        QTest::newRow("awaited, not taken") << terms << false << true << QList<QUrl>();
    }

    void onlyALinkNoProgramTookIsTold()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, desktopTakesIt);
        QFETCH(bool, awaited);
        QFETCH(QList<QUrl>, told);
        RecordingUrlOpener opener;
        opener.setResult(desktopTakesIt);
        QSignalSpy spy(&opener, &UrlOpener::linkNotOpened);
        if (url.scheme() == QLatin1String("file"))
            QTest::ignoreMessage(QtWarningMsg, "refused to open file:///etc/passwd");
        if (awaited)
            QCOMPARE(await(UrlOpener::shared()->openAwaitingAnswer(url)), desktopTakesIt);
        else
            UrlOpener::shared()->open(url);
        QList<QUrl> heard;
        for (const QList<QVariant> &arguments : std::as_const(spy))
            heard.append(arguments.at(0).toUrl());
        QCOMPARE(heard, told);
    }

    void mailLinksEncodeEveryField_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("subject and body") << "My profile" << "Look: https://vorla.example/ana?x=1&y=2" << ""
                                          << QByteArray("mailto:?subject=My%20profile&body=Look%3A%20https%3A%2F%2Fvorla.example%2Fana%3Fx%3D1%26y%3D2");
        QTest::newRow("no field can be added") << "a&body=evil" << "b#c+d%e" << ""
                                               << QByteArray("mailto:?subject=a%26body%3Devil&body=b%23c%2Bd%25e");
        QTest::newRow("line breaks as CR LF") << "" << "one\ntwo\r\nthree" << ""
                                              << QByteArray("mailto:?body=one%0D%0Atwo%0D%0Athree");
        QTest::newRow("recipient") << "Hi" << "" << "ana@vorla.example"
                                   << QByteArray("mailto:ana@vorla.example?subject=Hi");
        QTest::newRow("recipient cannot add fields") << "" << "" << "a@b.example?attach=x"
                                                     << QByteArray("mailto:a@b.example%3Fattach%3Dx");
        QTest::newRow("unicode") << "Café ✓" << "" << "" << QByteArray("mailto:?subject=Caf%C3%A9%20%E2%9C%93");
    }

    void mailLinksEncodeEveryField()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, recipient);
        QFETCH(QByteArray, expected);
        const QUrl link = MailtoLink::compose(subject, body, recipient);
        QCOMPARE(link.toEncoded(), expected);
        QCOMPARE(UrlOpener::isOpenable(link), !(subject.isEmpty() && body.isEmpty() && recipient.isEmpty()));
    }

    void recordingPasteboardStandsInWhileItLives()
    {
        Pasteboard *system = Pasteboard::shared();
        {
            RecordingPasteboard pasteboard;
            QCOMPARE(Pasteboard::shared(), &pasteboard);
            Pasteboard::shared()->copyText(QStringLiteral("#1d1d1d"));
            Pasteboard::shared()->copyText(QStringLiteral("https://vorla.example/ana"));
            QCOMPARE(pasteboard.texts(), (QStringList{"#1d1d1d", "https://vorla.example/ana"}));
        }
        QCOMPARE(Pasteboard::shared(), system);
    }
};

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
