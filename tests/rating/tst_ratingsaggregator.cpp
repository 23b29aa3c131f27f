#include "PortfolioService.h"
#include "RatingTestFixture.h"
#include "RatingsAggregator.h"

using namespace RatingTest;

namespace {

const QString portfolioPath = QStringLiteral("/rest/v1/portfolio_items");
const QString feedbackPath = QStringLiteral("/rest/v1/vorla_feedback");
const QString summaryColumns = QStringLiteral("rating, sample:samples(category_name, tokens_data)");
const QString categoryColumns = QStringLiteral("rating, sample:samples(category_name)");
const QString detailColumns =
    QStringLiteral("id, rating, rated_at, sample:samples(id, name, category_name, screenshot_path, color_hexes)");

using Summary = RatingsAggregator::Result<std::optional<RatingsSummary>>;
using Rated = RatingsAggregator::Result<QList<RatedSample>>;

QJsonObject tokens(const QString &backgroundHex, const QJsonValue &radius = QJsonValue::Undefined,
                   const QString &role = QStringLiteral("background"))
{
    QJsonObject t{{"colors", QJsonArray{QJsonObject{{"hex", "#FF0000"}, {"role", "primary"}},
                                        QJsonObject{{"hex", backgroundHex}, {"role", role}},
                                        QJsonObject{{"hex", "#FFFFFF"}, {"role", "surface"}}}}};
    if (!radius.isUndefined())
        t.insert("borderRadius", radius);
    return t;
}

QJsonObject rating(int value, const QJsonValue &category = QJsonValue::Null, const QJsonValue &tokensData = QJsonValue::Null)
{
    return {{"rating", value}, {"sample", QJsonObject{{"category_name", category}, {"tokens_data", tokensData}}}};
}

QJsonObject deletedDesign(int value)
{
    return {{"rating", value}, {"sample", QJsonValue::Null}};
}

QJsonObject summaryJson(int total, int loved, int disliked, int neutral, const QString &lovedPatterns,
                        const QString &dislikedPatterns = "none", const QString &neutralPatterns = "none")
{
    return {{"total", total}, {"loved_count", loved}, {"disliked_count", disliked}, {"neutral_count", neutral},
            {"loved_patterns", lovedPatterns}, {"disliked_patterns", dislikedPatterns},
            {"neutral_patterns", neutralPatterns}};
}

QJsonObject detailRow(int n, const QJsonValue &design, const QJsonValue &ratedAt = "2026-02-03T04:05:06.789Z")
{
    return {{"id", uuid(n)}, {"rating", n % 2 ? 1 : -1}, {"rated_at", ratedAt}, {"sample", design}};
}

QJsonObject design(int n, const QJsonValue &category, const QJsonValue &path = QJsonValue::Null,
                   const QJsonValue &colors = QJsonValue::Null)
{
    return {{"id", uuid(1000 + n)}, {"name", QString("Design %1").arg(n)}, {"category_name", category},
            {"screenshot_path", path}, {"color_hexes", colors}};
}

QStringList names(const QList<RatedSample> &samples)
{
    QStringList out;
    for (const RatedSample &s : samples)
        out.append(s.name);
    return out;
}

struct Aggregator
{
    explicit Aggregator(bool signedIn = true)
        : f(signedIn)
    {
    }
    Fixture f;
    RatingsAggregator aggregator{*f.client, &f.clock};
};

} // namespace

