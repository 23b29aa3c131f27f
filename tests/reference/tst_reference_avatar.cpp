#include "ReferenceAvatarInitials.h"
#include "ReferencePerson.h"

#include <QTest>

// The letters of an avatar without a picture.
class TestReferenceAvatar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QVariant>("displayName");
        QTest::addColumn<QVariant>("username");
        QTest::addColumn<QString>("initials");
        const QVariant none;
        QTest::newRow("two words") << QVariant("Zoe Varga") << QVariant("zv") << "ZV";
        QTest::newRow("first two of three") << QVariant("Mary Ann Smith") << none << "MA";
        QTest::newRow("extra spaces") << QVariant("  zoe   varga ") << none << "ZV";
        QTest::newRow("one word") << QVariant("zoe") << none << "Z";
        QTest::newRow("spaces around and between") << QVariant("  zez   varadazu ") << none << "ZV";
        QTest::newRow("single word zez") << QVariant("zez") << none << "Z";
        QTest::newRow("sharp s then a second word") << QVariant(QString::fromUtf8("ßen x")) << none << "SSX";
        QTest::newRow("username when no display name") << none << QVariant("jdoe") << "J";
        QTest::newRow("username when empty display name") << QVariant("") << QVariant("jdoe") << "J";
        QTest::newRow("only spaces is a label") << QVariant("   ") << QVariant("jdoe") << "?";
        QTest::newRow("empty username") << none << QVariant("") << "?";
        QTest::newRow("nobody") << none << none << "VM";
        QTest::newRow("tab is no separator") << QVariant("zoe\tvarga") << none << "Z";
        QTest::newRow("sharp s grows") << QVariant("ßen") << none << "SS";
        QTest::newRow("accent kept with its letter") << QVariant(QString::fromUtf8("e\u0301mile zola")) << none
                                                     << QString::fromUtf8("E\u0301Z");
        QTest::newRow("emoji of several code points") << QVariant(QString::fromUtf8("👩‍👩‍👧 fan")) << none
                                                      << QString::fromUtf8("👩‍👩‍👧F");
    }
    void initials()
    {
        QFETCH(QVariant, displayName);
        QFETCH(QVariant, username);
        ReferencePerson person;
        if (displayName.isValid())
            person.displayName = displayName.toString();
        if (username.isValid())
            person.username = username.toString();
        QTEST(ReferenceAvatarInitials::of(person), "initials");
    }
};

QTEST_GUILESS_MAIN(TestReferenceAvatar)
#include "tst_reference_avatar.moc"
