// The annotations page's model against a fake backend: the one read and its wire form,
// grouping, search, the headline and the 500-note line, pin numbers, opening a design,
// copying its prompt and the account it shows.
#include "Analytics.h"
#include "AnnotationCardFields.h"
#include "AnnotationsPageModel.h"
#include "NotificationCenter.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingPasteboard.h"
#include "ReferenceFixture.h"
#include "ViewInWindow.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace ReferenceTest;

namespace {

const QString annotationsPath = QStringLiteral("/rest/v1/vorla_design_annotations");

QString at(int minute)
{
    return QStringLiteral("2025-12-31T10:%1:00Z").arg(minute, 2, 10, QLatin1Char('0'));
}

QJsonObject design(const QString &name, const QJsonValue &owner, const QString &path = QStringLiteral("u/a.png"),
                   bool archived = false)
{
    QJsonObject o{{"name", name}, {"screenshot_path", path}, {"is_archived", archived}};
    o.insert("profiles", owner.isNull() ? QJsonValue() : QJsonObject{{"username", owner}});
    return o;
}

// Note `n` on design `d` at `minute`, pinned unless `pinned` is false.
QJsonObject note(int n, int d, int minute, const QJsonValue &sample, bool pinned = true)
{
    QJsonObject o{{"id", uuid(n)}, {"body", QStringLiteral("Note %1").arg(n)}, {"created_at", at(minute)},
                  {"sample_id", uuid(d)}, {"samples", sample}};
    if (pinned) {
        o.insert("x", 0.25);
        o.insert("y", 0.5);
    }
    return o;
}

struct Page : Fixture
{
    explicit Page(bool signedIn = true)
        : Fixture(signedIn)
        , analytics(std::make_shared<RecordingAnalyticsClient>())
        , model(AnnotationsPageModel::Services{client.get(), &clock, &notifications, fake.url(), fake.url()})
    {
        Analytics::setClient(analytics);
        model.setUsername(QStringLiteral("ana"));
    }
    ~Page() { Analytics::setClient(nullptr); }

    void answer(const QJsonArray &rows) { fake.on("GET", annotationsPath, ScriptedResponse::json(rows)); }
    void load() { await(model.load()); }
    QStringList names() const
    {
        QStringList out;
        for (const AnnotatedDesign &d : model.filteredDesigns())
            out.append(d.name);
        return out;
    }

    std::shared_ptr<RecordingAnalyticsClient> analytics;
    NotificationCenter notifications;
    RecordingPasteboard pasteboard;
    AnnotationsPageModel model;
};

// Three notes on two designs: design 1 (own, two notes) newest, then design 2 (bo's clip).
QJsonArray twoDesigns()
{
    const QJsonObject own = design("Pricing card", "ana");
    const QJsonObject clip = design("Onboarding", "bo", "motion/u/abc/v3.mp4");
    return {note(1, 11, 30, own), note(2, 12, 20, clip, false), note(3, 11, 10, own)};
}

} // namespace

class TestAnnotationsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void readsTheNewestNotesOnceWithTheirDesigns()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        const QList<RecordedRequest> reads = p.tableRequests("vorla_design_annotations");
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().queryItems(),
                 (Items{{"select", "id,body,x,y,created_at,sample_id,samples(name,screenshot_path,is_archived,profiles(username))"},
                        {"user_id", "eq." + userA},
                        {"order", "created_at.desc"},
                        {"limit", "500"}}));
        QVERIFY(p.model.loaded());
        QVERIFY(!p.model.loadFailed());

        const QList<AnnotatedDesign> &designs = p.model.designs();
        QCOMPARE(designs.size(), 2);
        QCOMPARE(designs[0].id, id(11));
        QCOMPARE(designs[0].notes.size(), 2);
        QCOMPARE(designs[0].notes[0].id, id(1)); // newest first
        QCOMPARE(designs[0].latestAt, QDateTime::fromString(at(30), Qt::ISODate));
        QCOMPARE(designs[0].owner, std::nullopt); // the user's own design
        QCOMPARE(designs[1].owner, std::optional<QString>("bo"));
        QVERIFY(!designs[1].notes[0].hasPin);
        QCOMPARE(p.model.headline(), "3 notes on 2 designs. The strongest signal in your profile.");
    }

    // What makes a design unavailable, and the name it falls back to.
    void availability_data()
    {
        QTest::addColumn<QJsonValue>("sample");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("subtitle");

        QTest::newRow("someone else's") << QJsonValue(design("Card", "bo")) << "Card" << true << "@bo · <age>";
        QTest::newRow("archived") << QJsonValue(design("Card", "bo", "u/a.png", true)) << "Card" << false
                                  << "@bo · No longer available";
        QTest::newRow("no owner") << QJsonValue(design("Card", QJsonValue())) << "Card" << false << "No longer available";
        QTest::newRow("row gone") << QJsonValue() << "Untitled design" << false << "No longer available";
        QJsonObject nameless = design("x", "ana");
        nameless.remove("name");
        QTest::newRow("no name") << QJsonValue(nameless) << "Untitled design" << true << "<age>";
    }
    void availability()
    {
        QFETCH(QJsonValue, sample);
        Page p;
        p.answer({note(1, 11, 0, sample)});
        p.load();
        QFETCH(QString, name);
        QFETCH(bool, available);
        QFETCH(QString, subtitle);
        const AnnotatedDesign &d = p.model.designs().first();
        QCOMPARE(d.name, name);
        QCOMPARE(d.available, available);
        const QString age = RelativeDateFormatter(&p.clock).relative(
            d.latestAt, RelativeDateFormatter::Units::Abbreviated, RelativeDateFormatter::Presentation::Named);
        QCOMPARE(p.model.cards()->subtitle(d), QString(subtitle).replace("<age>", age));
        // Only an available design opens or copies.
        int opened = 0;
        p.notifications.observe("vorlaOpenReferenceEntry", &p.model, [&](const QVariant &) { ++opened; });
        p.model.open(uuid(11));
        p.model.copyPrompt(uuid(11));
        QCOMPARE(opened, available ? 1 : 0);
        QCOMPARE(p.pasteboard.texts().size(), available ? 1 : 0);
    }

    // Search folds case and accents, trims the query, keeps a design whose name matches with all
    // its notes and narrows the others to the notes that match.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("designs");
        QTest::addColumn<int>("notesOfFirst");

        QTest::newRow("empty") << "" << QStringList{"Pricing card", "Onboarding"} << 2;
        QTest::newRow("name, other case, spaces") << "  PRICING\t" << QStringList{"Pricing card"} << 2;
        QTest::newRow("one note's body") << "note 3" << QStringList{"Pricing card"} << 1;
        QTest::newRow("accents folded") << "onbôarding" << QStringList{"Onboarding"} << 1;
        QTest::newRow("nothing") << "  Foo " << QStringList{} << 0;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, designs);
        QFETCH(int, notesOfFirst);
        Page p;
        p.answer(twoDesigns());
        p.load();
        p.model.setQuery(query);
        QCOMPARE(p.names(), designs);
        QCOMPARE(p.model.hasMatches(), !designs.isEmpty());
        if (!designs.isEmpty())
            QCOMPARE(p.model.filteredDesigns().first().notes.size(), notesOfFirst);
        // The headline counts every note whatever the search.
        QCOMPARE(p.model.noteCount(), 3);
    }

    void noMatchQuotesTheQueryAsTyped()
    {
        Page p;
        p.model.setQuery(QStringLiteral("  Foo "));
        QCOMPARE(p.model.noMatchText(), "Nothing you\u2019ve written mentions \u201CFoo\u201D.");
    }

    // Pins are numbered over the notes shown, pinned ones only, so a search renumbers them.
    void pinNumbersFollowTheShownNotes()
    {
        Page p;
        const QJsonObject own = design("Card", "ana");
        p.answer({note(1, 11, 30, own), note(2, 11, 20, own, false), note(3, 11, 10, own)});
        p.load();
        const AnnotatedDesign whole = p.model.designs().first();
        QCOMPARE(AnnotationsPageModel::pinNumbers(whole), (QHash<QUuid, int>{{id(1), 1}, {id(3), 2}}));
        p.model.setQuery(QStringLiteral("note 3"));
        QCOMPARE(AnnotationsPageModel::pinNumbers(p.model.filteredDesigns().first()), (QHash<QUuid, int>{{id(3), 1}}));
        const QVariantList pins = AnnotatedDesignList::pinItems(p.model.filteredDesigns().first());
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.first().toMap().value("number").toInt(), 1);
    }

    // A card reads the design at its index, follows a search that changes the cards and shows
    // nothing past their end, as the page's reused cards are handed indexes.
    void cardFieldsFollowTheirIndexAndTheCards()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        AnnotationCardFields fields;
        QSignalSpy changes(&fields, &AnnotationCardFields::cardChanged);
        fields.setList(p.model.cards());
        fields.setIndex(1);
        const auto sameAsTheList = [&](int row) {
            const QModelIndex card = p.model.cards()->index(row);
            QCOMPARE(fields.designID(), card.data(AnnotatedDesignList::DesignIDRole).toString());
            QCOMPARE(fields.subtitle(), card.data(AnnotatedDesignList::SubtitleRole).toString());
            QCOMPARE(fields.available(), card.data(AnnotatedDesignList::AvailableRole).toBool());
            QCOMPARE(fields.imageURL(), card.data(AnnotatedDesignList::ImageURLRole).toUrl());
            QCOMPARE(fields.notes(), card.data(AnnotatedDesignList::NotesRole).toList());
            QCOMPARE(fields.pins(), card.data(AnnotatedDesignList::PinsRole).toList());
        };
        QCOMPARE(fields.name(), QStringLiteral("Onboarding"));
        sameAsTheList(1);
        fields.setIndex(0);
        QCOMPARE(fields.name(), QStringLiteral("Pricing card"));
        QCOMPARE(fields.notes().size(), 2);
        sameAsTheList(0);

        p.model.setQuery(QStringLiteral("note 3")); // one card left, with one note
        QCOMPARE(fields.name(), QStringLiteral("Pricing card"));
        QCOMPARE(fields.notes().size(), 1);
        sameAsTheList(0);

        fields.setIndex(1); // past the end
        QCOMPARE(fields.designID(), QString());
        QCOMPARE(fields.name(), QString());
        QCOMPARE(fields.available(), false);
        QCOMPARE(fields.imageURL(), QUrl());
        QVERIFY(fields.notes().isEmpty());
        QVERIFY(fields.pins().isEmpty());
        QCOMPARE(changes.count(), 5); // the list, two indexes, the search, the last index
    }

    // A card handed another design while out of sight (below the page's edge, or clipped away)
    // takes it `stagger` frames later, so that a row's cards take theirs one a frame; a card in
    // sight, or the first of its row, takes it at once; a change of the cards reads a waiting
    // card at once.
    void cardOutOfSightTakesItsDesignFramesLater_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<int>("stagger");
        QTest::addColumn<int>("framesBefore"); // drawn before it shows the design; -1: at once
        QTest::newRow("in sight") << QPointF(10, 100) << false << 2 << 0;
        QTest::newRow("below the edge") << QPointF(10, 420) << false << 2 << 3;
        QTest::newRow("below the edge, second in its row") << QPointF(10, 420) << false << 1 << 2;
        QTest::newRow("below the edge, first in its row") << QPointF(10, 420) << false << 0 << -1;
        QTest::newRow("clipped away") << QPointF(10, 300) << true << 2 << 3;
    }
    void cardOutOfSightTakesItsDesignFramesLater()
    {
        QFETCH(QPointF, position);
        QFETCH(bool, clipped);
        QFETCH(int, stagger);
        QFETCH(int, framesBefore);
        Page p;
        p.answer(twoDesigns());
        p.load();
        ViewInWindow shown(clipped);
        QVERIFY(shown.show());
        QQuickWindow &window = shown.window;
        QQuickItem card(&shown.view);
        card.setPosition(position);
        card.setSize({200, 150});
        AnnotationCardFields fields;
        fields.setCard(&card);
        fields.setStagger(stagger);
        fields.setList(p.model.cards());
        fields.setIndex(1);
        QCOMPARE(fields.name(), QStringLiteral("Onboarding")); // made with its design

        // Frames counted from the handover; the window may draw one of its own before the card
        // is placed, which the card does not count.
        QSignalSpy frames(&window, &QQuickWindow::afterAnimating);
        fields.setIndex(0);
        if (framesBefore < 0) {
            QCOMPARE(fields.name(), QStringLiteral("Pricing card"));
            return;
        }
        QCOMPARE(fields.name(), QStringLiteral("Onboarding"));
        QVERIFY(fields.isWaiting());
        QCoreApplication::processEvents(); // the view places the card
        while (fields.name() == QLatin1String("Onboarding") && frames.count() <= framesBefore + 1) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&window, &request);
            QCoreApplication::processEvents();
        }
        QCOMPARE(fields.name(), QStringLiteral("Pricing card"));
        QVERIFY2(frames.count() == framesBefore || frames.count() == framesBefore + 1,
                 qPrintable(QStringLiteral("taken after %1 frames").arg(frames.count())));
        QVERIFY(!fields.isWaiting());

        // Handed another design again, and the cards change while it waits.
        fields.setIndex(1);
        QCoreApplication::processEvents();
        p.model.setQuery(QStringLiteral("note 3")); // one card left: none at index 1
        QCOMPARE(fields.name(), QString());
        QVERIFY(!fields.isWaiting());
    }

    void headline_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("designs");
        QTest::addColumn<QString>("headline");
        QTest::newRow("none") << 0 << 0 << "";
        QTest::newRow("one") << 1 << 1 << "1 note on 1 design. The strongest signal in your profile.";
        QTest::newRow("several") << 3 << 2 << "3 notes on 2 designs. The strongest signal in your profile.";
        QTest::newRow("thousands") << 1500 << 200 << "1,500 notes on 200 designs. The strongest signal in your profile.";
    }
    void headline()
    {
        QFETCH(int, notes);
        QFETCH(int, designs);
        QFETCH(QString, headline);
        QCOMPARE(AnnotationsPageModel::headline(notes, designs), headline);
    }

    void limitLineOnlyAtTheCap_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("500") << 500 << true;
        QTest::newRow("499") << 499 << false;
    }
    void limitLineOnlyAtTheCap()
    {
        QFETCH(int, rows);
        Page p;
        QJsonArray answer;
        for (int n = 0; n < rows; ++n)
            answer.append(note(1000 + n, 100 + n % 200, n % 60, design("D", "bo")));
        p.answer(answer);
        p.load();
        QFETCH(bool, shown);
        QCOMPARE(p.model.showsLimitLine(), shown);
        QCOMPARE(p.model.limitLine(), "Showing your latest 500 notes.");
    }

    // A failed read keeps what was shown; a row without a required field fails the whole read.
    void failuresKeepTheList()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        p.fake.on("GET", annotationsPath, ScriptedResponse::error(500, "XX000", "down"));
        p.load();
        QVERIFY(p.model.loadFailed());
        QCOMPARE(p.model.designs().size(), 2);
        QJsonObject broken = note(9, 11, 0, design("Card", "ana"));
        broken.remove("created_at");
        p.answer({broken});
        p.load();
        QVERIFY(p.model.loadFailed());
        p.answer(twoDesigns());
        p.load();
        QVERIFY(!p.model.loadFailed());
    }

    void signedOutReadsNothing()
    {
        Page p(false);
        p.load();
        QVERIFY(p.model.loaded());
        QVERIFY(!p.model.hasDesigns());
        QVERIFY(p.fake.requests().isEmpty());
    }

    // Another account's page starts empty: no designs, no query, nothing marked copied.
    void anotherAccountClearsThePage()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        p.model.setQuery(QStringLiteral("pricing"));
        p.model.copyPrompt(uuid(11));
        QVERIFY(p.model.copiedID().has_value());
        p.signInAs(authorB);
        QVERIFY(!p.model.hasDesigns());
        QCOMPARE(p.model.query(), QString());
        QCOMPARE(p.model.copiedID(), std::nullopt);
        QCOMPARE(p.model.cards()->rowCount(), 0);
    }

    void opensAnAvailableDesignOnItsAnnotations()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        QList<ReferenceEntry> opened;
        p.notifications.observe("vorlaOpenReferenceEntry", &p.model,
                                [&](const QVariant &object) { opened.append(object.value<ReferenceEntry>()); });
        p.model.open(uuid(12));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].id, id(12));
        QCOMPARE(opened[0].authorUsername, std::optional<QString>("bo"));
        QCOMPARE(opened[0].motionVersion, std::optional<QString>("v3"));
        QCOMPARE(opened[0].origin, "Annotations");
        QVERIFY(opened[0].opensAnnotations);
    }

    void copyPromptCopiesAndMarksTheCardForTwoSeconds()
    {
        Page p;
        p.answer(twoDesigns());
        p.load();
        p.model.copyPrompt(uuid(12));
        const QString lowerID = uuid(12).toLower();
        QCOMPARE(p.pasteboard.texts().size(), 1);
        QVERIFY(p.pasteboard.texts().first().startsWith(
            "Use Vorla MCP to inspect the reference \u201COnboarding\u201D (sample ID: " + lowerID + "; "
            + p.fake.url().toString() + "/bo/" + lowerID + "). Call get_motion_reference with sample_id " + lowerID));
        QCOMPARE(p.analytics->captures().last().event, "reference_mcp_request_copied");
        QCOMPARE(p.analytics->captures().last().properties.value("sample_id"), lowerID);
        QCOMPARE(p.analytics->captures().last().properties.value("source"), "annotations");
        QCOMPARE(p.model.cards()->index(1).data(AnnotatedDesignList::CopiedRole), true);

        // Copying another design moves the mark; the first copy's timer does not clear it.
        p.clock.advance(1500);
        ManualClock::flush();
        p.model.copyPrompt(uuid(11));
        QCOMPARE(p.model.copiedID(), std::optional<QUuid>(id(11)));
        p.clock.advance(600);
        ManualClock::flush();
        QCOMPARE(p.model.copiedID(), std::optional<QUuid>(id(11)));
        p.clock.advance(1500);
        ManualClock::flush();
        QTRY_COMPARE(p.model.copiedID(), std::nullopt);
    }
};

QTEST_MAIN(TestAnnotationsPage)
#include "tst_annotations_page.moc"