class TestRatingsAggregator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // MARK: Reading

    void everyReadPagesTheUsersRows_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("order");
        QTest::newRow("summary") << "summary" << ratingsPath << summaryColumns << "id.asc";
        QTest::newRow("portfolio lines") << "portfolio" << portfolioPath << "title, tokens_data, tags" << "id.asc";
        QTest::newRow("category counts") << "counts" << ratingsPath << categoryColumns << "id.asc";
        QTest::newRow("rated designs") << "rated" << ratingsPath << detailColumns << "rated_at.desc,id.asc";
    }
    void everyReadPagesTheUsersRows()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, select);
        QFETCH(QString, order);
        for (const int count : {499, 500, 501}) {
            Aggregator a;
            servePages(a.f.fake, {{path, rows(count, [](int n) {
                                       return QJsonObject{{"id", uuid(n)}, {"rating", 1}, {"title", "T"}};
                                   })}});
            if (operation == "summary")
                QVERIFY(result(a.aggregator.fetchSummary()).has_value());
            else if (operation == "portfolio")
                QCOMPARE(result(a.aggregator.fetchPortfolioSummaries())->value_or(QStringList()).size(), count);
            else if (operation == "counts")
                await(a.aggregator.fetchRatedCategoryCounts());
            else
                QVERIFY(result(a.aggregator.fetchRatedSamples()).has_value());
            const QList<RecordedRequest> requests = a.f.fake.requests();
            const QList<int> expected = count < 500 ? QList<int>{0} : QList<int>{0, 500};
            QCOMPARE(offsets(requests), expected);
            for (int i = 0; i < requests.size(); ++i) {
                QCOMPARE(requests[i].path, path);
                QCOMPARE(requests[i].queryItems(), pageItems(select, order, expected[i]));
            }
        }
    }

    void signedOutReadsNothing()
    {
        Aggregator a(false);
        const Summary summary = result(a.aggregator.fetchSummary());
        QVERIFY(summary && !*summary);
        const auto lines = result(a.aggregator.fetchPortfolioSummaries());
        QVERIFY(lines && !*lines);
        QVERIFY(await(a.aggregator.fetchRecentFeedback(3)).isEmpty());
        QVERIFY(await(a.aggregator.fetchRatedCategoryCounts()).isEmpty());
        const Rated rated = result(a.aggregator.fetchRatedSamples());
        QVERIFY(rated && rated->isEmpty());
        QVERIFY(a.f.fake.requests().isEmpty());
    }

    void accountChangeDuringAReadReportsNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("summary") << "summary" << ratingsPath;
        QTest::newRow("portfolio lines") << "portfolio" << portfolioPath;
        QTest::newRow("rated designs") << "rated" << ratingsPath;
        // These two never fail: they come back empty rather than with another account's rows.
        QTest::newRow("category counts") << "counts" << ratingsPath;
        QTest::newRow("recent feedback") << "feedback" << feedbackPath;
    }
    void accountChangeDuringAReadReportsNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        Aggregator a;
        a.f.holdRequestsTo(path);
        const auto summary = operation == "summary" ? launch(a.aggregator.fetchSummary()) : nullptr;
        const auto lines = operation == "portfolio" ? launch(a.aggregator.fetchPortfolioSummaries()) : nullptr;
        const auto rated = operation == "rated" ? launch(a.aggregator.fetchRatedSamples()) : nullptr;
        const auto counts = operation == "counts" ? launch(a.aggregator.fetchRatedCategoryCounts()) : nullptr;
        const auto feedback = operation == "feedback" ? launch(a.aggregator.fetchRecentFeedback(3)) : nullptr;
        QTRY_COMPARE(a.f.fake.heldCount(), 1);
        a.f.signInAs(userB);
        a.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{
            QJsonObject{{"rating", 1}, {"title", "T"}, {"sample", design(1, "Cards")}, {"id", uuid(1)}}}));
        if (summary) {
            QTRY_VERIFY(summary->has_value());
            QVERIFY(!summary->value() && summary->value().error().isCancelled());
        } else if (lines) {
            QTRY_VERIFY(lines->has_value());
            QVERIFY(!lines->value() && lines->value().error().isCancelled());
        } else if (rated) {
            QTRY_VERIFY(rated->has_value());
            QVERIFY(!rated->value() && rated->value().error().isCancelled());
        } else if (counts) {
            QTRY_VERIFY(counts->has_value());
            QVERIFY(counts->value().isEmpty());
        } else {
            QTRY_VERIFY(feedback->has_value());
            QVERIFY(feedback->value().isEmpty());
        }
    }

    void failuresArePassedOnOrGiveEmptyResults()
    {
        Aggregator a;
        a.f.fake.on("GET", ratingsPath, ScriptedResponse::error(500, "XX000", "Ratings offline"));
        a.f.fake.on("GET", feedbackPath, ScriptedResponse::error(500, "XX000", "Feedback offline"));
        const Summary summary = result(a.aggregator.fetchSummary());
        QVERIFY(!summary);
        QCOMPARE(summary.error().message(), "Ratings offline");
        QVERIFY(!result(a.aggregator.fetchRatedSamples()));
        QVERIFY(await(a.aggregator.fetchRatedCategoryCounts()).isEmpty());
        QVERIFY(await(a.aggregator.fetchRecentFeedback(3)).isEmpty());

        const CancelToken cancel = CancelToken::create();
        cancel.cancel();
        const Summary cancelled = result(a.aggregator.fetchSummary(cancel));
        QVERIFY(!cancelled && cancelled.error().isCancelled());
    }

    // MARK: Summary

    void summary_data()
    {
        QTest::addColumn<QJsonArray>("ratings");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("one loved card: below the minimum of two")
            << QJsonArray{rating(1, "Cards", tokens("#101010", "12"))} << summaryJson(1, 1, 0, 0, "mostly Cards designs");
        QTest::newRow("two loved: three phrases")
            << QJsonArray{rating(1, "Buttons", tokens("#000000", "4")), rating(1, "Forms", tokens("#111111", 4))}
            << summaryJson(2, 1 + 1, 0, 0, "mostly Buttons, Forms designs; dark backgrounds; sharp corners");
        QTest::newRow("equal dark and light, radius with a unit")
            << QJsonArray{rating(-1, QJsonValue::Null, tokens("#000000", "8px")), rating(-1, QJsonValue::Null, tokens("#FFFFFF", "8px"))}
            << summaryJson(2, 0, 2, 0, "none", "mixed styles");
        QTest::newRow("each class on its own")
            << QJsonArray{rating(2, "Maps", tokens("#FAFAFA", "16")), rating(1, "Cards"), rating(2, "Maps", tokens("#EEEEEE", 24)),
                          rating(-1, "Icons", tokens("#222222", "0"))}
            << summaryJson(4, 1, 1, 2, "mostly Cards designs", "mostly Icons designs",
                           "mostly Maps designs; light backgrounds; rounded corners");
        QTest::newRow("equal counts keep first appearance")
            << QJsonArray{rating(1, "Maps"), rating(1, "Forms"), rating(1, "Cards"), rating(1, "Forms"), rating(1, "Cards")}
            << summaryJson(5, 5, 0, 0, "mostly Forms, Cards designs");
        QTest::newRow("names as stored")
            << QJsonArray{rating(1, "cards"), rating(1, "Cards"), rating(1, "cards")}
            << summaryJson(3, 3, 0, 0, "mostly cards, Cards designs");
        QTest::newRow("deleted designs and unknown values")
            << QJsonArray{deletedDesign(1), rating(3, "Cards"), rating(1, "Forms"), QJsonObject{{"sample", QJsonObject{}}},
                          QJsonObject{{"rating", "1"}, {"sample", QJsonObject{}}}}
            << summaryJson(2, 1, 0, 0, "mostly Forms designs");
        QTest::newRow("surface counts, first match wins, role is exact")
            << QJsonArray{rating(1, QJsonValue::Null, tokens("#000000", QJsonValue::Undefined, "surface")),
                          rating(1, QJsonValue::Null, tokens("#000000", QJsonValue::Undefined, "Background")),
                          rating(1, QJsonValue::Null, tokens("#000000", QJsonValue::Undefined, "Background"))}
            << summaryJson(3, 3, 0, 0, "light backgrounds");
        QTest::newRow("signed radii count, decimals and blanks do not")
            << QJsonArray{rating(1, QJsonValue::Null, tokens("#777777", "+4")), rating(1, QJsonValue::Null, tokens("#777777", "-3")),
                          rating(1, QJsonValue::Null, tokens("#777777", "12.0")), rating(1, QJsonValue::Null, tokens("#777777", " 20")),
                          rating(1, QJsonValue::Null, tokens("#777777", "20 ")), rating(1, QJsonValue::Null, tokens("#777777", "99999999999999999999"))}
            << summaryJson(6, 6, 0, 0, "light backgrounds; sharp corners");
        const QByteArray darkRounded = QJsonDocument(tokens("#000000", "10")).toJson(QJsonDocument::Compact);
        QTest::newRow("tokens as JSON text or base64, unreadable tokens ignored")
            << QJsonArray{rating(1, QJsonValue::Null, QString::fromUtf8(darkRounded)),
                          rating(1, QJsonValue::Null, QString::fromLatin1(darkRounded.toBase64())),
                          rating(1, QJsonValue::Null, QJsonObject{{"colors", "dark"}, {"borderRadius", "1"}}),
                          rating(1, QJsonValue::Null, "not tokens")}
            << summaryJson(4, 4, 0, 0, "dark backgrounds; rounded corners");
    }
    void summary()
    {
        QFETCH(QJsonArray, ratings);
        QFETCH(QJsonObject, expected);
        Aggregator a;
        a.f.fake.on("GET", ratingsPath, ScriptedResponse::json(ratings));
        const Summary summary = result(a.aggregator.fetchSummary());
        QVERIFY(summary.has_value());
        QVERIFY(summary->has_value());
        VORLA_COMPARE_JSON((*summary)->dictionaryRepresentation(), expected);
        QCOMPARE(RatingsAggregator::summarize(ratings), *summary);
    }

    void summaryAbsentWithoutRatedDesigns()
    {
        for (const QJsonArray &ratings : {QJsonArray{}, QJsonArray{deletedDesign(1), deletedDesign(-1)}}) {
            Aggregator a;
            a.f.fake.on("GET", ratingsPath, ScriptedResponse::json(ratings));
            const Summary summary = result(a.aggregator.fetchSummary());
            QVERIFY(summary.has_value());
            QVERIFY(!summary->has_value());
        }
    }

    void summaryStoredForm()
    {
        RatingsSummary s{3, 1, 1, 1, "mostly Cards designs", "none", "mixed styles"};
        const QJsonObject stored{{"total", 3}, {"lovedCount", 1}, {"dislikedCount", 1}, {"neutralCount", 1},
                                 {"lovedPatterns", "mostly Cards designs"}, {"dislikedPatterns", "none"},
                                 {"neutralPatterns", "mixed styles"}};
        VORLA_COMPARE_JSON(s.encode(), stored);
        using Decoded = std::expected<RatingsSummary, DecodingError>;
        QCOMPARE(RatingsSummary::decode(stored), Decoded(s));
        for (const QString &key : stored.keys()) {
            QJsonObject missing = stored;
            missing.remove(key);
            QCOMPARE(RatingsSummary::decode(missing), Decoded(std::unexpect, DecodingError::missingValue));
        }
    }

    // MARK: Portfolio lines

    void portfolioLine_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing but the row") << QJsonObject{} << "Untitled";
        QTest::newRow("light surface, radius text, tags")
            << QJsonObject{{"title", "Home"}, {"tokens_data", tokens("#FAFAFA", "6px", "surface")}, {"tags", QJsonArray{"a", "b"}}}
            << "Home — light base, radius: 6px [tags: a, b]";
        QTest::newRow("dark base only") << QJsonObject{{"title", "Night"}, {"tokens_data", tokens("#0A0A0A")}}
                                        << "Night — dark base";
        QTest::newRow("radius only, numeric")
            << QJsonObject{{"title", "R"}, {"tokens_data", QJsonObject{{"borderRadius", 8}}}} << "R — radius: 8";
        QTest::newRow("tokens without parts, empty tags")
            << QJsonObject{{"title", "Plain"}, {"tokens_data", QJsonObject{}}, {"tags", QJsonArray{}}} << "Plain";
        QTest::newRow("unreadable tokens add nothing")
            << QJsonObject{{"title", "Odd"}, {"tokens_data", QJsonObject{{"colors", 3}}}, {"tags", QJsonArray{"x"}}}
            << "Odd [tags: x]";
    }
    void portfolioLine()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, line);
        QCOMPARE(RatingsAggregator::portfolioLine(item), std::optional<QString>(line));
    }

    void portfolioLinesInPageOrder()
    {
        Aggregator a;
        a.f.fake.on("GET", portfolioPath, ScriptedResponse::json(QJsonArray{
            QJsonObject{{"title", "B"}}, QJsonObject{{"title", 7}}, QJsonObject{{"title", "A"}, {"tags", QJsonArray{"t"}}}}));
        const auto lines = result(a.aggregator.fetchPortfolioSummaries());
        QVERIFY(lines.has_value());
        QCOMPARE(*lines, std::optional<QStringList>(QStringList{"B", "A [tags: t]"}));

        Aggregator none;
        none.f.fake.on("GET", portfolioPath, ScriptedResponse::json(QJsonArray{}));
        const auto noLines = result(none.aggregator.fetchPortfolioSummaries());
        QVERIFY(noLines && !*noLines);
    }

    // MARK: Feedback, counts, rated designs

    void recentFeedback()
    {
        Aggregator a;
        a.f.fake.on("GET", feedbackPath, ScriptedResponse::json(QJsonArray{
            QJsonObject{{"rating", 1}, {"feedback_text", "More contrast"}, {"created_at", "2026-02-03T04:05:06.789+00:00"}, {"user_id", userA}},
            QJsonObject{{"rating", -1}, {"feedback_text", QJsonValue::Null}},
            QJsonObject{{"feedback_text", "no rating"}},
            QJsonObject{{"rating", 0}, {"created_at", "yesterday"}}}));
        const QList<QJsonObject> feedback = await(a.aggregator.fetchRecentFeedback(3));
        QCOMPARE(feedback.size(), 2);
        VORLA_COMPARE_JSON(feedback[0], (QJsonObject{{"rating", 1}, {"created_at", "2026-02-03T04:05:06Z"},
                                                     {"feedback_text", "More contrast"}}));
        VORLA_COMPARE_JSON(feedback[1], (QJsonObject{{"rating", -1}, {"created_at", "2026-01-01T12:00:00Z"}}));
        const QList<RecordedRequest> requests = a.f.fake.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].queryItems(), (Items{{"select", "*"}, {"user_id", "eq." + userA},
                                                  {"order", "created_at.desc"}, {"limit", "3"}}));
    }

    void ratedCategoryCounts()
    {
        Aggregator a;
        a.f.fake.on("GET", ratingsPath, ScriptedResponse::json(QJsonArray{
            rating(1, "Cards"), rating(-1, "Cards"), rating(2, "cards"), rating(1, QJsonValue::Null), deletedDesign(1),
            rating(7, "Forms"), QJsonObject{{"sample", QJsonObject{{"category_name", "Maps"}}}}}));
        const QHash<QString, int> counts = await(a.aggregator.fetchRatedCategoryCounts());
        QCOMPARE(counts, (QHash<QString, int>{{"Cards", 2}, {"cards", 1}, {"Forms", 1}}));
    }

    void ratedSamples()
    {
        Aggregator a;
        a.f.fake.on("GET", ratingsPath, ScriptedResponse::json(QJsonArray{
            detailRow(1, design(1, "buttons", "u/1.png", QJsonArray{"#111111", "#222222"})),
            detailRow(2, QJsonValue::Null),
            detailRow(3, design(3, QJsonValue::Null), QJsonValue::Null),
            detailRow(4, QJsonObject{{"id", uuid(4)}}), // a design without its name is passed over
            detailRow(5, design(5, "Buttons", ""))}));
        const Rated rated = result(a.aggregator.fetchRatedSamples());
        QVERIFY(rated.has_value());
        QCOMPARE(names(*rated), (QStringList{"Design 1", "Design 3", "Design 5"}));
        const RatedSample &first = rated->at(0);
        QCOMPARE(first.ratingID, QUuid(uuid(1)));
        QCOMPARE(first.sampleID, QUuid(uuid(1001)));
        QCOMPARE(first.rating, qint64(1));
        QCOMPARE(first.ratedAt, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC));
        QCOMPARE(first.categoryName, "buttons");
        QCOMPARE(first.screenshotURL, std::optional(QUrl(a.f.fake.url().toString() + "/storage/v1/object/public/screenshots/u/1.png")));
        QCOMPARE(first.colorsHex, (QStringList{"#111111", "#222222"}));
        QVERIFY(!first.tokens);
        const RatedSample &bare = rated->at(1);
        QCOMPARE(bare.categoryName, RatedSample::uncategorized);
        QCOMPARE(bare.ratedAt, a.f.clock.now());
        QVERIFY(bare.colorsHex.isEmpty());
        QVERIFY(!bare.screenshotPath && !bare.screenshotURL);
        QCOMPARE(rated->at(2).screenshotURL,
                 std::optional(QUrl(a.f.fake.url().toString() + "/storage/v1/object/public/screenshots/")));

        const Rated buttons = result(a.aggregator.fetchRatedSamples(QString("BUTTONS ")));
        QVERIFY(buttons.has_value());
        QCOMPARE(names(*buttons), (QStringList{"Design 1", "Design 5"}));
        // No category normalises to the catch-all one.
        const Rated layout = result(a.aggregator.fetchRatedSamples(QString("Layout")));
        QVERIFY(layout.has_value());
        QCOMPARE(names(*layout), QStringList{"Design 3"});
    }

    // MARK: Library counts

    void libraryCountsRatedDesignsThroughTheAggregator()
    {
        Fixture f;
        PortfolioService portfolio(*f.client);
        LibraryService library(*f.client, portfolio);
        library.setFetchRatedCategoryCounts(RatingsAggregator::libraryRatedCounts(*f.client));
        f.fake.on("GET", ratingsPath, ScriptedResponse::json(QJsonArray{rating(1, "Cards"), rating(-1, "Cards"), rating(2, "Forms")}));
        f.fake.on("GET", "/rest/v1/portfolio_projects", ScriptedResponse::json(QJsonArray{}));
        f.fake.on("GET", portfolioPath, ScriptedResponse::json(QJsonArray{}));

        await(library.refreshCounts({}, {}));
        QVERIFY(!library.hasCountsError());
        QCOMPARE(library.countsForCategory("Cards"), CategoryCounts{.rated = 2});
        QCOMPARE(library.countsForCategory("Forms"), CategoryCounts{.rated = 1});
        QCOMPARE(f.tableRequests("design_ratings").first().queryItems(), pageItems(categoryColumns, "id.asc"));

        // A failed read counts nothing as rated, and is no error of the library's.
        f.fake.on("GET", ratingsPath, ScriptedResponse::error(500, "XX000", "Ratings offline"));
        await(library.refreshCounts({}, {}));
        QVERIFY(!library.hasCountsError());
        QCOMPARE(library.totalCounts(), CategoryCounts{});
    }
};

QTEST_GUILESS_MAIN(TestRatingsAggregator)
#include "tst_ratingsaggregator.moc"
