#include "../reference/ReferenceFixture.h"
#include "AlertPresenter.h"
#include "LibraryNotifications.h"
#include "MCPStatusService.h"
#include "NotificationCenter.h"
#include "PlaybackTime.h"
#include "ReferenceAnnotationCardModel.h"
#include "ReferenceCardPlacement.h"
#include "ReferenceImageTiles.h"
#include "ReferenceClipModel.h"
#include "ReferencePinLayerModel.h"
#include "ReferenceStageModel.h"
#include "ReferenceVideoFeed.h"
#include "ReferenceZoomController.h"
#include "UserDefaults.h"
#include "WarningGuard.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QVideoSink>

#include <cmath>
#include <memory>

using namespace ReferenceTest;

namespace {

const QString notesPath = QStringLiteral("/rest/v1/vorla_design_annotations");
const QString clipPath = QStringLiteral("motion/abc/v3.mp4");

ReferenceNote note(int n, std::optional<double> x = std::nullopt, std::optional<qint64> at = std::nullopt)
{
    return ReferenceNote{id(n), QStringLiteral("N%1").arg(n), x, x, at, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC)};
}

// The page states a click on the media can meet.
enum class State { Nothing, Placing, Composing, Selected };

void enter(ReferenceStore &store, State state)
{
    store.notes()->setNotes({note(1, 0.2, 1000)});
    switch (state) {
    case State::Nothing:
        break;
    case State::Placing:
        store.startPlacingPin();
        break;
    case State::Composing:
        store.noteFocus()->setComposer(ReferenceStore::NoteComposer{std::nullopt, std::nullopt, std::nullopt, 5000, "Draft"});
        break;
    case State::Selected:
        store.noteFocus()->setSelectedNoteID(id(1));
        break;
    }
}

QList<QVariant> column(const QAbstractItemModel &model, int role)
{
    QList<QVariant> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role));
    return values;
}

// Defaults in a folder of the test's own.
struct Defaults
{
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.ini")};
    bool hintSeen() const { return defaults.boolValue(ReferencePinLayerModel::hintSeenKey); }
};

} // namespace

