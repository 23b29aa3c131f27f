#include "FakeBackendSession.h"
#include "VorlaProfileSignals.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using FakeBackendSession::await;

namespace {

const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString userB = QStringLiteral("2B3C4D5E-0000-4000-8000-00000000000B");
const QString profileText = QStringLiteral("You favor calm grids.");
const QDateTime since = QDateTime::fromString(QStringLiteral("2024-05-01T09:30:00.750Z"), Qt::ISODateWithMs);

QString design(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

bool has(const RecordedRequest &r, const QString &key)
{
    return r.query.hasQueryItem(key);
}

// Which of the loader's reads a request is.
QString readOf(const RecordedRequest &r)
{
    const QString table = r.path.section(QLatin1Char('/'), -1);
    if (r.method == QLatin1String("HEAD")) {
        const bool isNew = has(r, "created_at");
        if (table == "design_ratings") {
            if (r.query.queryItemValue("rating") == "gt.0")
                return "positive";
            if (r.query.queryItemValue("rating") == "lt.0")
                return "negative";
            return isNew ? "newSwipes" : "reactions";
        }
        if (table == "vorla_design_annotations")
            return isNew ? "newAnnotations" : "annotations";
        if (table == "mcp_design_feedback")
            return isNew ? "newFeedback" : "feedback";
    }
    if (table == "vorla_vectors")
        return "vector";
    if (table == "vorla_design_annotations")
        return "notes";
    if (table == "saves")
        return "saves";
    if (table == "mcp_design_feedback")
        return "statements";
    if (table == "vorla_profiles")
        return "profile";
    if (table == "samples")
        return r.query.queryItemValue("id").startsWith("in.") ? "evidence" : "design";
    return "unknown";
}

QJsonObject sampleRow(const QString &id, const QJsonValue &name, const QJsonValue &path, const QString &username)
{
    return {{"id", id}, {"name", name}, {"screenshot_path", path}, {"profiles", QJsonObject{{"username", username}}}};
}

QJsonObject point(const QString &text, const QStringList &evidence)
{
    return {{"text", text}, {"evidence", QJsonArray::fromStringList(evidence)}};
}

// A fake backend that answers every read of the loader; tests replace or break single reads.
struct Fixture : FakeBackendSession::Session
{
    explicit Fixture(const QString &user = userA)
        : Session(user)
    {
        const auto count = [](int n) {
            return ScriptedResponse::empty(200).withHeader("Content-Range", "*/" + QByteArray::number(n));
        };
        answers = {
            {"reactions", count(10)},
            {"positive", count(6)},
            {"negative", count(3)},
            {"annotations", count(4)},
            {"newSwipes", count(2)},
            {"newAnnotations", count(1)},
            {"feedback", count(5)},
            {"newFeedback", count(2)},
            {"vector", ScriptedResponse::json(QJsonObject{
                           {"dimensions", QJsonObject{{"minimal_maximal", 0.3}, {"warm_cool", -0.1}}},
                           {"confidence", QJsonObject{{"minimal_maximal", 0.9}, {"warm_cool", 0.4}}},
                           {"total_ratings", 12}})},
            {"notes", ScriptedResponse::json(QJsonArray{QJsonObject{{"body", "Love the grid"}, {"sample_id", design(1).toLower()}}})},
            {"saves", ScriptedResponse::json(QJsonArray{QJsonObject{{"sample_id", design(2)}}})},
            {"statements", ScriptedResponse::json(QJsonArray{QJsonObject{{"statement", "More contrast"}}})},
            {"design", ScriptedResponse::json(QJsonArray{sampleRow(design(1), QJsonValue::Null, "one.png", "ann")})},
            {"profile", ScriptedResponse::json(QJsonArray{QJsonObject{
                            {"profile_text", profileText},
                            {"structured", QJsonObject{
                                               {"headline", "Calm, gridded work"},
                                               {"principles", QJsonArray{point("Generous spacing", {"sample:" + design(3).toLower(), "feedback:7", "note"}),
                                                                         point("Muted colour", {"sample:" + design(3), "sample:" + design(4), "sample:" + design(3)})}},
                                               {"avoid", QJsonArray{point("Heavy shadows", {"sample:" + design(5), "sample:not-a-uuid"})}},
                                               {"change", "Warmer than before"}}}}})},
            {"evidence", ScriptedResponse::json(QJsonArray{
                             sampleRow(design(3), "Three", "three.png", "cy"),
                             sampleRow(design(4), "Four", QJsonValue::Null, "di"),
                             sampleRow(design(5), QJsonValue::Null, "motion/u/five.mp4", "ed")})},
        };
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            return answers.value(readOf(r), ScriptedResponse::error(404, "PGRST", "no route"));
        });
    }

