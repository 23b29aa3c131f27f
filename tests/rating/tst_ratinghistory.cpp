#include "RatingHistoryModel.h"
#include "RatingService.h"
#include "RatingTestFixture.h"

#include <QLocale>
#include <QSignalSpy>

using namespace RatingTest;

namespace {

const QString savesPath = QStringLiteral("/rest/v1/saves");

QJsonObject ratingRow(int n, int rating, const QString &name, const QString &category,
                      const QString &ratedAt = QStringLiteral("2026-03-05T10:00:00Z"))
{
    return {{"id", uuid(n)},
            {"rating", rating},
            {"rated_at", ratedAt},
            {"sample",
             QJsonObject{{"id", uuid(1000 + n)}, {"name", name}, {"category_name", category},
                         {"screenshot_path", QJsonValue::Null}, {"color_hexes", QJsonValue::Null}}}};
}

const QJsonArray fourRatings{
    ratingRow(1, 1, "Café landing", "Marketing"),
    ratingRow(2, 2, "Pricing table", "Tables"),
    ratingRow(3, -1, "Settings panel", "Forms"),
    ratingRow(4, 1, "Checkout", "Commerce"),
};

QJsonArray savedRows(std::initializer_list<int> designs)
{
    QJsonArray out;
    for (int n : designs)
        out.append(QJsonObject{{"sample_id", uuid(1000 + n)}});
    return out;
}

QString id(int n)
{
    return uuid(n).toLower();
}

struct History
{
    explicit History(bool signedIn = true)
        : f(signedIn)
        , ratings(*f.client)
        , model(new RatingHistoryModel({f.client.get(), &f.notifications, &ratings}))
    {
        model->setOnRemoved([this](QUuid removed) { removedByHandler.append(removed); });
    }
    ~History() { delete model; }

    void serve(const QJsonArray &ratingRows, const QJsonArray &saved)
    {
        servePages(f.fake, {{ratingsPath, ratingRows}, {savesPath, saved}});
    }
    void load() { await(model->loadNow()); }

    QStringList names() const
    {
        QStringList out;
        for (const RatedSample &s : model->visibleSamples())
            out.append(s.name);
        return out;
    }
    QVariant role(int row, RatingHistoryModel::Role r) const { return model->data(model->index(row), r); }

    Fixture f;
    RatingService ratings;
    QPointer<RatingHistoryModel> model;
    QList<QUuid> removedByHandler;
};

} // namespace

class TestRatingHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void searchAndFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("countLabel");
        QTest::newRow("all") << 0 << "" << QStringList{"Café landing", "Pricing table", "Settings panel", "Checkout"}
                             << "4 designs";
        QTest::newRow("loved") << 1 << "" << QStringList{"Café landing", "Checkout"} << "2 designs";
        QTest::newRow("OK is rating 2") << 2 << "" << QStringList{"Pricing table"} << "1 design";
        QTest::newRow("not for me") << -1 << "" << QStringList{"Settings panel"} << "1 design";
        QTest::newRow("spaces only show all") << 1 << "   " << QStringList{"Café landing", "Checkout"} << "2 designs";
        QTest::newRow("a trailing space matters") << 0 << "table " << QStringList{} << "0 designs";
        QTest::newRow("trailing space inside the name") << 0 << "pricing " << QStringList{"Pricing table"}
                                                        << "1 design";
        QTest::newRow("category only") << 0 << "FORMS" << QStringList{"Settings panel"} << "1 design";
        QTest::newRow("accents fold") << 0 << "cafe" << QStringList{"Café landing"} << "1 design";
        QTest::newRow("accents in the query fold") << 0 << "CAFÉ" << QStringList{"Café landing"} << "1 design";
        QTest::newRow("search and filter combine") << -1 << "checkout" << QStringList{} << "0 designs";
        QTest::newRow("both accept") << 1 << "C" << QStringList{"Café landing", "Checkout"} << "2 designs";
    }
    void searchAndFilter()
    {
        QFETCH(int, filter);
        QFETCH(QString, query);
        History h;
        h.serve(fourRatings, savedRows({}));
        h.load();
        h.model->setFilter(filter);
        h.model->setQuery(query);
        QTEST(h.names(), "names");
        QTEST(h.model->countLabel(), "countLabel");
        QCOMPARE(h.model->rowCount(), h.names().size());
        QCOMPARE(h.model->listState(), h.names().isEmpty() ? RatingHistoryModel::ListState::NoResults
                                                           : RatingHistoryModel::ListState::Rows);
    }

    void rowsShowBadgeDateAndSaves()
    {
        History h;
        h.serve(fourRatings, savedRows({4}));
        h.load();
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::Rows);
        const QList<std::tuple<QString, QString, bool>> expected{{"Loved", "heart.fill", false},
                                                                 {"It’s OK", "minus.circle.fill", false},
                                                                 {"Not for me", "hand.thumbsdown.fill", false},
                                                                 {"Loved", "heart.fill", true}};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(h.role(row, RatingHistoryModel::BadgeTitleRole).toString(), std::get<0>(expected[row]));
            QCOMPARE(h.role(row, RatingHistoryModel::BadgeSymbolRole).toString(), std::get<1>(expected[row]));
            QCOMPARE(h.role(row, RatingHistoryModel::SavedRole).toBool(), std::get<2>(expected[row]));
        }
        QCOMPARE(h.role(0, RatingHistoryModel::DateTextRole).toString(), QStringLiteral("Mar 5"));
        QCOMPARE(RatingHistoryModel::badge(7).first, QStringLiteral("It’s OK"));
    }

    void emptyHistory()
    {
        History h;
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::Loading);
        h.serve({}, savedRows({}));
        h.load();
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::NoRatings);
        QCOMPARE(h.model->countLabel(), QStringLiteral("0 designs"));
        h.model->setFilter(1);
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::NoRatings);
        // with ratings but none loved: no results, the query empty
        History loved;
        loved.serve(QJsonArray{ratingRow(2, 2, "Pricing table", "Tables")}, savedRows({}));
        loved.load();
        loved.model->setFilter(1);
        QCOMPARE(loved.model->listState(), RatingHistoryModel::ListState::NoResults);
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("ratingsFail");
        QTest::addColumn<int>("samplesKept");
        QTest::newRow("rated designs fail") << true << true << 0;
        QTest::newRow("saved ids fail") << true << false << 4;
        QTest::newRow("signed out: the saved ids cannot be read") << false << false << 0;
    }
    void loadFailures()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, ratingsFail);
        QFETCH(int, samplesKept);
        History h(signedIn);
        h.f.fake.setHandler([ratingsFail](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path == ratingsPath && !ratingsFail)
                return ScriptedResponse::json(r.query.queryItemValue("offset") == "0" ? fourRatings : QJsonArray{});
            return ScriptedResponse::error(500, "XX000", "secret detail");
        });
        QSignalSpy state(h.model, &RatingHistoryModel::listStateChanged);
        h.load();
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::Failed);
        QCOMPARE(h.model->loadError(), QStringLiteral("Couldn’t load your rating history. Please try again."));
        QCOMPARE(h.model->samples().size(), samplesKept);
        QVERIFY(!h.model->loading());

        if (!signedIn)
            return;
        // "Try again" reads both again
        h.serve(fourRatings, savedRows({1}));
        const int before = int(h.f.fake.requests().size());
        h.load();
        QCOMPARE(h.model->listState(), RatingHistoryModel::ListState::Rows);
        QCOMPARE(h.model->loadError(), QString());
        QCOMPARE(h.model->bookmarks(), (QSet<QUuid>{QUuid(uuid(1001))}));
        QVERIFY(h.f.fake.requestsTo("GET", ratingsPath).size() >= 1);
        QCOMPARE(h.f.fake.requests().size() - before, 2);
    }

    void bookmark()
    {
        History h;
        h.serve(fourRatings, savedRows({4}));
        h.load();
        h.f.holdRequestsTo(savesPath);
        h.model->bookmark(id(1));
        h.model->bookmark(id(1));
        QVERIFY(h.role(0, RatingHistoryModel::BusyRole).toBool());
        QTRY_COMPARE(h.f.fake.heldCount(), 1);
        h.f.fake.answerHeld(ScriptedResponse::empty(201));
        QTRY_COMPARE(h.f.fake.heldCount(), 1); // the saved ids read after the insert
        h.f.fake.answerHeld(ScriptedResponse::json(savedRows({1, 4})));
        QTRY_VERIFY(!h.role(0, RatingHistoryModel::BusyRole).toBool());
        QVERIFY(h.role(0, RatingHistoryModel::SavedRole).toBool());
        const QList<RecordedRequest> inserts = h.f.fake.requestsTo("POST", savesPath);
        QCOMPARE(inserts.size(), 1);
        VORLA_COMPARE_JSON(QJsonDocument::fromJson(inserts[0].body).object(),
                           (QJsonObject{{"user_id", userA}, {"sample_id", uuid(1001)}}));

        h.model->bookmark(id(4)); // already saved
        QVERIFY(!h.role(3, RatingHistoryModel::BusyRole).toBool());
        QCOMPARE(h.f.fake.requestsTo("POST", savesPath).size(), 1);

        h.f.fake.on("POST", savesPath, ScriptedResponse::error(500, "XX000", "secret detail"));
        h.model->bookmark(id(2));
        QTRY_COMPARE(h.model->actionError(), QStringLiteral("Couldn’t bookmark this design. Please try again."));
        QVERIFY(!h.role(1, RatingHistoryModel::BusyRole).toBool());
        QVERIFY(!h.role(1, RatingHistoryModel::SavedRole).toBool());
        h.model->clearActionError();
        QVERIFY(!h.model->hasActionError());
    }

    void remove()
    {
        History h;
        h.serve(fourRatings, savedRows({1}));
        h.load();
        QSignalSpy removed(h.model, &RatingHistoryModel::ratingRemoved);
        h.f.fake.on("DELETE", ratingsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(1)}}}));
        h.model->remove(id(1));
        h.model->remove(id(1)); // busy: no second request
        QTRY_COMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<QUuid>(), QUuid(uuid(1)));
        QCOMPARE(h.removedByHandler, QList<QUuid>{QUuid(uuid(1))});
        QCOMPARE(h.f.postCount("didSubmitRating"), 1);
        QCOMPARE(h.f.fake.requestsTo("DELETE", ratingsPath).size(), 1);
        QCOMPARE(h.names(), (QStringList{"Pricing table", "Settings panel", "Checkout"}));
        QCOMPARE(h.model->countLabel(), QStringLiteral("3 designs"));
        QVERIFY(h.model->busy().isEmpty());
        QVERIFY(h.model->bookmarks().contains(QUuid(uuid(1001)))); // saves stay

        // the rows after the removed one still answer for their own designs
        h.model->setFilter(1);
        QCOMPARE(h.names(), QStringList{"Checkout"});
        h.f.fake.on("DELETE", ratingsPath, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(4)}}}));
        h.model->remove(id(4));
        QTRY_COMPARE(h.model->listState(), RatingHistoryModel::ListState::NoResults);

        h.f.fake.on("DELETE", ratingsPath, ScriptedResponse::error(500, "XX000", "secret detail"));
        h.model->remove(id(2));
        QTRY_COMPARE(h.model->actionError(), QStringLiteral("Couldn’t remove this rating. Please try again."));
        QCOMPARE(h.model->samples().size(), 2);
        QVERIFY(h.model->busy().isEmpty());
        QCOMPARE(h.f.postCount("didSubmitRating"), 2);
    }

    void removalOutlivesTheModel()
    {
        History h;
        h.serve(fourRatings, savedRows({}));
        h.load();
        h.f.holdRequestsTo(ratingsPath);
        h.model->remove(id(3));
        QTRY_COMPARE(h.f.fake.heldCount(), 1);
        delete h.model;
        h.f.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(3)}}}));
        QTRY_COMPARE(h.f.postCount("didSubmitRating"), 1);
        QCOMPARE(h.removedByHandler, QList<QUuid>{QUuid(uuid(3))});
    }

    void judgeAndInspect()
    {
        History h;
        h.serve(fourRatings, savedRows({}));
        h.load();
        h.model->inspect(id(2));
        QVERIFY(h.model->hasInspected());
        QCOMPARE(h.model->inspectedName(), QStringLiteral("Pricing table"));
        h.model->closeInspection();
        QVERIFY(!h.model->hasInspected());

        QSignalSpy posts(&h.f.notifications, &NotificationCenter::posted);
        QSignalSpy dismissed(h.model, &RatingHistoryModel::dismissRequested);
        h.model->judge(id(2));
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).at(0).toString(), QStringLiteral("openDesignJudgment"));
        QCOMPARE(posts.at(0).at(1).value<QUuid>(), QUuid(uuid(1002)));
        QCOMPARE(posts.at(0).at(2).toMap(), (QVariantMap{{"source", "rating_history"}}));
    }
};

QTEST_GUILESS_MAIN(TestRatingHistory)
#include "tst_ratinghistory.moc"
