// Collecting and saving designs, as a new user walks it in the main window.

#include "Journey.h"

#include <QTest>

class TestLibraryJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new account lands in its main window, on Discover for a library this new, and the
    // service holds its profile.
    void signsUpAndSeesTheMainWindow()
    {
        Journey user;
        QVERIFY2(user.signUp(), user.why());
        QVERIFY2(user.waitForText("pageTitle", "Discover"), user.why());
        QCOMPARE(user.rows("profiles?select=id&id=eq." + user.userID()).size(), 1);
        QVERIFY2(user.restart(), user.why());
        QVERIFY2(user.waitFor("pageTitle"), user.why());
    }
};

QTEST_MAIN(TestLibraryJourney)
#include "tst_journey_library.moc"
