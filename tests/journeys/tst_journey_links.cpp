// Links a new user follows from the welcome window on a desktop where no web browser can be
// opened: the window says so and shows the link to open by hand.

#include "Journey.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// This desktop's xdg-open finds no browser, as on a computer with none set up (exit status 3):
// a folder of its own goes first on PATH (set before the app starts).
QTemporaryDir &noBrowserFolder()
{
    static QTemporaryDir folder;
    return folder;
}

const bool linksJourneyHasNoBrowser = [] {
    QFile opener(noBrowserFolder().filePath(QStringLiteral("xdg-open")));
    if (!opener.open(QIODevice::WriteOnly))
        return false;
    opener.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(noBrowserFolder().path()) + ':' + qgetenv("PATH"));
    return true;
}();

} // namespace

class TestLinksJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void welcomeTermsWithoutABrowser()
    {
        QVERIFY(linksJourneyHasNoBrowser);
        Journey user;
        QVERIFY2(user.openWelcome(), user.why());
        QVERIFY2(user.clickLinkIn("onboarding", "welcomeTerms", "/terms"), user.why());
        QVERIFY2(user.waitForIn("onboarding", "unopenedLinkBanner"), user.why());
        const QString terms = QStringLiteral("http://127.0.0.1:%1/terms").arg(Journey::service().url().port());
        QCOMPARE(user.itemIn("onboarding", "unopenedLinkMessage")->property("text").toString(),
                 "No web browser could be opened. Open this link in your browser:");
        QCOMPARE(user.itemIn("onboarding", "unopenedLinkText")->property("text").toString(), terms);
        QCOMPARE(user.itemIn("onboarding", "copyUnopenedLinkButton")->property("text").toString(), "Copy link");
        QVERIFY2(user.snapshot("welcome", "no-browser"), user.why());
        QVERIFY2(user.clickIn("onboarding", "dismissUnopenedLinkButton"), user.why());
        QVERIFY2(user.waitUntil([&] { return !user.itemIn("onboarding", "unopenedLinkBanner"); }, "the banner closed"),
                 user.why());
    }
};

QTEST_MAIN(TestLinksJourney)
#include "tst_journey_links.moc"
