// The main window from the keyboard, as a new user walks it: the first session's card takes
// Tab and Return and keeps the focus to itself while it covers the page.

#include "Journey.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

class TestKeyboardJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSessionCardFromTheKeyboard()
    {
        Journey user;
        QVERIFY2(user.signUp(QStringLiteral("typist"), true), user.why());
        QVERIFY2(user.waitFor("introStartButton"), user.why());

        // Tab reaches Start, and Tab and Shift+Tab stay on the card: nothing behind it takes
        // the focus.
        QVERIFY2(user.key(Qt::Key_Tab), user.why());
        QCOMPARE(focusedName(user), QStringLiteral("introStartButton"));
        for (int press = 0; press < 4; ++press) {
            QVERIFY2(user.key(Qt::Key_Tab), user.why());
            QCOMPARE(focusedName(user), QStringLiteral("introStartButton"));
        }
        QVERIFY2(user.key(Qt::Key_Backtab, Qt::ShiftModifier), user.why());
        QCOMPARE(focusedName(user), QStringLiteral("introStartButton"));

        // Return presses it: the introduction's first design is up.
        QVERIFY2(user.key(Qt::Key_Return), user.why());
        QVERIFY2(user.waitForGone("introStartButton"), user.why());
        QVERIFY2(user.waitFor("loveButton"), user.why());
    }

private:
    static QString focusedName(const Journey &user)
    {
        const QQuickItem *focused = user.window() ? user.window()->activeFocusItem() : nullptr;
        return focused ? focused->objectName() : QStringLiteral("(nothing)");
    }
};

QTEST_MAIN(TestKeyboardJourney)
#include "tst_journey_keyboard.moc"