class TestReferenceMedia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    // MARK: The card beside its point

    void cardOrigin_data()
    {
        QTest::addColumn<QSizeF>("stage");
        QTest::addColumn<QRectF>("media");
        QTest::addColumn<double>("cardHeight");
        QTest::addColumn<QVariant>("anchor");
        QTest::addColumn<QPointF>("origin");
        const QVariant none;
        QTest::newRow("whole design: right of the media, 8 below its top")
            << QSizeF(1200, 800) << QRectF(100, 50, 400, 300) << 220.0 << none << QPointF(518, 58);
        QTest::newRow("pin with room on its right")
            << QSizeF(1200, 800) << QRectF(100, 50, 400, 300) << 220.0 << QVariant(QPointF(0.9, 0.5)) << QPointF(478, 172);
        QTest::newRow("pin near the right edge flips left")
            << QSizeF(800, 600) << QRectF(0, 0, 800, 600) << 220.0 << QVariant(QPointF(0.9, 0.1)) << QPointF(402, 32);
        QTest::newRow("narrow stage: centred, too low below so above, kept inside")
            << QSizeF(500, 400) << QRectF(0, 0, 500, 400) << 220.0 << QVariant(QPointF(0.5, 0.5)) << QPointF(100, 12);
        QTest::newRow("narrow stage: centred under the pin")
            << QSizeF(500, 700) << QRectF(0, 0, 500, 700) << 220.0 << QVariant(QPointF(0.5, 0.2)) << QPointF(100, 158);
        QTest::newRow("whole design, no room on either side: right of the media, kept inside")
            << QSizeF(600, 400) << QRectF(0, 0, 300, 400) << 220.0 << none << QPointF(288, 12);
        QTest::newRow("stage smaller than the card: pinned at the margins")
            << QSizeF(300, 200) << QRectF(0, 0, 300, 200) << 220.0 << QVariant(QPointF(0.5, 0.5)) << QPointF(12, 12);
        QTest::newRow("a measured card height moves it")
            << QSizeF(500, 700) << QRectF(0, 0, 500, 700) << 600.0 << QVariant(QPointF(0.5, 0.9)) << QPointF(100, 12);
    }
    void cardOrigin()
    {
        QFETCH(QSizeF, stage);
        QFETCH(QRectF, media);
        QFETCH(double, cardHeight);
        QFETCH(QVariant, anchor);
        const std::optional<QPointF> point = anchor.isValid() ? std::optional(anchor.toPointF()) : std::nullopt;
        QTEST(ReferenceCardPlacement::cardOrigin(stage, media, cardHeight, point), "origin");
    }

    void cardFollowsTheComposerOrTheSelection()
    {
        ReferenceStore store(entry(7));
        store.notes()->setNotes({note(1, 0.9), note(2)});
        ReferenceCardPlacement placement;
        placement.setStore(&store);
        placement.setStageSize({1200, 800});
        placement.setMediaFrame({100, 50, 400, 300});
        QSignalSpy moved(&placement, &ReferenceCardPlacement::originChanged);

        store.noteFocus()->setSelectedNoteID(id(1)); // pinned at (0.9, 0.9): right of (460, 320)
        QCOMPARE(placement.origin(), QPointF(478, 292));
        store.noteFocus()->setSelectedNoteID(id(2)); // on the whole design: beside the media's corner
        QCOMPARE(placement.origin(), QPointF(518, 58));
        store.noteFocus()->setSelectedNoteID(std::nullopt);
        store.startNote(0.5, 0.5); // the composer's point wins
        QCOMPARE(placement.origin(), QPointF(318, 172));
        placement.setMediaFrame({0, 0, 1200, 800});
        QCOMPARE(placement.origin(), QPointF(618, 372));
        QCOMPARE(moved.count(), 4);
    }

    // MARK: The pin layer

    void clickByState_data()
    {
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("opensOrMoves"); // the composer ends at the click
        QTest::addColumn<bool>("toggles");      // play and pause toggle instead
        QTest::addColumn<bool>("hintSeen");
        QTest::addColumn<QVariant>("selected");
        QTest::newRow("still, nothing active") << false << State::Nothing << true << false << true << QVariant();
        QTest::newRow("still, placing") << false << State::Placing << true << false << true << QVariant();
        QTest::newRow("still, composing: moves the pin, hint untouched")
            << false << State::Composing << true << false << false << QVariant();
        QTest::newRow("still, selected: a new composer") << false << State::Selected << true << false << true << QVariant();
        QTest::newRow("clip, nothing active: plays") << true << State::Nothing << false << true << false << QVariant();
        QTest::newRow("clip, placing") << true << State::Placing << true << false << true << QVariant();
        QTest::newRow("clip, composing") << true << State::Composing << true << false << false << QVariant();
        QTest::newRow("clip, selected: plays, selection stays")
            << true << State::Selected << false << true << false << QVariant(id(1));
    }
    void clickByState()
    {
        QFETCH(bool, isVideo);
        QFETCH(State, state);
        QFETCH(bool, opensOrMoves);
        ReferenceStore store(entry(7, isVideo ? clipPath : QStringLiteral("u/shot.png")));
        enter(store, state);
        store.playback()->setTimeMs(4200);
        Defaults defaults;
        ReferencePinLayerModel layer;
        layer.setDefaults(&defaults.defaults);
        layer.setIsVideo(isVideo);
        layer.setStore(&store);
        layer.setLayerSize({400, 200});
        const bool wasPlaying = store.playback()->isPlaying();

        layer.handleClick({100, 150});

        QCOMPARE(store.noteFocus()->hasComposer(), opensOrMoves || state == State::Composing);
        if (opensOrMoves) {
            QCOMPARE(store.noteFocus()->composer()->x, 0.25);
            QCOMPARE(store.noteFocus()->composer()->y, 0.75);
            QCOMPARE(store.noteFocus()->composer()->text, state == State::Composing ? "Draft" : "");
            QCOMPARE(store.noteFocus()->composer()->timestampMs,
                     state == State::Composing ? std::optional<qint64>(5000)
                     : isVideo                 ? std::optional<qint64>(4200)
                                               : std::nullopt);
            QVERIFY(!store.layout()->isPlacingPin());
            QCOMPARE(store.layout()->tab(), ReferenceStore::Tab::Annotations);
        }
        QTEST(store.playback()->isPlaying() != wasPlaying, "toggles");
        QTEST(defaults.hintSeen(), "hintSeen");
        QFETCH(QVariant, selected);
        QCOMPARE(store.noteFocus()->selectedNoteIDValue(), selected.value<QUuid>());
    }

    void interactiveByState_data()
    {
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("annotationsTab");
        QTest::addColumn<bool>("interactive");
        QTest::newRow("still, discussion tab") << false << State::Nothing << false << false;
        QTest::newRow("still, annotations tab") << false << State::Nothing << true << true;
        QTest::newRow("still, placing") << false << State::Placing << false << true;
        QTest::newRow("clip, annotations tab") << true << State::Nothing << true << false;
        QTest::newRow("clip, selected") << true << State::Selected << true << false;
        QTest::newRow("clip, placing") << true << State::Placing << false << true;
        QTest::newRow("clip, composing") << true << State::Composing << false << true;
    }
    void interactiveByState()
    {
        QFETCH(bool, isVideo);
        QFETCH(State, state);
        QFETCH(bool, annotationsTab);
        ReferenceStore store(entry(7, isVideo ? clipPath : QStringLiteral("u/shot.png")));
        enter(store, state);
        if (state != State::Placing) // placing shows the annotations itself
            store.layout()->setTab(annotationsTab ? ReferenceStore::Tab::Annotations : ReferenceStore::Tab::Discussion);
        ReferencePinLayerModel layer;
        layer.setIsVideo(isVideo);
        layer.setStore(&store);
        QTEST(layer.isInteractive(), "interactive");
    }

    void pinVisibility_data()
    {
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<QVariant>("moment");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("playhead");
        QTest::addColumn<bool>("visible");
        const QVariant at12(qint64(12000));
        QTest::newRow("still, any time") << false << QVariant() << false << 50000.0 << true;
        QTest::newRow("clip, 700 before: hidden") << true << at12 << false << 11300.0 << false;
        QTest::newRow("clip, just after 700 before") << true << at12 << false << 11300.5 << true;
        QTest::newRow("clip, at its moment") << true << at12 << false << 12000.0 << true;
        QTest::newRow("clip, just before 700 after") << true << at12 << false << 12699.9 << true;
        QTest::newRow("clip, 700 after: hidden") << true << at12 << false << 12700.0 << false;
        QTest::newRow("clip, far away but selected") << true << at12 << true << 0.0 << true;
        QTest::newRow("clip, no moment") << true << QVariant() << false << 0.0 << false;
        QTest::newRow("clip, no moment, selected") << true << QVariant() << true << 0.0 << true;
    }
    void pinVisibility()
    {
        QFETCH(bool, isVideo);
        QFETCH(QVariant, moment);
        QFETCH(bool, selected);
        QFETCH(double, playhead);
        const ReferenceNote n = note(1, 0.5, moment.isValid() ? std::optional(moment.toLongLong()) : std::nullopt);
        QTEST(ReferencePinLayerModel::isPinVisible(n, isVideo, selected, playhead), "visible");
    }

    void pinsFollowThePlayheadAndTheStore()
    {
        ReferenceStore store(entry(7, clipPath));
        store.notes()->setNotes({note(1, std::nullopt, 500), note(2, 0.5, 12000), note(3, 0.25, 3000)});
        ReferencePinLayerModel layer;
        layer.setIsVideo(true);
        layer.setStore(&store);
        QCOMPARE(column(layer, ReferencePinLayerModel::LabelRole), QList<QVariant>({"2", "3"}));
        QCOMPARE(column(layer, ReferencePinLayerModel::IsShownRole), QList<QVariant>({false, false}));

        QSignalSpy reset(&layer, &QAbstractItemModel::modelReset);
        store.playback()->setTimeMs(11900);
        QCOMPARE(column(layer, ReferencePinLayerModel::IsShownRole), QList<QVariant>({true, false}));
        store.noteFocus()->setHighlightedNoteID(id(3));
        QCOMPARE(column(layer, ReferencePinLayerModel::IsActiveRole), QList<QVariant>({false, true}));
        QCOMPARE(reset.count(), 0); // rows stay, so a pin being dragged keeps its item

        // Editing a pinned note hides its number and shows the "+" pin at its point.
        store.noteFocus()->setComposer(ReferenceStore::NoteComposer{id(2), 0.5, 0.5, 12000, "N2"});
        QCOMPARE(column(layer, ReferencePinLayerModel::IsShownRole), QList<QVariant>({false, false}));
        QVERIFY(layer.hasDraftPin());
        QCOMPARE(layer.draftPoint(), QPointF(0.5, 0.5));
    }

    void dragsEndClampedToTheMedia_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("past the bottom-left corner") << QPointF(-40, 900) << 0.0 << 1.0;
        QTest::newRow("past the right edge") << QPointF(1000, 50) << 1.0 << 0.25;
        QTest::newRow("inside") << QPointF(100, 150) << 0.25 << 0.75;
    }
    void dragsEndClampedToTheMedia()
    {
        QFETCH(QPointF, end);
        Fixture fixture;
        fixture.fake.on("PATCH", notesPath, ScriptedResponse::empty(204));
        ReferenceStore store(entry(7), fixture.services());
        store.notes()->setNotes({note(1), note(2, 0.5)});
        ReferencePinLayerModel layer;
        layer.setStore(&store);
        layer.setLayerSize({400, 200});

        layer.commitPinDrag(id(2), end);
        QFETCH(double, x);
        QFETCH(double, y);
        QCOMPARE(store.notes()->notes().at(1).x, x); // shown at once
        QCOMPARE(store.notes()->notes().at(1).y, y);
        QTRY_COMPARE(fixture.tableRequests("vorla_design_annotations").size(), 1);
        VORLA_COMPARE_JSON(fixture.tableRequests("vorla_design_annotations").first().json(),
                           QJsonObject({{"body", "N2"}, {"x", x}, {"y", y}}));

        // The "+" pin's drag moves the composer's point the same way.
        store.startNote(std::nullopt, std::nullopt);
        layer.commitDraftDrag(end);
        QCOMPARE(store.noteFocus()->composer()->x, x);
        QCOMPARE(store.noteFocus()->composer()->y, y);
    }

    void pinSelectionAndHover()
    {
        ReferenceStore store(entry(7));
        store.notes()->setNotes({note(1, 0.2), note(2, 0.5)});
        ReferencePinLayerModel layer;
        layer.setStore(&store);
        layer.selectPin(id(2));
        QCOMPARE(store.noteFocus()->selectedNoteID(), id(2));
        layer.setPinHovered(id(1), true);
        layer.setPinHovered(id(2), true); // straight from one pin onto the next
        layer.setPinHovered(id(1), false); // the first pin's leave arrives last
        QCOMPARE(store.noteFocus()->highlightedNoteID(), id(2));
        layer.setPinHovered(id(2), false);
        QVERIFY(!store.noteFocus()->highlightedNoteID());
    }

    // MARK: Stage texts and the tip

    void stageTexts()
    {
        ReferenceStore clip(entry(7, clipPath));
        ReferenceStageModel stage;
        stage.setStore(&clip);
        clip.playback()->setTimeMs(83500);
        QCOMPARE(stage.promptText(), "Click the video to pin a note at 1:23.5");
        QCOMPARE(stage.expandHelp(), "Play it large");

        ReferenceStore still(entry(8));
        stage.setStore(&still);
        QCOMPARE(stage.promptText(), "Click a detail to pin your annotation");
        QCOMPARE(stage.expandHelp(), "See it full size, zoom and scroll");
        still.notes()->setNotes({note(1)});
        QCOMPARE(stage.helpLine(), "Click a detail to add an annotation.");
        still.notes()->setNotes({note(1), note(2, 0.4)});
        QCOMPARE(stage.helpLine(), "Click a detail to add an annotation. Drag pins to move them.");
        QVERIFY(!stage.showsHelpLine());
        still.layout()->setTab(ReferenceStore::Tab::Annotations);
        QVERIFY(stage.showsHelpLine());
    }

    void hintShowsOnceForADesignWithoutNotes()
    {
        Defaults defaults;
        ReferenceStore store(entry(7));
        ReferenceStageModel stage;
        stage.setDefaults(&defaults.defaults);
        stage.setStore(&store);
        QVERIFY(!stage.showsHint()); // the notes have not loaded yet
        store.notes()->setLoaded(true);
        QVERIFY(stage.showsHint());
        store.startNote(std::nullopt, std::nullopt);
        QVERIFY(!stage.showsHint()); // hidden while writing
        store.dismissNote();
        QVERIFY(stage.showsHint());

        // Another page's stage hears the dismissal at once.
        ReferenceStageModel other;
        other.setDefaults(&defaults.defaults);
        other.setStore(&store);
        QSignalSpy changed(&other, &ReferenceStageModel::hintChanged);
        stage.dismissHint();
        QVERIFY(!other.showsHint());
        QCOMPARE(changed.count(), 1);

        // A design that has a note never shows it.
        Defaults fresh;
        ReferenceStore noted(entry(8));
        noted.notes()->setLoaded(true);
        noted.notes()->setNotes({note(1)});
        ReferenceStageModel third;
        third.setDefaults(&fresh.defaults);
        third.setStore(&noted);
        QVERIFY(!third.showsHint());
    }

    // MARK: The annotation card

    void cardTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("step"); // what happens on the page
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("saveLabel");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("savedLine");
        const QString still = "u/shot.png";
        QTest::newRow("still, whole") << still << "whole" << "Add annotation"
                                      << "About the whole image. Click a detail to pin it there." << "Save annotation"
                                      << true << "" << false;
        QTest::newRow("still, pinned, stamped: no prefix")
            << still << "pinned" << "Add annotation" << "Pinned to a detail in this image. Drag the pin to move it."
            << "Save annotation" << true << "" << false;
        QTest::newRow("clip, whole at 5 s") << clipPath << "whole" << "Add annotation"
                                            << "At 0:05.0. Click the video to pin this to a detail." << "Save annotation"
                                            << true << "" << false;
        QTest::newRow("clip, pinned") << clipPath << "pinned" << "Add annotation"
                                      << "At 0:05.0. Pinned to a detail in this frame. Drag the pin to move it."
                                      << "Save annotation" << true << "" << false;
        QTest::newRow("blank text") << still << "blank" << "Add annotation"
                                    << "About the whole image. Click a detail to pin it there." << "Save annotation"
                                    << false << "" << false;
        QTest::newRow("editing") << still << "editing" << "Edit annotation"
                                 << "Pinned to a detail in this image. Drag the pin to move it." << "Save changes" << true
                                 << "" << false;
        QTest::newRow("saving") << still << "saving" << "Add annotation"
                                << "About the whole image. Click a detail to pin it there." << "Saving…" << false << ""
                                << false;
        QTest::newRow("selected clip note") << clipPath << "selected" << "Your annotation" << "" << "Save annotation"
                                            << false << "At 0:12.0" << false;
        QTest::newRow("just saved, its moment shown on a still too")
            << still << "saved" << "Annotation saved" << "" << "Save annotation" << false << "At 0:12.0" << true;
    }
    void cardTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, step);
        Fixture fixture;
        ReferenceStore store(entry(7, path), fixture.services());
        store.notes()->setNotes({note(1, 0.5, 12000)});
        const bool clip = path == clipPath;
        const std::optional<qint64> at = clip ? std::optional<qint64>(5000) : std::nullopt;
        using Composer = ReferenceStore::NoteComposer;
        if (step == "whole")
            store.noteFocus()->setComposer(Composer{std::nullopt, std::nullopt, std::nullopt, at, "Tight"});
        else if (step == "pinned")
            store.noteFocus()->setComposer(Composer{std::nullopt, 0.5, 0.5, clip ? at : std::optional<qint64>(5000), "Tight"});
        else if (step == "blank")
            store.noteFocus()->setComposer(Composer{std::nullopt, std::nullopt, std::nullopt, at, " \n\t "});
        else if (step == "editing")
            store.noteFocus()->setComposer(Composer{id(1), 0.5, 0.5, at, "N1"});
        else if (step == "selected")
            store.noteFocus()->setSelectedNoteID(id(1));
        else if (step == "saved") {
            store.noteFocus()->setSelectedNoteID(id(1));
            store.noteFocus()->setJustSavedNoteID(id(1));
        } else if (step == "saving") {
            store.noteFocus()->setComposer(Composer{std::nullopt, std::nullopt, std::nullopt, at, "Tight"});
            store.startSaveNote(); // held by the backend
        }
        ReferenceAnnotationCardModel card;
        card.setStore(&store);
        QTEST(card.title(), "title");
        QTEST(card.composerHint(), "hint");
        QTEST(card.saveLabel(), "saveLabel");
        QTEST(card.canSave(), "canSave");
        QTEST(card.noteMoment(), "moment");
        QTEST(card.showsSavedLine(), "savedLine");
        QCOMPARE(card.showsSavedCheck(), step == "saved");
        QCOMPARE(card.section(), store.noteFocus()->hasComposer()            ? ReferenceAnnotationCardModel::Section::Composer
                                 : store.noteFocus()->selectedNoteID()       ? ReferenceAnnotationCardModel::Section::Note
                                                                : ReferenceAnnotationCardModel::Section::None);
    }

    void cardFooterByConnection_data()
    {
        QTest::addColumn<MCPStatusService::Status>("status");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QString>("text");
        QTest::newRow("not connected") << MCPStatusService::Status::notConnected() << true << "Private to you ·";
        QTest::newRow("unknown") << MCPStatusService::Status::unknown() << false << "Private · Available through Vorla MCP";
        QTest::newRow("connected") << MCPStatusService::Status::connected({"Claude"}, std::nullopt) << false
                                   << "Private · Available through Vorla MCP";
    }
    void cardFooterByConnection()
    {
        QFETCH(MCPStatusService::Status, status);
        MCPStatusService mcp(MCPStatusService::Environment{});
        mcp.setStatus(status);
        ReferenceAnnotationCardModel card;
        card.setMcp(&mcp);
        QTEST(card.showsConnect(), "connect");
        QTEST(card.footerText(), "text");

        QStringList posted;
        NotificationCenter::defaultCenter()->observe(LibraryNotifications::openAITools, this,
                                                     [&posted](const QVariant &) { posted.append("openAITools"); });
        card.connectMcp();
        QCOMPARE(posted, QStringList{"openAITools"});
        NotificationCenter::defaultCenter()->disconnect(this);
    }

    void deleteAsksFirstAndTakesTheNoteSelectedThen_data()
    {
        QTest::addColumn<int>("answer"); // the alert's button: 0 Cancel, 1 Delete
        QTest::addColumn<bool>("selectionGone");
        QTest::addColumn<int>("deletes");
        QTest::newRow("cancelled") << 0 << false << 0;
        QTest::newRow("confirmed") << 1 << false << 1;
        QTest::newRow("confirmed after the selection went") << 1 << true << 0;
    }
    void deleteAsksFirstAndTakesTheNoteSelectedThen()
    {
        QFETCH(int, answer);
        QFETCH(bool, selectionGone);
        Fixture fixture;
        fixture.fake.on("DELETE", notesPath, ScriptedResponse::empty(204));
        ReferenceStore store(entry(7), fixture.services());
        store.notes()->setNotes({note(1, 0.5)});
        store.noteFocus()->setSelectedNoteID(id(1));
        AlertPresenter alerts;
        ReferenceAnnotationCardModel card;
        card.setStore(&store);
        card.setAlerts(&alerts);

        card.confirmDelete();
        QVERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), "Delete this annotation?");
        QCOMPARE(alerts.message(), "It will be removed from your Vorla profile’s next update.");
        if (selectionGone)
            store.dismissNote();
        alerts.answer(answer);
        QFETCH(int, deletes);
        QTRY_COMPARE(store.notes()->count(), 1 - deletes);
        QTRY_COMPARE(fixture.requestsTo(notesPath).size(), deletes);
    }

    // MARK: Clip geometry

    void stageAspect_data()
    {
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QVariant>("motionAspect");
        QTest::addColumn<double>("aspect");
        QTest::newRow("the clip's own size") << QVariant(QSizeF(1920, 1080)) << QVariant(0.5) << 1920.0 / 1080.0;
        QTest::newRow("zero height: the entry's aspect") << QVariant(QSizeF(1920, 0)) << QVariant(0.5) << 0.5;
        QTest::newRow("size unknown: the entry's aspect") << QVariant() << QVariant(0.5) << 0.5;
        QTest::newRow("neither: a tall portrait") << QVariant() << QVariant() << 0.46153846153846156;
    }
    void stageAspect()
    {
        QFETCH(QVariant, size);
        QFETCH(QVariant, motionAspect);
        const auto s = size.isValid() ? std::optional(size.toSizeF()) : std::nullopt;
        const auto a = motionAspect.isValid() ? std::optional(motionAspect.toDouble()) : std::nullopt;
        QTEST(ReferenceClipModel::stageAspect(s, a), "aspect");
    }

    void clipLength_data()
    {
        QTest::addColumn<double>("durationMs");
        QTest::addColumn<QVariant>("motionDurationMs");
        QTest::addColumn<double>("total");
        QTest::newRow("nothing known") << 0.0 << QVariant() << 1.0;
        QTest::newRow("the player's") << 8000.0 << QVariant() << 8000.0;
        QTest::newRow("the entry's, before loading") << 0.0 << QVariant(qint64(9000)) << 9000.0;
        QTest::newRow("the longer of both") << 8000.0 << QVariant(qint64(10000)) << 10000.0;
    }
    void clipLength()
    {
        QFETCH(double, durationMs);
        QFETCH(QVariant, motionDurationMs);
        const auto entryLength = motionDurationMs.isValid() ? std::optional(motionDurationMs.toLongLong()) : std::nullopt;
        QTEST(ReferenceClipModel::clipLength(durationMs, entryLength), "total");
    }

    void timeline_data()
    {
        QTest::addColumn<QVariant>("motionDurationMs");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<double>("scrubX"); // on a 400-wide track
        QTest::addColumn<double>("seekedTo");
        const QStringList tenSeconds{"0:00.0", "0:02.5", "0:05.0", "0:07.5", "0:10.0"};
        QTest::newRow("nothing known: 1 ms") << QVariant() << QStringList(5, "0:00.0") << 400.0 << 1.0;
        QTest::newRow("a quarter in") << QVariant(qint64(10000)) << tenSeconds << 100.0 << 2500.0;
        QTest::newRow("drag left of the track") << QVariant(qint64(10000)) << tenSeconds << -50.0 << 0.0;
        QTest::newRow("drag right of the track") << QVariant(qint64(10000)) << tenSeconds << 900.0 << 10000.0;
    }
    void timeline()
    {
        QFETCH(QVariant, motionDurationMs);
        ReferenceEntry clip = entry(7, clipPath);
        if (motionDurationMs.isValid())
            clip.motionDurationMs = motionDurationMs.toLongLong();
        ReferenceStore store(clip);
        store.notes()->setNotes({note(1, 0.5, 0), note(2), note(3, std::nullopt, 1000)});
        ReferenceClipModel model;
        model.setStore(&store);
        QTEST(model.tickLabels(), "ticks");
        const QVariantList markers = model.markers(); // notes with a moment, comments never
        QCOMPARE(markers.size(), 2);
        QCOMPARE(markers.at(0).toMap().value("fraction").toDouble(), 0.0);
        QCOMPARE(markers.at(1).toMap().value("fraction").toDouble(), 1000 / model.totalMs());
        QCOMPARE(markers.at(1).toMap().value("body").toString(), "N3");

        store.playback()->togglePlayback();
        QFETCH(double, scrubX);
        model.scrub(scrubX, 400);
        QTEST(store.playback()->timeMs(), "seekedTo");
        QVERIFY(!store.playback()->isPlaying()); // scrubbing pauses
        QCOMPARE(model.timeText(), formatPlaybackTime(store.playback()->timeMs()));
        QCOMPARE(model.playheadFraction(), model.fractionAt(scrubX, 400));
    }

    // MARK: Zoom

    void fits_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<bool>("fitsWidth");
        QTest::addColumn<double>("devicePixelRatio");
        QTest::addColumn<double>("magnification");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("tall design, fit to width") << QSize(4000, 8000) << true << 2.0 << 0.5 << "50%" << QPointF(48, 0);
        QTest::newRow("tall design, fit whole") << QSize(4000, 8000) << false << 2.0 << 0.175 << "18%"
                                                << QPointF(373, 48);
        QTest::newRow("small design capped at 2, centred") << QSize(400, 300) << true << 2.0 << 2.0 << "200%"
                                                           << QPointF(348, 248);
        QTest::newRow("backing scale 1 halves the percentage") << QSize(4000, 8000) << true << 1.0 << 0.5 << "25%"
                                                              << QPointF(48, 0);
    }
    void fits()
    {
        QFETCH(QSize, image);
        QFETCH(bool, fitsWidth);
        QFETCH(double, devicePixelRatio);
        ReferenceZoomController zoom;
        zoom.setDevicePixelRatio(devicePixelRatio);
        zoom.setFitsWidth(fitsWidth);
        zoom.setUrl(QUrl("https://example.com/design.png"));
        zoom.setViewportSize({1096, 796});
        QCOMPARE(zoom.percentLabel(), "–"); // before the image
        QVERIFY(!zoom.isReady());
        zoom.imageLoaded(zoom.url(), image);
        QVERIFY(zoom.isReady());
        QFETCH(double, magnification);
        QVERIFY(qFuzzyCompare(zoom.magnification(), magnification));
        QTEST(zoom.percentLabel(), "label");
        QCOMPARE(zoom.contentX(), 0.0); // from the top-left corner
        QCOMPARE(zoom.contentY(), 0.0);
        // Centred on an axis where it is smaller than the viewport.
        QFETCH(QPointF, origin);
        QCOMPARE(QPointF(std::round(zoom.originX()), std::round(zoom.originY())), origin);
    }

    void zoomStepsStopAtTheLimits_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("magnification");
        QTest::addColumn<QString>("label");
        QTest::newRow("in") << 1.25 << 6.0 << "600%";
        QTest::newRow("out") << 0.8 << 0.05 << "5%";
    }
    void zoomStepsStopAtTheLimits()
    {
        QFETCH(double, factor);
        ReferenceZoomController zoom;
        zoom.setUrl(QUrl("https://example.com/small.png"));
        zoom.setViewportSize({1096, 796});
        zoom.imageLoaded(zoom.url(), {400, 300});
        for (int step = 0; step < 40; ++step)
            zoom.zoom(factor);
        QTEST(zoom.magnification(), "magnification");
        QTEST(zoom.percentLabel(), "label");
        QCOMPARE(zoom.fittedPercent(), 200.0); // steps leave the fit as it was
    }

    void zoomKeepsTheMiddleOfTheView()
    {
        ReferenceZoomController zoom;
        zoom.setUrl(QUrl("https://example.com/wide.png"));
        zoom.setViewportSize({1000, 800});
        zoom.imageLoaded(zoom.url(), {8000, 6000}); // 4000 × 3000 document at 0.226
        zoom.zoom(4); // larger than the view, so that it scrolls
        zoom.scrollTo(100, 50);
        QCOMPARE(QPointF(zoom.contentX(), zoom.contentY()), QPointF(100, 50));
        const double mag = zoom.magnification();
        const QPointF middle((100 + 500) / mag, (50 + 400) / mag);
        zoom.zoomIn();
        const QPointF after((zoom.contentX() + 500) / zoom.magnification(), (zoom.contentY() + 400) / zoom.magnification());
        QVERIFY(std::abs(after.x() - middle.x()) < 1e-6);
        QVERIFY(std::abs(after.y() - middle.y()) < 1e-6);
    }

    void resizeRefitsOnlyWhileFitted()
    {
        ReferenceZoomController zoom;
        zoom.setUrl(QUrl("https://example.com/tall.png"));
        zoom.setViewportSize({1096, 796});
        zoom.imageLoaded(zoom.url(), {4000, 8000});
        QCOMPARE(zoom.percentLabel(), "50%");
        zoom.setViewportSize({2096, 796}); // 2000 / 2000
        QCOMPARE(zoom.magnification(), 1.0);
        QCOMPARE(zoom.percentLabel(), "100%");

        zoom.zoomOut();
        QCOMPARE(zoom.percentLabel(), "80%");
        zoom.setViewportSize({1096, 796});
        QCOMPARE(zoom.percentLabel(), "80%"); // zoomed away: kept

        zoom.toggleFit(); // fit the whole design
        QCOMPARE(zoom.fitHelp(), "Fit to width  Ctrl+0");
        QCOMPARE(zoom.percentLabel(), "18%");
        zoom.toggleFit();
        QCOMPARE(zoom.fitHelp(), "Fit the whole design  Ctrl+0");
        QCOMPARE(zoom.percentLabel(), "50%");
    }

    void aPinchReadsThePercentageWhenItEnds()
    {
        ReferenceZoomController zoom;
        zoom.setUrl(QUrl("https://example.com/tall.png"));
        zoom.setViewportSize({1096, 796});
        zoom.imageLoaded(zoom.url(), {4000, 8000});
        zoom.pinchBy(1.5, {200, 200});
        QCOMPARE(zoom.magnification(), 0.75);
        QCOMPARE(zoom.percentLabel(), "50%");
        zoom.syncPercent();
        QCOMPARE(zoom.percentLabel(), "75%");
    }

    void aStaleImageIsDropped()
    {
        ReferenceZoomController zoom;
        zoom.setViewportSize({1096, 796});
        zoom.setUrl(QUrl("https://example.com/first.png"));
        zoom.setUrl(QUrl("https://example.com/second.png"));
        zoom.imageLoaded(QUrl("https://example.com/first.png"), {4000, 8000});
        QVERIFY(!zoom.hasDocument());
        QCOMPARE(zoom.percentLabel(), "–");
        zoom.setViewportSize({1200, 800}); // nothing to fit yet
        QCOMPARE(zoom.percentLabel(), "–");
        zoom.imageLoaded(QUrl("https://example.com/second.png"), {400, 300});
        QCOMPARE(zoom.percentLabel(), "200%");
    }

    void zoomWaitsForAViewport()
    {
        ReferenceZoomController zoom;
        zoom.zoomIn();
        zoom.applyFit();
        QVERIFY(!zoom.isReady());
        QCOMPARE(zoom.magnification(), 1.0);
    }

    // MARK: Tiles of a large design

    void tileLevels_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("coarsest");
        // 8000 × 6000: 4000, 2000, 1000, then 500 fits one tile.
        QTest::newRow("drawn larger than its pixels") << QSize(8000, 6000) << 3.0 << 0 << 4;
        QTest::newRow("drawn at its pixels") << QSize(8000, 6000) << 1.0 << 0 << 4;
        QTest::newRow("just under twice smaller") << QSize(8000, 6000) << 0.51 << 0 << 4;
        QTest::newRow("half") << QSize(8000, 6000) << 0.5 << 1 << 4;
        QTest::newRow("fitted in a 1000-wide view") << QSize(8000, 6000) << 0.125 << 3 << 4;
        QTest::newRow("between levels keeps the finer") << QSize(8000, 6000) << 0.2 << 2 << 4;
        QTest::newRow("tiny: the coarsest") << QSize(8000, 6000) << 0.001 << 4 << 4;
        QTest::newRow("one tile already") << QSize(512, 300) << 0.1 << 0 << 0;
        QTest::newRow("odd side rounds up") << QSize(1025, 40) << 0.1 << 2 << 2;
    }
    void tileLevels()
    {
        QFETCH(QSize, image);
        QFETCH(double, scale);
        const ReferenceImageTiles tiles(image);
        QTEST(tiles.levelFor(scale), "level");
        QTEST(tiles.coarsestLevel(), "coarsest");
        // The coarsest level holds the whole design in one tile.
        const ReferenceImageTiles::Tile whole{tiles.coarsestLevel(), 0, 0};
        QCOMPARE(tiles.sourceRect(whole), QRect(QPoint(0, 0), image));
        QVERIFY(tiles.pixelSize(whole).width() <= ReferenceImageTiles::tileSize);
        QVERIFY(tiles.pixelSize(whole).height() <= ReferenceImageTiles::tileSize);
    }

    void tileRects_data()
    {
        QTest::addColumn<ReferenceImageTiles::Tile>("tile");
        QTest::addColumn<QRect>("source");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("inside, level 0") << ReferenceImageTiles::Tile{0, 3, 2} << QRect(1536, 1024, 512, 512)
                                         << QSize(512, 512);
        QTest::newRow("inside, level 2") << ReferenceImageTiles::Tile{2, 1, 0} << QRect(2048, 0, 2048, 2048)
                                         << QSize(512, 512);
        QTest::newRow("bottom-right corner, level 0")
            << ReferenceImageTiles::Tile{0, 15, 11} << QRect(7680, 5632, 320, 368) << QSize(320, 368);
        QTest::newRow("bottom-right corner, level 2")
            << ReferenceImageTiles::Tile{2, 3, 2} << QRect(6144, 4096, 1856, 1904) << QSize(464, 476);
        QTest::newRow("past the edge") << ReferenceImageTiles::Tile{0, 16, 0} << QRect() << QSize(0, 0);
    }
    void tileRects()
    {
        QFETCH(ReferenceImageTiles::Tile, tile);
        const ReferenceImageTiles tiles(QSize(8000, 6000));
        QTEST(tiles.sourceRect(tile), "source");
        QTEST(tiles.pixelSize(tile), "pixels");
    }

    void tilesCoveringAnArea_data()
    {
        using Tile = ReferenceImageTiles::Tile;
        QTest::addColumn<int>("level");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QList<Tile>>("expected");
        QTest::newRow("one tile exactly") << 0 << QRectF(0, 0, 512, 512) << QList<Tile>{{0, 0, 0}};
        QTest::newRow("a strip across three") << 0 << QRectF(500, 500, 600, 10)
                                              << QList<Tile>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
        QTest::newRow("row by row") << 1 << QRectF(1000, 1000, 100, 100)
                                    << QList<Tile>{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
        QTest::newRow("cut at the design's edge") << 0 << QRectF(7900, 5900, 500, 500) << QList<Tile>{{0, 15, 11}};
        QTest::newRow("outside the design") << 0 << QRectF(-600, 0, 500, 500) << QList<Tile>{};
        QTest::newRow("the coarsest level") << 4 << QRectF(0, 0, 8000, 6000) << QList<Tile>{{4, 0, 0}};
    }
    void tilesCoveringAnArea()
    {
        QFETCH(int, level);
        QFETCH(QRectF, area);
        QTEST(ReferenceImageTiles(QSize(8000, 6000)).covering(level, area), "expected");
    }

    void tilePicturesKeepTheirPart_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("32-bit") << QImage::Format_RGB32;
        QTest::newRow("with alpha") << QImage::Format_ARGB32;
        QTest::newRow("24-bit") << QImage::Format_RGB888;
        QTest::newRow("grey") << QImage::Format_Grayscale8;
        QTest::newRow("palette") << QImage::Format_Indexed8;
        QTest::newRow("one bit") << QImage::Format_Mono;
    }
    void tilePicturesKeepTheirPart()
    {
        // Four flat quarters split at (700, 600), so that tiles straddle the splits.
        QImage rgb(1500, 1100, QImage::Format_RGB32);
        QPainter painter(&rgb);
        painter.fillRect(0, 0, 700, 600, Qt::white);
        painter.fillRect(700, 0, 800, 600, Qt::black);
        painter.fillRect(0, 600, 700, 500, Qt::black);
        painter.fillRect(700, 600, 800, 500, Qt::white);
        painter.end();
        QFETCH(QImage::Format, format);
        const QImage image = rgb.convertToFormat(format, Qt::ThresholdDither);
        const ReferenceImageTiles tiles(image.size());
        using Tile = ReferenceImageTiles::Tile;

        // Level 0: the part itself, to the pixel.
        const QImage part = tiles.render(image, Tile{0, 1, 1});
        QCOMPARE(part.size(), QSize(512, 512));
        QCOMPARE(part.convertToFormat(QImage::Format_RGB32), image.copy(512, 512, 512, 512).convertToFormat(QImage::Format_RGB32));
        const QImage edge = tiles.render(image, Tile{0, 2, 2});
        QCOMPARE(edge.convertToFormat(QImage::Format_RGB32), image.copy(1024, 1024, 476, 76).convertToFormat(QImage::Format_RGB32));

        // Level 1, bottom-right tile: picture pixels (1024…1500, 1024…1100) at half size; the
        // quarter is white there.
        const QImage half = tiles.render(image, Tile{1, 1, 1});
        QCOMPARE(half.size(), QSize(238, 38));
        QCOMPARE(QColor(half.pixel(100, 20)), QColor(Qt::white));
        // Level 1, top-left tile: all four quarters, each where it belongs.
        const QImage topLeft = tiles.render(image, Tile{1, 0, 0});
        QCOMPARE(topLeft.size(), QSize(512, 512));
        QCOMPARE(QColor(topLeft.pixel(100, 100)), QColor(Qt::white));
        QCOMPARE(QColor(topLeft.pixel(450, 100)), QColor(Qt::black));
        QCOMPARE(QColor(topLeft.pixel(100, 400)), QColor(Qt::black));
        QCOMPARE(QColor(topLeft.pixel(450, 400)), QColor(Qt::white));
    }

    // MARK: One player, many pictures

    void videoFeedsAttachWhileBothLive()
    {
        ReferenceStore store(entry(7, clipPath));
        auto stage = std::make_unique<QVideoSink>();
        auto expanded = std::make_unique<QVideoSink>();
        {
            ReferenceVideoFeed stageFeed;
            stageFeed.setPlayback(store.playback());
            stageFeed.setSink(stage.get());
            ReferenceVideoFeed expandedFeed;
            expandedFeed.setSink(expanded.get());
            expandedFeed.setPlayback(store.playback());
            QCOMPARE(store.playback()->videoSinkCount(), 2);
            expanded.reset(); // an output that goes first drops out
            QCOMPARE(store.playback()->videoSinkCount(), 1);
        }
        QCOMPARE(store.playback()->videoSinkCount(), 0); // the feeds detached
    }
};

QTEST_MAIN(TestReferenceMedia)
#include "tst_reference_media.moc"