    VorlaProfileSignals load(std::optional<QString> text = profileText, std::optional<QDateTime> from = since)
    {
        return await(VorlaProfileSignals::load(client.get(), text, from));
    }

    QStringList reads() const
    {
        QStringList names;
        for (const RecordedRequest &r : fake.requests())
            names << readOf(r);
        names.sort();
        return names;
    }

    RecordedRequest request(const QString &read) const
    {
        for (const RecordedRequest &r : fake.requests()) {
            if (readOf(r) == read)
                return r;
        }
        return {};
    }

    QHash<QString, ScriptedResponse> answers;
};

QStringList allReads()
{
    QStringList names{"reactions", "positive", "negative", "annotations", "newSwipes", "newAnnotations", "feedback",
                      "newFeedback", "vector", "notes", "saves", "statements", "profile", "design", "evidence"};
    names.sort();
    return names;
}

QStringList evidenceNames(const VorlaProfilePoint &p)
{
    QStringList names;
    for (const VorlaEvidence &e : p.evidence)
        names << e.name;
    return names;
}

} // namespace

class TestProfileSignals : public QObject
{
    Q_OBJECT

private slots:
    void requestsOnTheWire_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("prefer");
        const QString u = "user_id=eq." + userA;
        const QString after = "created_at=gt.2024-05-01T09:30:00Z";
        const QString general = "scope=eq.general&use_for_profile=eq.true";
        const QByteArray exact = "count=exact";
        QTest::newRow("reactions") << "reactions" << "HEAD" << "select=id&" + u << exact;
        QTest::newRow("positive") << "positive" << "HEAD" << "select=id&" + u + "&rating=gt.0" << exact;
        QTest::newRow("negative") << "negative" << "HEAD" << "select=id&" + u + "&rating=lt.0" << exact;
        QTest::newRow("annotations") << "annotations" << "HEAD" << "select=id&" + u << exact;
        QTest::newRow("new swipes") << "newSwipes" << "HEAD" << "select=id&" + u + "&" + after << exact;
        QTest::newRow("new annotations") << "newAnnotations" << "HEAD" << "select=id&" + u + "&" + after << exact;
        QTest::newRow("feedback") << "feedback" << "HEAD" << "select=id&" + u + "&" + general << exact;
        QTest::newRow("new feedback") << "newFeedback" << "HEAD" << "select=id&" + u + "&" + general + "&" + after << exact;
        QTest::newRow("vector") << "vector" << "GET" << "select=dimensions,confidence,total_ratings&" + u << QByteArray();
        QTest::newRow("notes") << "notes" << "GET" << "select=body,sample_id&" + u + "&order=created_at.desc&limit=1"
                               << QByteArray();
        QTest::newRow("saves") << "saves" << "GET" << "select=sample_id&" + u + "&order=created_at.desc&limit=1"
                               << QByteArray();
        QTest::newRow("statements") << "statements" << "GET"
                                    << "select=statement&" + u + "&" + general + "&order=created_at.desc&limit=1"
                                    << QByteArray();
        QTest::newRow("profile") << "profile" << "GET" << "select=profile_text,structured&" + u + "&limit=1" << QByteArray();
        QTest::newRow("design") << "design" << "GET" << "select=id,name,screenshot_path,profiles(username)&id=eq."
                                    + design(1) + "&limit=1" << QByteArray();
        QTest::newRow("evidence") << "evidence" << "GET" << "select=id,name,screenshot_path,profiles(username)&id=in.("
                                      + design(3) + "," + design(4) + "," + design(5) + ")" << QByteArray();
    }
    void requestsOnTheWire()
    {
        QFETCH(QString, read);
        QFETCH(QString, method);
        QFETCH(QString, query);
        QFETCH(QByteArray, prefer);
        Fixture f;
        f.load();
        QCOMPARE(f.reads(), allReads());
        const RecordedRequest r = f.request(read);
        QCOMPARE(r.method, method);
        QCOMPARE(r.queryItems(), QUrlQuery(query).queryItems(QUrl::FullyDecoded));
        QCOMPARE(r.header("Prefer"), prefer);
        QCOMPARE(r.header("Accept") == "application/vnd.pgrst.object+json", read == "vector");
    }

    void fillsEveryField()
    {
        Fixture f;
        const VorlaProfileSignals s = f.load();
        QVERIFY(s.loaded);
        QCOMPARE(s.reactions, 10);
        QCOMPARE(s.positive, 6);
        QCOMPARE(s.negative, 3);
        QCOMPARE(s.annotations, 4);
        QCOMPARE(s.newSwipes, 2);
        QCOMPARE(s.newAnnotations, 1);
        QCOMPARE(s.feedback, std::optional<int>(5));
        QCOMPARE(s.newFeedback, 2);
        QCOMPARE(s.latestFeedback, std::optional<QString>("More contrast"));
        QCOMPARE(s.latestNote, std::optional<QString>("Love the grid"));
        // The newest annotation's design wins over the newest save; a nameless design reads
        // "Saved design".
        QCOMPARE(s.annotateTarget,
                 std::optional<VorlaEvidence>(VorlaEvidence{QUuid(design(1)), "Saved design", QString("one.png"), QString("ann")}));
        QCOMPARE(s.learnedFrom, 12);
        QCOMPARE(s.spectrum, VorlaSpectrum({{"minimal_maximal", 0.3}, {"warm_cool", -0.1}},
                                           {{"minimal_maximal", 0.9}, {"warm_cool", 0.4}}));
        QCOMPARE(s.spectrum.swipesNeeded, 5);

        QCOMPARE(s.headline, std::optional<QString>("Calm, gridded work"));
        QCOMPARE(s.change, std::optional<QString>("Warmer than before"));
        QVERIFY(s.points);
        const QList<VorlaProfilePoint> &points = *s.points;
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.at(0).text, "Generous spacing");
        QCOMPARE(points.at(0).avoid, false);
        QCOMPARE(points.at(0).fromFeedback, true);
        QCOMPARE(evidenceNames(points.at(0)), QStringList{"Three"});
        // Cited twice, listed twice; a design without an image is left out.
        QCOMPARE(evidenceNames(points.at(1)), QStringList({"Three", "Three"}));
        QCOMPARE(points.at(1).fromFeedback, false);
        QCOMPARE(points.at(2).avoid, true);
        QCOMPARE(evidenceNames(points.at(2)), QStringList{"Saved design"});
        const ReferenceEntry entry = points.at(2).evidence.first().referenceEntry("profile");
        QCOMPARE(entry.motionVersion, std::optional<QString>("five"));
        QCOMPARE(entry.authorUsername, std::optional<QString>("ed"));
        QCOMPARE(entry.origin, "profile");
        QVERIFY(!entry.opensAnnotations && !entry.authorDisplayName && !entry.motionDurationMs);
    }

    void eachReadFallsBackOnItsOwn_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("undecodable");
        for (const QString &read : allReads()) {
            QTest::addRow("%s fails", qPrintable(read)) << read << false;
            if (read != "design" && read != "evidence" && !read.startsWith("new") && read != "reactions")
                QTest::addRow("%s undecodable", qPrintable(read)) << read << true;
        }
    }
    void eachReadFallsBackOnItsOwn()
    {
        QFETCH(QString, read);
        QFETCH(bool, undecodable);
        Fixture f;
        const VorlaProfileSignals full = f.load();
        Fixture g;
        if (undecodable) {
            // A count reply without its count; a row missing a required key; a wrong type.
            const QHash<QString, ScriptedResponse> broken{
                {"vector", ScriptedResponse::json(QJsonObject{{"dimensions", QJsonObject{{"minimal_maximal", "high"}}}})},
                {"notes", ScriptedResponse::json(QJsonArray{QJsonObject{{"body", "x"}}})},
                {"saves", ScriptedResponse::json(QJsonArray{QJsonObject{{"sample_id", "nope"}}})},
                {"statements", ScriptedResponse::json(QJsonObject{{"statement", "not a list"}})},
                {"profile", ScriptedResponse::json(QJsonArray{QJsonObject{{"profile_text", profileText},
                                                                          {"structured", QJsonObject{{"headline", "x"}}}}})},
            };
            g.answers.insert(read, broken.value(read, ScriptedResponse::empty(200)));
        } else {
            g.answers.insert(read, ScriptedResponse::error(503, "", "unavailable"));
        }
        const VorlaProfileSignals s = g.load();
        QVERIFY(s.loaded);

        VorlaProfileSignals expected = full;
        const QHash<QString, int *> counts{{"reactions", &expected.reactions}, {"positive", &expected.positive},
                                           {"negative", &expected.negative}, {"annotations", &expected.annotations},
                                           {"newSwipes", &expected.newSwipes}, {"newAnnotations", &expected.newAnnotations},
                                           {"newFeedback", &expected.newFeedback}};
        if (counts.contains(read))
            *counts.value(read) = 0;
        if (read == "feedback")
            expected.feedback = 0;
        if (read == "statements") {
            expected.feedback = std::nullopt;
            expected.latestFeedback = std::nullopt;
        }
        if (read == "vector") {
            expected.spectrum = VorlaSpectrum();
            expected.learnedFrom = 0;
        }
        if (read == "notes") {
            // The target falls back on the newest save, whose lookup is answered with design 1.
            expected.latestNote = std::nullopt;
            QCOMPARE(g.request("design").query.queryItemValue("id"), "eq." + design(2));
        }
        if (read == "design")
            expected.annotateTarget = std::nullopt;
        if (read == "profile") {
            expected.headline = std::nullopt;
            expected.points = std::nullopt;
            expected.change = std::nullopt;
        }
        if (read == "evidence") {
            for (VorlaProfilePoint &p : *expected.points)
                p.evidence.clear();
        }
        QCOMPARE(s.reactions, expected.reactions);
        QCOMPARE(s.positive, expected.positive);
        QCOMPARE(s.negative, expected.negative);
        QCOMPARE(s.annotations, expected.annotations);
        QCOMPARE(s.newSwipes, expected.newSwipes);
        QCOMPARE(s.newAnnotations, expected.newAnnotations);
        QCOMPARE(s.newFeedback, expected.newFeedback);
        QCOMPARE(s.feedback, expected.feedback);
        QCOMPARE(s.latestFeedback, expected.latestFeedback);
        QCOMPARE(s.latestNote, expected.latestNote);
        QCOMPARE(s.annotateTarget, expected.annotateTarget);
        QCOMPARE(s.spectrum, expected.spectrum);
        QCOMPARE(s.learnedFrom, expected.learnedFrom);
        QCOMPARE(s.headline, expected.headline);
        QCOMPARE(s.points, expected.points);
        QCOMPARE(s.change, expected.change);
    }

    void readsDoNotWaitForEachOther()
    {
        // The first read awaited is held: every other read still goes out.
        Fixture f;
        f.fake.setHandler([&f](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (readOf(r) == "reactions")
                return std::nullopt;
            return f.answers.value(readOf(r));
        });
        auto task = VorlaProfileSignals::load(f.client.get(), profileText, std::nullopt);
        QVERIFY(f.fake.waitForRequests(10));
        QCOMPARE(f.fake.heldCount(), 1);
        QVERIFY(!task.isReady());
        f.fake.answerHeld(f.answers.value("reactions"));
        const VorlaProfileSignals s = await(std::move(task));
        QCOMPARE(s.reactions, 10);
        QCOMPARE(f.fake.requests().size(), 12);
    }

    void nobodySignedInReadsNothing()
    {
        Fixture f{QString()};
        const VorlaProfileSignals s = f.load();
        QVERIFY(!s.loaded);
        QVERIFY(f.fake.requests().isEmpty());
        QCOMPARE(s.spectrum, VorlaSpectrum());
        QCOMPARE(s.feedback, std::nullopt);
    }

    void withoutSinceOrProfileTextThoseReadsAreSkipped()
    {
        Fixture f;
        const VorlaProfileSignals s = f.load(std::nullopt, std::nullopt);
        QVERIFY(s.loaded);
        QStringList expected = allReads();
        for (const QString skipped : {"newSwipes", "newAnnotations", "newFeedback", "profile", "evidence"})
            expected.removeOne(skipped);
        QCOMPARE(f.reads(), expected);
        QCOMPARE(s.newSwipes + s.newAnnotations + s.newFeedback, 0);
        QVERIFY(!s.headline && !s.points && !s.change);
    }

    void structuredProfileOnlyForTheSameText()
    {
        Fixture f;
        const VorlaProfileSignals s = f.load(profileText + " ");
        QVERIFY(s.loaded);
        QVERIFY(!s.headline && !s.points && !s.change);
        QVERIFY(!f.reads().contains("evidence"));
    }

    void noVectorRowLeavesEmptySpectrum()
    {
        Fixture f;
        f.answers.insert("vector", ScriptedResponse::json(QJsonArray{}));
        const VorlaProfileSignals s = f.load();
        QCOMPARE(s.spectrum, VorlaSpectrum());
        QCOMPARE(s.learnedFrom, 0);
    }

    void atMostSixtyCitedDesignsAreFetched()
    {
        Fixture f;
        QStringList cited;
        for (int i = 0; i < 70; ++i)
            cited << "sample:" + design(100 + i) << "sample:" + design(100 + i).toLower();
        f.answers.insert("profile", ScriptedResponse::json(QJsonArray{QJsonObject{
                                        {"profile_text", profileText},
                                        {"structured", QJsonObject{{"headline", "H"},
                                                                   {"principles", QJsonArray{point("All", cited)}},
                                                                   {"avoid", QJsonArray{}}}}}}));
        const VorlaProfileSignals s = f.load();
        const QString in = f.request("evidence").query.queryItemValue("id", QUrl::FullyDecoded);
        QCOMPARE(in.count(','), 59);
        QVERIFY(in.startsWith("in.(" + design(100) + ","));
        QVERIFY(s.points && s.points->size() == 1 && !s.change);
    }

    void snapshotOfAnAccountThatChangedIsDropped()
    {
        Fixture f;
        f.answers.remove("vector");
        f.fake.setHandler([&f](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (readOf(r) == "vector")
                return std::nullopt; // held until the account has changed
            return f.answers.value(readOf(r), ScriptedResponse::error(404, "PGRST", "no route"));
        });
        auto task = VorlaProfileSignals::load(f.client.get(), profileText, since);
        QTRY_COMPARE(f.fake.heldCount(), 1);
        f.signInAs(userB);
        f.fake.answerHeld(ScriptedResponse::json(QJsonObject{{"total_ratings", 3}}));
        const VorlaProfileSignals s = await(std::move(task));
        QVERIFY(!s.loaded);
        QCOMPARE(s.reactions, 0);
        QCOMPARE(s.learnedFrom, 0);
    }

    void referenceEntryOfAnImage()
    {
        const VorlaEvidence plain{QUuid(design(9)), "Nine", QString("u/nine.png"), std::nullopt};
        const ReferenceEntry entry = plain.referenceEntry("insights");
        QCOMPARE(entry.id, QUuid(design(9)));
        QCOMPARE(entry.name, "Nine");
        QCOMPARE(entry.screenshotPath, std::optional<QString>("u/nine.png"));
        QCOMPARE(entry.motionVersion, std::nullopt);
        const VorlaEvidence noDot{QUuid(design(9)), "Nine", QString("motion/u/v2"), std::nullopt};
        QCOMPARE(noDot.referenceEntry("x").motionVersion, std::optional<QString>("v2"));
    }

    void pointsAndEvidenceHashByValue()
    {
        const VorlaEvidence a{QUuid(design(1)), "A", QString("a.png"), std::nullopt};
        VorlaEvidence b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.ownerUsername = QString();
        QVERIFY(a != b);
        const QSet<VorlaProfilePoint> set{{"x", false, {a}, false}, {"x", false, {a}, false}, {"x", true, {a}, false}};
        QCOMPARE(set.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProfileSignals)
#include "tst_profilesignals.moc"
