#include "AwaitTask.h"
#include "DesktopUrlOpener.h"
#include "ManualClock.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The awaited open asks xdg-open and reads its answer: a stand-in xdg-open on a PATH of the
// test's own says what a desktop would.
class TestDesktopUrlOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // An xdg-open that notes its arguments, one a line, then runs `rest`.
    void installOpener(const QByteArray &rest)
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + m_dir.filePath("arguments").toUtf8() + "'; done\n"
                     + rest + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QByteArray arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("arguments")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("xdg-open")));
        QFile::remove(m_dir.filePath(QStringLiteral("arguments")));
    }

    // xdg-open's own exit statuses: 3 when no program for the link is set up, 4 when the one
    // set up failed. Without xdg-open nothing can open the link.
    void answerOfTheOpener_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("opener");
        QTest::addColumn<bool>("opened");
        QTest::newRow("browser took the link") << std::optional<QByteArray>("exit 0") << true;
        QTest::newRow("no browser set up") << std::optional<QByteArray>("exit 3") << false;
        QTest::newRow("browser failed to start") << std::optional<QByteArray>("exit 4") << false;
        QTest::newRow("ended by a signal") << std::optional<QByteArray>("kill -TERM $$") << false;
        QTest::newRow("no xdg-open") << std::optional<QByteArray>() << false;
    }

    void answerOfTheOpener()
    {
        QFETCH(std::optional<QByteArray>, opener);
        QFETCH(bool, opened);
        if (opener)
            installOpener(*opener);
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        ManualClock clock;
        DesktopUrlOpener desktop(&clock);
        const bool answer = await(desktop.openAwaitingAnswer(QUrl(QStringLiteral("https://vorla.example/connect?tool=Claude Code"))));
        QCOMPARE(answer, opened);
        QCOMPARE(arguments(), opener ? QByteArray("https://vorla.example/connect?tool=Claude%20Code\n") : QByteArray());
    }

    // On a plain window manager xdg-open runs the browser itself and stays while it runs:
    // still running after the answer time, it has opened the link.
    void openerThatStaysHasOpened()
    {
        // It ends when told to, or once the test's folder is gone.
        const QByteArray stop = m_dir.filePath("stop").toUtf8();
        const QByteArray folder = m_dir.path().toUtf8();
        installOpener("while [ -d '" + folder + "' ] && [ ! -e '" + stop + "' ]; do /bin/sleep 0.05; done");
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        const auto stopOpener = qScopeGuard([this] { QFile(m_dir.filePath(QStringLiteral("stop"))).open(QIODevice::WriteOnly); });
        ManualClock clock;
        DesktopUrlOpener desktop(&clock);
        QCoro::Task<bool> opening = desktop.openAwaitingAnswer(QUrl(QStringLiteral("https://vorla.example/")));
        QTRY_COMPARE(arguments(), QByteArray("https://vorla.example/\n"));
        clock.advance(std::chrono::milliseconds(DesktopUrlOpener::answerTime).count() - 1);
        ManualClock::flush();
        QVERIFY(!opening.isReady());
        clock.advance(1);
        QVERIFY(await(std::move(opening)));
    }

    // A refused link never reaches the opener.
    void refusedLinkIsNotOpened()
    {
        installOpener("exit 0");
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        ManualClock clock;
        DesktopUrlOpener desktop(&clock);
        QTest::ignoreMessage(QtWarningMsg, "refused to open file:///etc/passwd");
        QVERIFY(!await(desktop.openAwaitingAnswer(QUrl(QStringLiteral("file:///etc/passwd")))));
        QCOMPARE(arguments(), QByteArray());
    }
};

QTEST_MAIN(TestDesktopUrlOpener)
#include "tst_desktopurlopener.moc"
