// What profile synthesis says about each design, and the messages of the own-key request.
#include "JsonAssert.h"
#include "Sample.h"
#include "SavedSample.h"
#include "VisionService.h"

#include <QJsonArray>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<RatingsSummary>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

const QByteArray fullTokens = R"({"colors":[{"hex":"#0F0F10","role":"background"},{"hex":"#FF5A1F","role":"accent"}],
  "fontSize":"15","fontWeight":"600","borderRadius":"12","padding":"16 24","shadow":"none","spacing":"8"})";

SampleSummary summary(const QString &name, std::optional<QString> platform = std::nullopt)
{
    SampleSummary s;
    s.name = name;
    s.category = QStringLiteral("Cards");
    s.platform = std::move(platform);
    return s;
}

QString userText(const ProfileSynthesisInput &input)
{
    const QJsonArray messages = VisionService::synthesisChatRequest(input).value("messages").toArray();
    return messages.at(1).toObject().value("content").toString();
}

QJsonObject feedback(const QJsonValue &rating, const QJsonValue &text = QJsonValue::Undefined)
{
    QJsonObject entry{{"created_at", "2025-03-01T10:00:00Z"}};
    if (!rating.isUndefined())
        entry.insert("rating", rating);
    if (!text.isUndefined())
        entry.insert("feedback_text", text);
    return entry;
}

} // namespace

class TestSynthesisPrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromSample()
    {
        Sample sample;
        sample.name = "Orbit Dashboard";
        sample.categoryName = "Layout";
        sample.note = "the sidebar";
        sample.tagsRaw = " dark,,dense ";
        sample.tokensData = fullTokens;
        sample.isFavorite = true;
        sample.platform = "macos_app";

        const SampleSummary s = SampleSummary::fromSample(sample);
        QCOMPARE(s.colors, "#0F0F10 (background), #FF5A1F (accent)");
        QCOMPARE(s.tags, QStringList({"dark", "dense"}));
        QCOMPARE(s.spacing, "8");
        QVERIFY(s.isFavorite);
        QCOMPARE(s.promptLine(), "- Orbit Dashboard (Layout) — \"the sidebar\" [tags: dark, dense] colors: #0F0F10 "
                                 "(background), #FF5A1F (accent) font: 15/600 radius: 12 padding: 16 24 shadow: none");
        VORLA_COMPARE_JSON(s.requestDictionary(),
                           QJsonObject({{"name", "Orbit Dashboard"}, {"category", "Layout"}, {"note", "the sidebar"},
                                        {"tags", QJsonArray{"dark", "dense"}},
                                        {"colors", "#0F0F10 (background), #FF5A1F (accent)"}, {"isFavorite", true},
                                        {"platform", "macos_app"}, {"fontSize", "15"}, {"fontWeight", "600"},
                                        {"borderRadius", "12"}, {"padding", "16 24"}, {"shadow", "none"}}));

        sample.tokensData = "not json";
        sample.note.reset();
        sample.tagsRaw.reset();
        const SampleSummary bare = SampleSummary::fromSample(sample);
        QCOMPARE(bare.promptLine(), "- Orbit Dashboard (Layout)");
        VORLA_COMPARE_JSON(bare.requestDictionary(),
                           QJsonObject({{"name", "Orbit Dashboard"}, {"category", "Layout"}, {"tags", QJsonArray{}},
                                        {"colors", ""}, {"isFavorite", true}, {"platform", "macos_app"}}));
    }

    void fromSavedSample()
    {
        SavedSample saved;
        saved.name = "Checkout";
        saved.categoryName = "Forms";
        saved.colorsHex = {"#FFFFFF", "#111111"};
        saved.tags = {"clean"};

        const SampleSummary plain = SampleSummary::fromSavedSample(saved);
        QCOMPARE(plain.colors, "#FFFFFF, #111111");
        QVERIFY(!plain.isFavorite);
        QCOMPARE(plain.promptLine(), "- Checkout (Forms) [tags: clean] colors: #FFFFFF, #111111");

        saved.tokens = DesignTokens::fromJsonOrEmpty(fullTokens);
        const SampleSummary tokened = SampleSummary::fromSavedSample(saved);
        QCOMPARE(tokened.colors, "#0F0F10 (background), #FF5A1F (accent)");
        QCOMPARE(tokened.borderRadius, "12");
        QVERIFY(!tokened.isFavorite);
    }

    void fontWeightNeedsFontSize()
    {
        SampleSummary s = summary("A");
        s.fontWeight = "700";
        QCOMPARE(s.promptLine(), "- A (Cards)");
        s.fontSize = "13";
        QCOMPARE(s.promptLine(), "- A (Cards) font: 13/700");
    }

    void chatRequestShape()
    {
        ProfileSynthesisInput input;
        input.samples = {summary("A")};
        const QJsonObject request = VisionService::synthesisChatRequest(input);
        QCOMPARE(request.keys(), QStringList({"max_tokens", "messages", "model"}));
        QCOMPARE(request.value("model").toString(), "gpt-4o-mini");
        QCOMPARE(request.value("max_tokens").toInt(), 1000);
        const QJsonArray messages = request.value("messages").toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).toObject().keys(), QStringList({"content", "role"}));
        QCOMPARE(messages.at(0).toObject().value("role").toString(), "system");
        QCOMPARE(messages.at(1).toObject().value("role").toString(), "user");
        const QString system = messages.at(0).toObject().value("content").toString();
        QVERIFY(!system.contains("\n\n\n"));
        QCOMPARE(system.count("\n\n"), 1); // one blank line, after the role sentence
    }

    void flatListWithOnePlatform()
    {
        ProfileSynthesisInput input;
        input.samples = {summary("A", "website"), summary("B", "website")};
        QVERIFY(userText(input).contains("\n- A (Cards) [platform: website]\n- B (Cards) [platform: website]\n"));
    }

    void groupsWhenPlatformsDiffer()
    {
        ProfileSynthesisInput input;
        input.samples = {summary("A", "ios_app"), summary("B"), summary("C", "watch_app"), summary("D", "ios_app"),
                         summary("E", "android_app")};
        const QString text = userText(input);
        const QString android = "\nAndroid App (1 sample, favorites first)\n- E (Cards)\n";
        const QString ios = "\niOS App (2 samples, favorites first)\n- A (Cards)\n- D (Cards)\n";
        const QString watch = "\nwatch_app (1 sample, favorites first)\n- C (Cards)\n";
        const QString unspecified = "\nPlatform Unspecified (1 sample, favorites first)\n- B (Cards)\n";
        for (const QString &group : {android, ios, watch, unspecified})
            QVERIFY2(text.contains(group), qPrintable(text));
        QVERIFY(text.indexOf(android) < text.indexOf(ios));
        QVERIFY(text.indexOf(ios) < text.indexOf(watch));
        QVERIFY(text.indexOf(watch) < text.indexOf(unspecified));
        QVERIFY(!text.contains("[platform:"));
    }

    void noSamplesGoesStraightToTheTask()
    {
        const QString text = userText(ProfileSynthesisInput{});
        const qsizetype task = text.indexOf("Write a concise profile");
        QVERIFY(task > 0);
        QVERIFY(text.left(task).endsWith(":\n\n\n"));      // the introduction, a blank line, then the task
        QCOMPARE(text.left(task).count(u'\n'), 3);
    }

    void sectionsFollowTheirInputs()
    {
        ProfileSynthesisInput input;
        input.samples = {summary("A")};
        input.ratingsSummary = RatingsSummary{5, 3, 0, 2, "calm dark", "loud", "busy"};
        input.portfolioLines = QStringList{"Dash — dark", "Site"};
        input.recentFeedback = QList<QJsonObject>{feedback(1, "Great"), feedback(0), feedback(-1),
                                                  feedback(QJsonValue::Undefined), feedback("1"), feedback(2.5),
                                                  feedback(2, 7)};
        input.scopedCategories = QStringList{"cards", "forms"};
        const QString text = userText(input);

        const QString ratings = "\n\nThe user has also rated 5 community designs via swipe:\n- Loved (3): calm dark\n"
                                "- Neutral (2): busy\n";
        const QString portfolio = "\n\nThe user has also uploaded 2 of their own designs (portfolio items):\n"
                                  "- Dash — dark\n- Site\n";
        const QString feedbackLines = "\n- \"Nailed it\" — \"Great\"\n- \"Close but off\"\n- \"Missed my vorla\"\n"
                                      "- \"Close but off\"\n- \"Close but off\"\n- \"Close but off\"\n"
                                      "- \"Missed my vorla\"\n";
        const QString anti = "exactly \"---ANTI_PREFERENCES---\" followed by 2 to 4 bullet points";
        const QString cards = "exactly \"---SCOPED_PROFILE:cards---\" followed by";
        const QString forms = "exactly \"---SCOPED_PROFILE:forms---\" followed by";
        QStringList order{ratings, portfolio, feedbackLines, anti, cards, forms};
        qsizetype previous = text.indexOf("Write a concise profile");
        for (const QString &part : order) {
            const qsizetype at = text.indexOf(part);
            QVERIFY2(at > previous, qPrintable(part + "\n----\n" + text));
            previous = at;
        }
        QVERIFY(!text.contains("Disliked ("));
        QVERIFY(text.contains(" cards designs.\n") && text.contains(" forms designs.\n\n"));
        QVERIFY(!text.contains("Return ONLY the profile text"));
        QVERIFY(text.section("\n\n", -1).contains("qualitative language only"));
    }

    void plainOutputWithoutRatingsOrScopes_data()
    {
        QTest::addColumn<std::optional<RatingsSummary>>("ratings");
        QTest::addColumn<std::optional<QStringList>>("scoped");
        QTest::newRow("nothing") << std::optional<RatingsSummary>() << std::optional<QStringList>();
        QTest::newRow("zero ratings, empty scope list")
            << std::optional<RatingsSummary>(RatingsSummary{0, 0, 0, 0, {}, {}, {}})
            << std::optional<QStringList>(QStringList{});
    }
    void plainOutputWithoutRatingsOrScopes()
    {
        QFETCH(std::optional<RatingsSummary>, ratings);
        QFETCH(std::optional<QStringList>, scoped);
        ProfileSynthesisInput input;
        input.ratingsSummary = ratings;
        input.scopedCategories = scoped;
        input.portfolioLines = QStringList{};
        input.recentFeedback = QList<QJsonObject>{};
        const QString text = userText(input);
        QVERIFY(text.contains("\nReturn ONLY the profile text, no headers or labels.\n\n"));
        QVERIFY(!text.contains("---"));
        QVERIFY(!text.contains("has also rated") && !text.contains("has also uploaded"));
        QVERIFY(!text.contains("\"Nailed it\""));
    }
};

QTEST_GUILESS_MAIN(TestSynthesisPrompt)
#include "tst_synthesisprompt.moc"
