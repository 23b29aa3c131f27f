#include "CollectProgress.h"
#include "ProfileIdentity.h"

#include <QTest>

namespace {
const QString patternSentence = QStringLiteral(
    "Use 3–20 lowercase letters, numbers, or hyphens. Start and end with a letter or number.");
const QString reservedSentence = QStringLiteral("That username is reserved. Try another one.");
const QString temporarySentence = QStringLiteral(
    "Choose your own username instead of a temporary vorlar- username.");
const QString emptyNameSentence = QStringLiteral("Enter the name you want people to see.");
const QString longNameSentence = QStringLiteral("Keep your display name to 80 characters or fewer.");
} // namespace

class TestProfileIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void username_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("error"); // empty: acceptable
        QTest::newRow("two characters") << "ab" << patternSentence;
        QTest::newRow("three with hyphen") << "a-b" << "";
        QTest::newRow("leading hyphen") << "-ab" << patternSentence;
        QTest::newRow("trailing hyphen") << "ab-" << patternSentence;
        QTest::newRow("underscore") << "a_b" << patternSentence;
        QTest::newRow("double hyphen") << "a--b" << "";
        QTest::newRow("20 characters") << QString(20, 'a') << "";
        QTest::newRow("21 characters") << QString(21, 'a') << patternSentence;
        QTest::newRow("upper case before reserved") << "Admin" << patternSentence;
        QTest::newRow("reserved") << "admin" << reservedSentence;
        QTest::newRow("reserved with hyphen") << "vorla-profile" << reservedSentence;
        QTest::newRow("one letter reserved fails pattern first") << "m" << patternSentence;
        QTest::newRow("temporary") << "vorlar-1a2b3c" << temporarySentence;
        QTest::newRow("prefix-like but own") << "vorlarx" << "";
        QTest::newRow("non-ascii letter") << "josé" << patternSentence;
        QTest::newRow("trailing newline") << "abc\n" << patternSentence;
    }
    void username()
    {
        QFETCH(QString, username);
        QFETCH(QString, error);
        const auto errors = ProfileIdentity::validate(username, "Ada");
        QCOMPARE(errors.username.value_or(QString()), error);
        QVERIFY(!errors.displayName);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("error");
        QTest::newRow("spaces only") << "   " << emptyNameSentence;
        QTest::newRow("line breaks only") << "\n\t\r\n" << emptyNameSentence;
        QTest::newRow("80 characters") << QString(80, 'x') << "";
        QTest::newRow("81 characters") << QString(81, 'x') << longNameSentence;
        QTest::newRow("79 plus two trailing spaces") << QString(79, 'x') + "  " << longNameSentence;
        // A family emoji is one user-perceived character made of several code points.
        QTest::newRow("80 emoji clusters") << QString(80 - 1, 'x') + QStringLiteral("👨‍👩‍👧") << "";
        QTest::newRow("80 flags") << QStringLiteral("🇸🇪").repeated(80) << "";
        QTest::newRow("81 flags") << QStringLiteral("🇸🇪").repeated(81) << longNameSentence;
    }
    void displayName()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, error);
        const auto errors = ProfileIdentity::validate("ada", displayName);
        QCOMPARE(errors.displayName.value_or(QString()), error);
        QVERIFY(!errors.username);
    }

    void bothErrorsAtOnce()
    {
        const auto errors = ProfileIdentity::validate("A", "");
        QCOMPARE(errors.username, std::optional<QString>(patternSentence));
        QCOMPARE(errors.displayName, std::optional<QString>(emptyNameSentence));
        QVERIFY(ProfileIdentity::validate("ada", "Ada").isAcceptable());
    }

    void collectTexts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("blocked"); // empty: none
        QTest::newRow("0") << qint64(0) << "0 of 10 saved" << "Save 3 to continue · 10 recommended"
                           << "Save 3 more designs to continue.";
        QTest::newRow("1") << qint64(1) << "1 of 10 saved" << "Save 2 more to continue"
                           << "Save 2 more designs to continue.";
        QTest::newRow("2") << qint64(2) << "2 of 10 saved" << "Save 1 more to continue"
                           << "Save 1 more design to continue.";
        QTest::newRow("3") << qint64(3) << "3 of 10 saved" << "Continue unlocked · 10 saves recommended" << "";
        QTest::newRow("6") << qint64(6) << "6 of 10 saved" << "Continue unlocked · 10 saves recommended" << "";
        QTest::newRow("7") << qint64(7) << "7 of 10 saved" << "Just 3 more to reach 10" << "";
        QTest::newRow("9") << qint64(9) << "9 of 10 saved" << "Just 1 more to reach 10" << "";
        QTest::newRow("10") << qint64(10) << "10 saved · great start!" << "10 saved · ready to continue" << "";
        QTest::newRow("25") << qint64(25) << "25 saved · great start!" << "10 saved · ready to continue" << "";
        QTest::newRow("negative") << qint64(-1) << "-1 of 10 saved" << "Save 4 more to continue"
                                  << "Save 4 more designs to continue.";
    }
    void collectTexts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(QString, blocked);
        QCOMPARE(CollectProgress::collectProgressTitle(count), title);
        QCOMPARE(CollectProgress::collectProgressHint(count), hint);
        QCOMPARE(CollectProgress::collectBlockedMessage(count).value_or(QString()), blocked);
    }
};

QTEST_GUILESS_MAIN(TestProfileIdentity)
#include "tst_profileidentity.moc"
