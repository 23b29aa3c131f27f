// The judgment draft: its JSON form, its follow-ups, and the checks made before it is finished
// or written to disk.

#include "JsonAssert.h"
#include "JudgmentFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace JudgmentFixtures;

namespace {

QString repeated(const QString &grapheme, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += grapheme;
    return text;
}

const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four code units

} // namespace

class TestJudgmentDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheFileForm()
    {
        JudgmentDraft d = draft();
        d.answers[1].pins = {JudgmentPin{id(0xB1), 0.25, 1}};
        d.answers[1].savedAt = at(160.5);
        const QJsonObject json = d.toJson();
        const QString expected = QStringLiteral(R"({
            "id":"3F2504E0-4F89-11D3-9A0C-0000000000A0","userID":"1A2B3C4D-0000-4000-8000-00000000000A",
            "design":{"id":"3F2504E0-4F89-11D3-9A0C-0000000000D1","name":"Checkout","screenshotPath":"a/b.png","category":"Commerce"},
            "consent":{"allow_training":false,"save_archive":true,"mcp_summaries":true,"mcp_transcripts":false},
            "source":"rate","createdAt":100,"updatedAt":100,"step":0,
            "answers":[
              {"id":"3F2504E0-4F89-11D3-9A0C-0000000000A1","prompt":"intent","text":"","pins":[],"startedAt":100},
              {"id":"3F2504E0-4F89-11D3-9A0C-0000000000A2","prompt":"positive","text":"","startedAt":100,"savedAt":160.5,
               "pins":[{"id":"3F2504E0-4F89-11D3-9A0C-0000000000B1","x":0.25,"y":1}]},
              {"id":"3F2504E0-4F89-11D3-9A0C-0000000000A3","prompt":"counterfactual","text":"","pins":[],"startedAt":100},
              {"id":"3F2504E0-4F89-11D3-9A0C-0000000000A4","prompt":"restraint","text":"","pins":[],"startedAt":100}],
            "verdictNote":"","verdictTurnID":"3F2504E0-4F89-11D3-9A0C-0000000000F0"})");
        VORLA_COMPARE_JSON(QJsonValue(json), JsonAssert::parse(expected.toUtf8()));
    }

    void roundTripsEveryField()
    {
        JudgmentDraft d = finishedDraft();
        d.createdAt = at(100.123);
        d.updatedAt = at(2'000'000.001);
        d.verdictNote = QStringLiteral("Fix nav");
        d.submittedAt = at(400.999);
        d.step = 2;
        d.answers[2].pins = {JudgmentPin::make(0.123456789012345, 0), JudgmentPin::make(1, 0.5)};
        QVERIFY(d.addFollowup(QStringLiteral("Why that one?"), QStringLiteral("gpt-x"), at(300.25)));
        d.setPendingFollowupAnswer(QStringLiteral("Because"));
        (*d.followups)[0].answeredAt = at(301);
        d.pendingFollowupID.reset();
        d.step = 3; // one follow-up per answer
        QVERIFY(d.addFollowup(QStringLiteral("And?"), std::nullopt, at(302)));
        const QByteArray bytes = QJsonDocument(d.toJson()).toJson(QJsonDocument::Compact);
        const std::expected<JudgmentDraft, DecodingError> back = JudgmentDraft::decode(QJsonDocument::fromJson(bytes).object());
        QVERIFY(back.has_value());
        QCOMPARE(back->toJson(), d.toJson());
        QVERIFY(*back == d);
    }

    void readingRules_data()
    {
        QTest::addColumn<QString>("key");   // a key of the draft ("design/name" for a nested one)
        QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
        QTest::addColumn<bool>("readable");

        QTest::newRow("missing verdict") << "verdict" << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("null verdict") << "verdict" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("known verdict") << "verdict" << QJsonValue("wouldnt_ship") << true;
        QTest::newRow("unknown verdict") << "verdict" << QJsonValue("maybe") << false;
        QTest::newRow("missing followups") << "followups" << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("unknown key") << "mood" << QJsonValue("fine") << true;
        QTest::newRow("missing source") << "source" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null note") << "verdictNote" << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("step as text") << "step" << QJsonValue("1") << false;
        QTest::newRow("step with a fraction") << "step" << QJsonValue(1.5) << false;
        QTest::newRow("date as text") << "createdAt" << QJsonValue("2001-01-01T00:00:00Z") << false;
        QTest::newRow("lower-case id reads") << "id" << QJsonValue("3f2504e0-4f89-11d3-9a0c-0000000000a0") << true;
        QTest::newRow("id that is no uuid") << "id" << QJsonValue("draft-1") << false;
        QTest::newRow("design without name") << "design/name" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("design without category") << "design/category" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("consent without a flag") << "consent/save_archive" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("answer of an unknown prompt") << "answers/0/prompt" << QJsonValue("vibe") << false;
        QTest::newRow("answer without pins") << "answers/0/pins" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("pin without id") << "answers/0/pins" << QJsonValue(QJsonArray{QJsonObject{{"x", 0.5}, {"y", 0.5}}}) << true;
        QTest::newRow("pin without y") << "answers/0/pins" << QJsonValue(QJsonArray{QJsonObject{{"x", 0.5}}}) << false;
    }

    void readingRules()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readable);
        QJsonObject json = finishedDraft().toJson();
        const QStringList path = key.split(QLatin1Char('/'));
        const auto change = [&](auto &self, QJsonValue node, int depth) -> QJsonValue {
            const QString &part = path[depth];
            if (node.isArray()) {
                QJsonArray array = node.toArray();
                array[part.toInt()] = self(self, array[part.toInt()], depth + 1);
                return array;
            }
            QJsonObject object = node.toObject();
            if (depth + 1 < path.size())
                object[part] = self(self, object.value(part), depth + 1);
            else if (value.isUndefined())
                object.remove(part);
            else
                object[part] = value;
            return object;
        };
        json = change(change, json, 0).toObject();
        QCOMPARE(JudgmentDraft::decode(json).has_value(), readable);
    }

    void pinsAreClampedAndGetIds_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");
        QTest::newRow("outside on both sides") << -0.2 << 1.7 << 0.0 << 1.0;
        QTest::newRow("inside") << 0.0 << 0.999 << 0.0 << 0.999;
        QTest::newRow("one is one") << 1.0 << 0.5 << 1.0 << 0.5;
        QTest::newRow("not a number") << std::nan("") << 0.5 << 0.0 << 0.5;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << -std::numeric_limits<double>::infinity() << 0.0 << 0.0;
    }

    void pinsAreClampedAndGetIds()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, expectedX);
        QFETCH(double, expectedY);
        const JudgmentPin made = JudgmentPin::make(x, y);
        QCOMPARE(made.x, expectedX);
        QCOMPARE(made.y, expectedY);
        QVERIFY(!made.id.isNull());
        if (!std::isfinite(x) || !std::isfinite(y))
            return; // JSON carries no such numbers
        const QJsonObject noId{{"x", x}, {"y", y}};
        const std::expected<JudgmentPin, DecodingError> first = JudgmentPin::decode(noId);
        const std::expected<JudgmentPin, DecodingError> second = JudgmentPin::decode(noId);
        QVERIFY(first && second);
        QCOMPARE(first->x, expectedX);
        QCOMPARE(first->y, expectedY);
        QVERIFY(!first->id.isNull());
        QVERIFY(first->id != second->id);
    }

    void followupsAreNumberedAndLimited()
    {
        JudgmentDraft d = draft();
        d.followups = QList<JudgmentFollowup>(); // an empty list is the same as none
        d.step = 1;
        const std::optional<JudgmentFollowup> first = d.addFollowup(QStringLiteral("Which part?"), QStringLiteral("m1"), at(200));
        QVERIFY(first);
        QCOMPARE(first->turnIndex, 4);
        QVERIFY(first->after == JudgmentPrompt::positive);
        QCOMPARE(first->answer, QString());
        QCOMPARE(first->askedAt, at(200));
        QVERIFY(d.pendingFollowupID == first->id);
        QVERIFY(d.pendingFollowup() == first);
        QCOMPARE(d.step, 1);
        QCOMPARE(d.updatedAt, at(100));

        const JudgmentDraft whilePending = d;
        QVERIFY(!d.addFollowup(QStringLiteral("Another?"), std::nullopt, at(201)));
        QVERIFY(d == whilePending);

        d.setPendingFollowupAnswer(repeated(thumbsUp, JudgmentDraft::textLimit + 1));
        QCOMPARE(d.pendingFollowup()->answer, repeated(thumbsUp, JudgmentDraft::textLimit));
        d.pendingFollowupID.reset();
        const JudgmentDraft answered = d;
        QVERIFY(!d.canAskFollowup()); // back on the answer it followed: none again
        QVERIFY(!d.addFollowup(QStringLiteral("Which part?"), std::nullopt, at(205)));
        QVERIFY(d == answered);
        d.step = 2;
        QVERIFY(d.canAskFollowup());
        const std::optional<JudgmentFollowup> second = d.addFollowup(QStringLiteral("Why?"), std::nullopt, at(210));
        QVERIFY(second);
        QCOMPARE(second->turnIndex, 5);
        QVERIFY(second->after == JudgmentPrompt::counterfactual);
        d.pendingFollowupID.reset();
        d.step = 3;
        QVERIFY(!d.addFollowup(QStringLiteral("Third?"), std::nullopt, at(220))); // two in all, even with none pending
        QCOMPARE(d.followupCount(), 2);

        JudgmentDraft atVerdict = draft();
        atVerdict.step = JudgmentDraft::verdictStep;
        const JudgmentDraft before = atVerdict;
        QVERIFY(!atVerdict.addFollowup(QStringLiteral("Q"), std::nullopt, at(1)));
        QVERIFY(atVerdict == before);

        JudgmentDraft missing = draft();
        QVERIFY(!missing.pendingFollowup());
        missing.setPendingFollowupAnswer(QStringLiteral("nothing pending")); // does nothing
        QVERIFY(missing == draft());
        QCOMPARE(missing.addFollowup(QStringLiteral("Q"), std::nullopt, at(1))->turnIndex, 4);
    }

    void completeness_data()
    {
        QTest::addColumn<QString>("answer");     // the text of the third answer
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("hasVerdict");
        QTest::addColumn<bool>("complete");
        QTest::newRow("written, empty note") << QStringLiteral("Fix nav") << QString() << true << true;
        QTest::newRow("no verdict") << QStringLiteral("Fix nav") << QString() << false << false;
        QTest::newRow("6000 characters") << repeated(thumbsUp, 6000) << QString() << true << true;
        QTest::newRow("6001 characters") << repeated(thumbsUp, 6001) << QString() << true << false;
        QTest::newRow("6000 with combining accents") << repeated(QStringLiteral("e\u0301"), 6000) << QString() << true << true;
        QTest::newRow("spaces and line breaks only") << QStringLiteral(" \n\t\u3000 ") << QString() << true << false;
        QTest::newRow("note of 6000") << QStringLiteral("x") << repeated(thumbsUp, 6000) << true << true;
        QTest::newRow("note of 6001") << QStringLiteral("x") << repeated(QStringLiteral("a"), 6001) << true << false;
    }

    void completeness()
    {
        QFETCH(QString, answer);
        QFETCH(QString, note);
        QFETCH(bool, hasVerdict);
        QFETCH(bool, complete);
        JudgmentDraft d = finishedDraft();
        d.answers[2].text = answer;
        d.verdictNote = note;
        if (!hasVerdict)
            d.verdict.reset();
        QCOMPARE(d.isComplete(), complete);
    }

    void duration_data()
    {
        QTest::addColumn<double>("created");
        QTest::addColumn<double>("submitted"); // negative: not submitted
        QTest::addColumn<double>("now");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("submitted after 90 s") << 100.0 << 190.0 << 5000.0 << qint64(90000);
        QTest::newRow("not submitted: until now") << 100.0 << -1.0 << 100.25 << qint64(250);
        QTest::newRow("clock set back") << 500.0 << 400.0 << 600.0 << qint64(0);
        QTest::newRow("held to 32 bits") << 0.0 << 3'000'000.0 << 0.0 << qint64(2147483647);
    }

    void duration()
    {
        QFETCH(double, created);
        QFETCH(double, submitted);
        QFETCH(double, now);
        QFETCH(qint64, expected);
        JudgmentDraft d = draft();
        d.createdAt = at(created);
        if (submitted >= 0)
            d.submittedAt = at(submitted);
        QCOMPARE(d.durationMs(at(now)), expected);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("valid");
        QTest::newRow("as made") << "" << true;
        QTest::newRow("step 4") << "step 4" << true;
        QTest::newRow("step 5") << "step 5" << false;
        QTest::newRow("step -1") << "step -1" << false;
        QTest::newRow("another account") << "owner" << false;
        QTest::newRow("three answers") << "drop answer" << false;
        QTest::newRow("answers out of order") << "swap" << false;
        QTest::newRow("two answers share an id") << "same id" << false;
        QTest::newRow("two follow-ups") << "followups 2" << true;
        QTest::newRow("three follow-ups") << "followups 3" << false;
        QTest::newRow("no screenshot path") << "no path" << false;
    }

    void validation()
    {
        QFETCH(QString, change);
        QFETCH(bool, valid);
        JudgmentDraft d = draft();
        if (change.startsWith(QLatin1String("step ")))
            d.step = change.mid(5).toInt();
        else if (change == QLatin1String("owner"))
            d.userID = id(0xEE);
        else if (change == QLatin1String("drop answer"))
            d.answers.removeLast();
        else if (change == QLatin1String("swap"))
            d.answers.swapItemsAt(0, 1);
        else if (change == QLatin1String("same id"))
            d.answers[3].id = d.answers[0].id;
        else if (change.startsWith(QLatin1String("followups ")))
            d.followups = QList<JudgmentFollowup>(change.mid(10).toInt());
        else if (change == QLatin1String("no path"))
            d.design.screenshotPath.clear();
        const std::expected<JudgmentDraft, JudgmentDraftError> checked = d.validated(owner);
        QCOMPARE(checked.has_value(), valid);
        if (valid)
            QVERIFY(*checked == d);
        else
            QVERIFY(checked.error() == JudgmentDraftError::invalidDraft);
    }

    void fixedTexts()
    {
        QCOMPARE(JudgmentPrompts::question(JudgmentPrompt::restraint), QStringLiteral("What would you not touch?"));
        QCOMPARE(JudgmentPrompts::stepLabel(JudgmentPrompt::positive), QStringLiteral("What works"));
        QCOMPARE(JudgmentVerdicts::label(JudgmentVerdict::wouldntShip), QStringLiteral("Wouldn\u2019t ship"));
        QCOMPARE(JudgmentVerdicts::explanation(JudgmentVerdict::wouldntShip), QStringLiteral("I\u2019d take a different direction."));
        QCOMPARE(JudgmentVerdicts::symbolName(JudgmentVerdict::shipWithTweaks), QStringLiteral("slider.horizontal.3"));
        QCOMPARE(JudgmentVerdicts::symbolName(JudgmentVerdict::needsWork), QStringLiteral("wrench.adjustable"));
        QVERIFY(JudgmentVerdicts::fromRawValue(QStringLiteral("ship_with_tweaks")) == JudgmentVerdict::shipWithTweaks);
    }
};

QTEST_GUILESS_MAIN(TestJudgmentDraft)
#include "tst_judgmentdraft.moc"
