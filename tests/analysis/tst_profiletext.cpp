#include "VorlaProfileSignals.h"

#include <QTest>

class TestProfileText : public QObject
{
    Q_OBJECT

    static QStringList texts(const QList<VorlaProfilePoint> &points)
    {
        QStringList t;
        for (const VorlaProfilePoint &p : points)
            t << p.text;
        return t;
    }
    static QList<bool> avoids(const QList<VorlaProfilePoint> &points)
    {
        QList<bool> a;
        for (const VorlaProfilePoint &p : points) {
            a << p.avoid;
            if (!p.evidence.isEmpty() || p.fromFeedback)
                qFatal("parsed points carry no evidence");
        }
        return a;
    }

private slots:
    void secondPerson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("subject, they, coordination")
            << "The user gravitates toward calm palettes. They prefer generous spacing and favors muted tones."
            << "You gravitate toward calm palettes. You prefer generous spacing and favor muted tones.";
        QTest::newRow("values is left alone") << "She is drawn to warm tones and values texture."
                                              << "You are drawn to warm tones and values texture.";
        QTest::newRow("likes is left alone") << "you want grids and likes calm" << "you want grids and likes calm";
        QTest::newRow("often is no ly adverb") << "They often choose serif type." << "They often choose serif type.";
        QTest::newRow("they with adverb") << "They usually prefer grids" << "You usually prefer grids";
        QTest::newRow("they with plural verb") << "they were early, they have taste"
                                               << "you were early, you have taste";
        QTest::newRow("they with an unknown verb") << "They go outside" << "They go outside";
        QTest::newRow("he or she") << "He or she prefers grids" << "You prefer grids";
        QTest::newRow("she with adverb") << "She consistently favors grids" << "You consistently favor grids";
        QTest::newRow("the person, lower case") << "so the person relies on grids" << "so you rely on grids";
        QTest::newRow("he reaches") << "He reaches for bold type" << "You reach for bold type";
        QTest::newRow("unknown verb after he") << "He designs apps" << "He designs apps";
        QTest::newRow("they're, straight") << "They're drawn to texture" << "You’re drawn to texture";
        QTest::newRow("they’re, curly") << "and they’re drawn" << "and you’re drawn";
        QTest::newRow("possessive, upper") << "The user's eye for rhythm" << "Your eye for rhythm";
        QTest::newRow("possessive, lower curly") << "trust this designer’s eye" << "trust your eye";
        QTest::newRow("their, Their, THEIR") << "Their type and their grids, not THEIR"
                                             << "Your type and your grids, not THEIR";
        QTest::newRow("themselves") << "Themselves and themselves" << "yourself and yourself";
        QTest::newRow("coordination") << "You prefer calm layouts and favors serif type"
                                      << "You prefer calm layouts and favor serif type";
        QTest::newRow("coordination with adverb") << "You like grids but  usually avoids clutter"
                                                  << "You like grids but usually avoid clutter";
        QTest::newRow("coordination stays in its sentence") << "You like grids. And then favors nothing and keeps"
                                                            << "You like grids. And then favors nothing and keeps";
        QTest::newRow("only the first conjunction") << "You like grids and calm and favors serif"
                                                    << "You like grids and calm and favors serif";
    }
    void secondPerson()
    {
        QFETCH(QString, text);
        QFETCH(QString, rewritten);
        QCOMPARE(VorlaProfileSignals::secondPerson(text), rewritten);
    }

    void baseForm_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("base");
        QTest::newRow("is") << "is" << "are";
        QTest::newRow("Has") << "Has" << "have";
        QTest::newRow("does") << "does" << "do";
        QTest::newRow("was") << "was" << "were";
        QTest::newRow("relies") << "relies" << "rely";
        QTest::newRow("shies") << "shies" << "shy";
        QTest::newRow("reaches") << "reaches" << "reach";
        QTest::newRow("pushes") << "pushes" << "push";
        QTest::newRow("misses") << "misses" << "miss";
        QTest::newRow("boxes") << "boxes" << "box";
        QTest::newRow("buzzes") << "buzzes" << "buzz";
        QTest::newRow("balances") << "balances" << "balance";
        QTest::newRow("eschews") << "eschews" << "eschew";
        QTest::newRow("FAVORS") << "FAVORS" << "favor";
        QTest::newRow("prefer") << "prefer" << "prefer";
    }
    void baseForm()
    {
        QFETCH(QString, verb);
        QFETCH(QString, base);
        QCOMPARE(VorlaProfileSignals::baseForm(verb), base);
    }

    void verbTableSize()
    {
        QCOMPARE(VorlaProfileSignals::thirdPersonVerbs().size(), 49);
    }

    void parseProfileText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QList<bool>>("avoid");
        QTest::newRow("empty") << "" << QString() << QStringList{} << QList<bool>{};
        QTest::newRow("labels only") << "What you like:\n  Avoids:\t\n" << QString() << QStringList{} << QList<bool>{};
        QTest::newRow("one sentence") << "  Calm work.  " << "Calm work." << QStringList{} << QList<bool>{};
        QTest::newRow("two sentences")
            << "The user gravitates toward calm palettes. They prefer generous spacing and favors muted tones."
            << "You gravitate toward calm palettes."
            << QStringList{"You prefer generous spacing and favor muted tones."} << QList<bool>{false};
        QTest::newRow("bullets and a label")
            << "The designer favors quiet interfaces.\n\nAvoids:\n- Avoids heavy drop shadows\n- Their palettes rarely use neon"
            << "You favor quiet interfaces."
            << QStringList{"Avoid heavy drop shadows", "Your palettes rarely use neon"} << QList<bool>{true, false};
        QTest::newRow("numbered line is cut into sentences, no verb fix")
            << "Head.\n1. Prefers muted palettes. Avoids neon." << "Head."
            << QStringList{"Prefers muted palettes.", "Avoids neon."} << QList<bool>{false, false};
        QTest::newRow("bullet verb fix")
            << "Head\r\n* Is drawn to texture\r\n• keeps grids tight\n2) Has taste" << "Head"
            << QStringList{"Are drawn to texture", "Keep grids tight", "Has taste"} << QList<bool>{false, false, false};
        QTest::newRow("a bullet is not cut into sentences") << "Head\n- One. Two." << "Head" << QStringList{"One. Two."}
                                                            << QList<bool>{false};
        QTest::newRow("lower-case after the stop") << "Points like this. and that" << "Points like this. and that"
                                                   << QStringList{} << QList<bool>{};
        QTest::newRow("quotes open a sentence") << "One. \"Two\" here! \u201CThree\u201D? Four" << "One."
                                                << QStringList{"\"Two\" here!", "\u201CThree\u201D?", "Four"}
                                                << QList<bool>{false, false, false};
        QTest::newRow("markdown marks") << "## **Your** profile\n#Notes\n__Bold__ statement" << "Your profile"
                                        << QStringList{"Notes", "Bold statement"} << QList<bool>{false, false};
        QTest::newRow("59-character label skipped") << "Head\n" + QString(58, 'x') + ":" << "Head" << QStringList{}
                                                    << QList<bool>{};
        QTest::newRow("60-character label kept") << "Head\n" + QString(59, 'x') + ":" << "Head"
                                                 << QStringList{QString(59, 'x') + ":"} << QList<bool>{false};
    }
    void parseProfileText()
    {
        QFETCH(QString, text);
        QFETCH(QString, headline);
        QFETCH(QStringList, points);
        QFETCH(QList<bool>, avoid);
        const VorlaProfileSignals::ParsedProfile parsed = VorlaProfileSignals::parseProfileText(text);
        QCOMPARE(parsed.headline.value_or(QString()), headline);
        QCOMPARE(parsed.headline.has_value(), !headline.isNull());
        QCOMPARE(texts(parsed.points), points);
        QCOMPARE(avoids(parsed.points), avoid);
    }

    void rewrittenTextIsReturned()
    {
        const auto parsed = VorlaProfileSignals::parseProfileText("\n# Profile\n**The user** favors grids.\n- Their type");
        QCOMPARE(parsed.text, "Profile\nYou favor grids.\n- Your type");
    }

    void avoidPoints_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<bool>("avoid");
        QTest::newRow("adverb") << "You rarely avoid clutter" << true;
        QTest::newRow("steer clear") << "Steer clear of neon" << true;
        QTest::newRow("don't, straight") << "You don't like gradients" << true;
        QTest::newRow("don’t, curly") << "you don’t like gradients" << true;
        QTest::newRow("never") << "Never centre body text" << true;
        QTest::newRow("are not drawn") << "You are not drawn to neon" << true;
        QTest::newRow("shy away") << "SHY AWAY from noise" << true;
        QTest::newRow("avoidance") << "Avoidance of noise" << false;
        QTest::newRow("love avoiding") << "You love avoiding clutter" << false;
        QTest::newRow("avoids") << "Avoids neon." << false;
        QTest::newRow("not at the start") << "Colour you avoid" << false;
    }
    void avoidPoints()
    {
        QFETCH(QString, piece);
        QFETCH(bool, avoid);
        QCOMPARE(VorlaProfileSignals::avoidPattern().match(piece).hasMatch(), avoid);
        const auto parsed = VorlaProfileSignals::parseProfileText("Head\n" + piece);
        QCOMPARE(avoids(parsed.points), QList<bool>{avoid});
    }
};

QTEST_GUILESS_MAIN(TestProfileText)
#include "tst_profiletext.moc"
