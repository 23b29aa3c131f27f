// The logic behind the judgment screens: hub, workspace frame, answer editor, canvas arithmetic,
// completion screen, history filter, the detail sheet's prompt copy and deletion, and the data
// settings editor (the last two against a store on a fake backend).

#include "Analytics.h"
#include "JudgmentCanvasGeometry.h"
#include "JudgmentCompletionPresenter.h"
#include "JudgmentDetailController.h"
#include "JudgmentEditorModel.h"
#include "JudgmentFixtures.h"
#include "JudgmentFormattedBody.h"
#include "JudgmentHistoryFilterModel.h"
#include "JudgmentHubPresenter.h"
#include "JudgmentSettingsEditor.h"
#include "JudgmentStore.h"
#include "JudgmentWorkspacePresenter.h"
#include "LibraryTestFixture.h"
#include "RecordingAnalyticsClient.h"
#include "RecordingPasteboard.h"
#include "UuidText.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace JudgmentFixtures;

Q_DECLARE_METATYPE(JudgmentDraft)
Q_DECLARE_METATYPE(JudgmentHubPresenter::Inputs)

namespace {

JudgmentRecord record(const std::optional<QString> &name, const std::optional<QString> &insight, int n = 1)
{
    JudgmentRecord r;
    r.id = id(0xB00 + n);
    r.userID = owner;
    r.status = QStringLiteral("completed");
    r.startedAt = at(1000 + n);
    r.judgmentInsight = insight;
    if (name)
        r.sample = JudgmentSampleRow{id(0xC00 + n), name, QStringLiteral("s/%1.png").arg(n), std::nullopt, std::nullopt};
    return r;
}

JudgmentDesign designNamed(int n, const QString &name)
{
    return {id(0xD00 + n), name, QStringLiteral("d/%1.png").arg(n), std::nullopt, std::nullopt};
}

JudgmentDraft atStep(int step)
{
    JudgmentDraft d = draft();
    d.step = step;
    return d;
}

JudgmentDraft withFollowup(int step, const QString &answer = QString())
{
    JudgmentDraft d = atStep(step);
    d.answers[step].text = QStringLiteral("Because");
    d.addFollowup(QStringLiteral("Why there?"), std::nullopt, at(200));
    d.setPendingFollowupAnswer(answer);
    return d;
}

} // namespace

class TestJudgmentViewModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- completion screen

    void formattedBody_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("mixed markers, blank line, indent")
            << QStringLiteral("- First\n\n\t\u2022 Second") << true << QStringList{"First", "Second"};
        QTest::newRow("spaces before markers") << QStringLiteral("  - a\n - b  ") << true << QStringList{"a", "b"};
        QTest::newRow("one marked line") << QStringLiteral("- Only") << false << QStringList();
        QTest::newRow("carriage return pairs do not split") << QStringLiteral("- a\r\n- b") << false << QStringList();
        QTest::newRow("hyphen without space") << QStringLiteral("- a\n-b") << false << QStringList();
        QTest::newRow("a line without marker") << QStringLiteral("- a\nb\n- c") << false << QStringList();
        QTest::newRow("empty") << QString() << false << QStringList();
    }

    void formattedBody()
    {
        QFETCH(QString, text);
        QFETCH(bool, isList);
        QFETCH(QStringList, items);
        const JudgmentFormattedBody body = JudgmentFormattedBody::from(text);
        QCOMPARE(body.isList, isList);
        QCOMPARE(body.items, items);
        QCOMPARE(body.paragraph, isList ? QString() : text); // a paragraph keeps the text untouched
    }

    void tagText_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::newRow("snake case") << "visual_hierarchy" << "Visual Hierarchy";
        QTest::newRow("upper case word") << "CTA_contrast" << "Cta Contrast";
        QTest::newRow("spaces kept") << "dense  copy" << "Dense  Copy";
        QTest::newRow("accented") << "\u00E9L\u00C9GANCE" << "\u00C9l\u00E9gance";
    }

    void tagText()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QCOMPARE(JudgmentCompletionPresenter::tagText(tag), text);
    }

    void tagsStopAtEight()
    {
        QStringList nine;
        for (int i = 1; i <= 9; ++i)
            nine.append(QStringLiteral("tag_%1").arg(i));
        const QStringList chips = JudgmentCompletionPresenter::tagTexts(nine);
        QCOMPARE(chips.size(), 8);
        QCOMPARE(chips.first(), QStringLiteral("Tag 1"));
        QCOMPARE(chips.last(), QStringLiteral("Tag 8"));
        QVERIFY(JudgmentCompletionPresenter::tagTexts(std::nullopt).isEmpty());
    }

    void nextDesignPassesOverTheJudgedOne()
    {
        const JudgmentDesign a = designNamed(1, "A"), b = designNamed(2, "B");
        QCOMPARE(JudgmentCompletionPresenter::nextDesign({a, b}, a.id)->name, QStringLiteral("B"));
        QCOMPARE(JudgmentCompletionPresenter::nextDesign({a, b}, b.id)->name, QStringLiteral("A"));
        QCOMPARE(JudgmentCompletionPresenter::nextDesign({a, b}, std::nullopt)->name, QStringLiteral("A"));
        QVERIFY(!JudgmentCompletionPresenter::nextDesign({a}, a.id));
        QVERIFY(!JudgmentCompletionPresenter::nextDesign({}, std::nullopt));
    }

    void completionFallbacksAndArchiveNote()
    {
        JudgmentRecord bare = record(std::nullopt, QString());
        QCOMPARE(JudgmentCompletionPresenter::headline(bare),
                 QStringLiteral("Your read is saved and your vorla profile is a little sharper."));
        QCOMPARE(JudgmentCompletionPresenter::designName(bare), QStringLiteral("Design no longer available"));
        QCOMPARE(JudgmentCompletionPresenter::archiveNote(bare),
                 QStringLiteral("Saved to your judgment history on your computer and iPhone."));
        bare.consentSnapshot = JudgmentConsent{true, false, true, true};
        QCOMPARE(JudgmentCompletionPresenter::archiveNote(bare),
                 QStringLiteral("You chose not to keep this judgment in your archive."));
        QVERIFY(JudgmentCompletionPresenter::critiqueRows(bare).isEmpty());

        bare.structuredCritique = JudgmentCritique{QString(), QStringLiteral("Bigger button"), std::nullopt};
        const QVariantList rows = JudgmentCompletionPresenter::critiqueRows(bare);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toMap().value("label").toString(), QStringLiteral("Change"));
        QCOMPARE(rows[0].toMap().value("symbol").toString(), QStringLiteral("arrow.triangle.2.circlepath"));
        QCOMPARE(rows[0].toMap().value("text").toString(), QStringLiteral("Bigger button"));
    }

    // ---- detail sheet

    void copiedPromptNamesTheToolAndTheLowerCaseId()
    {
        RecordingPasteboard pasteboard;
        auto analytics = std::make_shared<RecordingAnalyticsClient>();
        Analytics::setClient(analytics);
        JudgmentDetailController controller;
        JudgmentRecord shown = record(QStringLiteral("Checkout"), QStringLiteral("Calm"));
        shown.id = QUuid(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C33AB"));
        controller.setRecord(shown);
        QCOMPARE(controller.copyLabel(), QStringLiteral("Copy AI prompt"));

        controller.copyPrompt();
        QCOMPARE(pasteboard.texts(),
                 QStringList{QStringLiteral("Use Vorla\u2019s get_vorla_interview tool to read judgment "
                                            "3f2504e0-4f89-11d3-9a0c-0305e82c33ab. Apply the reasoning in this "
                                            "judgment when reviewing the design I share next.")});
        QCOMPARE(controller.copyLabel(), QStringLiteral("Copied"));
        QCOMPARE(controller.copySymbol(), QStringLiteral("checkmark"));
        QTRY_COMPARE(analytics->captures().size(), 1);
        QCOMPARE(analytics->captures().first().event, QStringLiteral("vorla_judgment_prompt_copied"));
        Analytics::setClient(nullptr);
    }

    void deletionAsksNothingWithoutAlertsAndOutlivesTheSheet()
    {
        LibraryTest::Fixture f;
        QTemporaryDir dir;
        JudgmentStore store(JudgmentStore::Services{f.client.get(), &f.clock, dir.path()});
        const QString interviews = QStringLiteral("/rest/v1/vorla_interviews");
        f.fake.on("GET", interviews, ScriptedResponse::json(QJsonArray{}));

        // A failed deletion keeps the sheet open with its sentence.
        f.fake.on("DELETE", interviews, ScriptedResponse::error(500, "XX000", "down"));
        JudgmentDetailController failing;
        failing.setStore(&store);
        failing.setRecord(record(QStringLiteral("Checkout"), QStringLiteral("Calm")));
        QSignalSpy dismissed(&failing, &JudgmentDetailController::dismissed);
        failing.requestDelete(nullptr);
        QTRY_VERIFY(!failing.working());
        QCOMPARE(failing.error(), QStringLiteral("Couldn\u2019t delete this judgment. Please try again."));
        QCOMPARE(dismissed.size(), 0);

        // A deletion still running when the sheet goes away finishes and reloads the history.
        f.fake.on("DELETE", interviews, ScriptedResponse::held());
        auto *closing = new JudgmentDetailController;
        closing->setStore(&store);
        closing->setRecord(record(QStringLiteral("Checkout"), QStringLiteral("Calm"), 2));
        closing->requestDelete(nullptr);
        QTRY_COMPARE(f.fake.heldCount(), 1);
        const qsizetype reads = f.fake.requestsTo("GET", interviews).size();
        delete closing;
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", UuidText::upper(id(0xB02))}}}));
        // The read that confirms the row is gone, then the history.
        QTRY_COMPARE(f.fake.requestsTo("GET", interviews).size(), reads + 2);
    }

    void settingsEditorKeepsEditsOnFailureAndOutlivesTheSheet()
    {
        LibraryTest::Fixture f;
        QTemporaryDir dir;
        JudgmentStore store(JudgmentStore::Services{f.client.get(), &f.clock, dir.path()});
        const JudgmentSettings before{true, true, false, true, false};
        store.setSettings(before);
        const QString profiles = QStringLiteral("/rest/v1/profiles");

        JudgmentSettingsEditor editor;
        editor.setStore(&store);
        QVERIFY(editor.saveArchive() && editor.mcpSummaries() && !editor.mcpTranscripts());
        editor.setMcpTranscripts(true);
        f.fake.on("PATCH", profiles, ScriptedResponse::error(500, "XX000", "down"));
        editor.save();
        QVERIFY(editor.saving());
        editor.setAllowTraining(true); // switches are off while saving
        QVERIFY(!editor.allowTraining());
        QTRY_VERIFY(!editor.saving());
        QCOMPARE(editor.error(), QStringLiteral("Your settings weren\u2019t confirmed. Please try again."));
        QVERIFY(editor.mcpTranscripts());
        QVERIFY(store.settings() == before);

        // The retry succeeds; the store takes what was read back (switched off meanwhile).
        const QJsonObject readBack{{"interviews_enabled", false}, {"interviews_save_archive", true}, {"interviews_allow_training", false},
                                   {"interviews_mcp_summaries", true}, {"interviews_mcp_transcripts", true}};
        f.fake.on("PATCH", profiles, ScriptedResponse::json(QJsonArray{QJsonObject{{"id", LibraryTest::userA}}}));
        f.fake.on("GET", profiles, ScriptedResponse::json(readBack));
        QSignalSpy saved(&editor, &JudgmentSettingsEditor::saved);
        editor.save();
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(store.settings() == (JudgmentSettings{false, true, false, true, true}));
        const QJsonObject sent = f.fake.requestsTo("PATCH", profiles).last().json().toObject();
        QVERIFY(!sent.contains("interviews_enabled"));
        QCOMPARE(sent.value("interviews_mcp_transcripts").toBool(), true);

        // Closed while saving: the save still reaches the store.
        f.fake.on("PATCH", profiles, ScriptedResponse::held());
        auto *closing = new JudgmentSettingsEditor;
        closing->setStore(&store);
        closing->setMcpSummaries(false);
        closing->save();
        QTRY_COMPARE(f.fake.heldCount(), 1);
        delete closing;
        QJsonObject off = readBack;
        off["interviews_mcp_summaries"] = false;
        f.fake.on("GET", profiles, ScriptedResponse::json(off));
        f.fake.answerHeld(ScriptedResponse::json(QJsonArray{QJsonObject{{"id", LibraryTest::userA}}}));
        QTRY_VERIFY(store.settings() && !store.settings()->interviewsMcpSummaries);
    }

    // ---- workspace frame

    void stepLine_data()
    {
        QTest::addColumn<JudgmentDraft>("draft");
        QTest::addColumn<QString>("line");
        QTest::newRow("first prompt") << atStep(0) << QStringLiteral("1 OF 5 \u00B7 INTENT");
        QTest::newRow("second prompt") << atStep(1) << QStringLiteral("2 OF 5 \u00B7 WHAT WORKS");
        QTest::newRow("its follow-up") << withFollowup(1) << QStringLiteral("2 OF 5 \u00B7 FOLLOW-UP");
        QTest::newRow("verdict") << atStep(4) << QStringLiteral("5 OF 5 \u00B7 YOUR VERDICT");
    }

    void stepLine()
    {
        QFETCH(JudgmentDraft, draft);
        QFETCH(QString, line);
        QCOMPARE(JudgmentWorkspacePresenter::stepLine(draft), line);
    }

    void layoutSwitchesAt820()
    {
        QVERIFY(!JudgmentWorkspacePresenter::isSideBySide(819));
        QVERIFY(JudgmentWorkspacePresenter::isSideBySide(820));
        QCOMPARE(JudgmentWorkspacePresenter::writingColumnWidth(820), 0.42 * 820);
        QCOMPARE(JudgmentWorkspacePresenter::writingColumnWidth(1100), 430.0);
        QCOMPARE(JudgmentWorkspacePresenter::stackedCanvasHeight(300), 180.0);
        QCOMPARE(JudgmentWorkspacePresenter::stackedCanvasHeight(1000), 380.0);
    }

    void actionRow_data()
    {
        using Flags = JudgmentWorkspacePresenter::Flags;
        QTest::addColumn<JudgmentDraft>("draft");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("thinking");
        QTest::addColumn<bool>("imageReady");
        QTest::addColumn<JudgmentWorkspacePresenter::ScreenState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("back");
        Q_UNUSED(Flags());

        JudgmentDraft written = atStep(1);
        written.answers[1].text = QStringLiteral("Clear total");
        JudgmentDraft blank = atStep(1);
        blank.answers[1].text = QStringLiteral("  \n ");
        JudgmentDraft submitted = finishedDraft();
        submitted.submittedAt = at(500);
        JudgmentDraft noVerdict = finishedDraft();
        noVerdict.verdict.reset();

        QTest::newRow("step 0, empty") << atStep(0) << false << false << true << JudgmentWorkspacePresenter::ScreenState::Prompt << "Continue" << false << false;
        QTest::newRow("written") << written << false << false << true << JudgmentWorkspacePresenter::ScreenState::Prompt << "Continue" << true << true;
        QTest::newRow("written, image loading") << written << false << false << false << JudgmentWorkspacePresenter::ScreenState::Prompt << "Continue" << false << true;
        QTest::newRow("only spaces and breaks") << blank << false << false << true << JudgmentWorkspacePresenter::ScreenState::Prompt << "Continue" << false << true;
        QTest::newRow("reading") << written << false << true << true << JudgmentWorkspacePresenter::ScreenState::Prompt << "Reading\u2026" << true << true;
        QTest::newRow("working") << written << true << false << true << JudgmentWorkspacePresenter::ScreenState::Prompt << "Continue" << false << false;
        QTest::newRow("verdict complete") << finishedDraft() << false << false << false << JudgmentWorkspacePresenter::ScreenState::Verdict << "Finish judgment" << true << true;
        QTest::newRow("verdict missing") << noVerdict << false << false << true << JudgmentWorkspacePresenter::ScreenState::Verdict << "Finish judgment" << false << true;
        QTest::newRow("submitted, failed") << submitted << false << false << true << JudgmentWorkspacePresenter::ScreenState::Finishing << "Retry summary" << true << false;
        QTest::newRow("submitted, finishing") << submitted << true << false << true << JudgmentWorkspacePresenter::ScreenState::Finishing << "Retry summary" << false << false;
        QTest::newRow("follow-up unanswered") << withFollowup(2) << false << false << true << JudgmentWorkspacePresenter::ScreenState::Followup << "Continue" << false << true;
        QTest::newRow("follow-up answered") << withFollowup(2, "Yes") << false << false << false << JudgmentWorkspacePresenter::ScreenState::Followup << "Continue" << true << true;
    }

    void actionRow()
    {
        QFETCH(JudgmentDraft, draft);
        QFETCH(bool, working);
        QFETCH(bool, thinking);
        QFETCH(bool, imageReady);
        QFETCH(JudgmentWorkspacePresenter::ScreenState, state);
        QFETCH(QString, title);
        QFETCH(bool, primary);
        QFETCH(bool, back);
        const JudgmentWorkspacePresenter::Flags flags{working, thinking, false, imageReady};
        QCOMPARE(JudgmentWorkspacePresenter::screenState(draft), state);
        QCOMPARE(JudgmentWorkspacePresenter::primaryTitle(draft, flags), title);
        QCOMPARE(JudgmentWorkspacePresenter::primaryEnabled(draft, flags), primary);
        QCOMPARE(JudgmentWorkspacePresenter::backEnabled(draft, flags), back);
        // A draft file that could not be written keeps the primary button off.
        QVERIFY(!JudgmentWorkspacePresenter::primaryEnabled(draft, {working, thinking, true, imageReady}));
    }

    void skipAsksOnlyWhenTheDraftHoldsWork()
    {
        QVERIFY(!JudgmentWorkspacePresenter::holdsWork(draft()));
        JudgmentDraft spaces = draft();
        spaces.answers[2].text = QStringLiteral(" "); // not trimmed: spaces count as work
        QVERIFY(JudgmentWorkspacePresenter::holdsWork(spaces));
        JudgmentDraft pinned = draft();
        pinned.answers[0].pins.append(JudgmentPin::make(0.5, 0.5));
        QVERIFY(JudgmentWorkspacePresenter::holdsWork(pinned));
        JudgmentDraft verdictOnly = draft();
        verdictOnly.verdict = JudgmentVerdict::needsWork;
        QVERIFY(JudgmentWorkspacePresenter::holdsWork(verdictOnly));
        JudgmentDraft noteOnly = draft();
        noteOnly.verdictNote = QStringLiteral("Note");
        QVERIFY(!JudgmentWorkspacePresenter::holdsWork(noteOnly));
    }

    // ---- answer editor

    void counter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::newRow("5500") << QString(5500, QLatin1Char('a')) << QString();
        QTest::newRow("5501") << QString(5501, QLatin1Char('a')) << QStringLiteral("5501 / 6,000");
        QTest::newRow("6000") << QString(6000, QLatin1Char('a')) << QStringLiteral("6000 / 6,000");
        // An accented letter written as a letter and a combining mark counts once.
        QTest::newRow("graphemes") << QString(5500, QLatin1Char('a')) + QStringLiteral("e\u0301") << QStringLiteral("5501 / 6,000");
    }

    void counter()
    {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QCOMPARE(JudgmentEditorModel::counterText(text), counter);
    }

    void editorTextFollowsTheStoreRouting()
    {
        JudgmentDraft d = atStep(2);
        d.answers[2].text = QStringLiteral("Answer");
        d.verdictNote = QStringLiteral("Note");
        QCOMPARE(JudgmentEditorModel::routedText(d), QStringLiteral("Answer"));
        d.step = 4;
        QCOMPARE(JudgmentEditorModel::routedText(d), QStringLiteral("Note"));
        QCOMPARE(JudgmentEditorModel::routedText(withFollowup(1, "Reply")), QStringLiteral("Reply"));
    }

    void editorTakesTypingOnlyWhenTheStoreDoes_data()
    {
        QTest::addColumn<JudgmentDraft>("draft");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("editable");
        JudgmentDraft submitted = atStep(4);
        submitted.submittedAt = at(300);
        QTest::newRow("prompt") << atStep(1) << false << true;
        QTest::newRow("answer saving") << atStep(1) << true << false;
        // The question shows before its turn is saved: keys typed then would be dropped.
        QTest::newRow("follow-up saving") << withFollowup(1) << true << false;
        QTest::newRow("follow-up") << withFollowup(1) << false << true;
        QTest::newRow("handed in") << submitted << false << false;
    }

    void editorTakesTypingOnlyWhenTheStoreDoes()
    {
        QFETCH(JudgmentDraft, draft);
        QFETCH(bool, working);
        QFETCH(bool, editable);
        QCOMPARE(JudgmentEditorModel::editable(draft, working), editable);
    }

    void chipsAndVerdictChoices()
    {
        JudgmentDraft d = atStep(0);
        for (int i = 0; i < 3; ++i)
            d.answers[0].pins.append(JudgmentPin::make(0.1 * i, 0.2));
        d.answers[0].pins.removeAt(1);
        const QVariantList chips = JudgmentEditorModel::chips(d);
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[1].toMap().value("number").toInt(), 2); // the former third chip
        QCOMPARE(chips[1].toMap().value("tooltip").toString(), QStringLiteral("Remove highlighted detail 2"));
        QCOMPARE(chips[1].toMap().value("accessibleName").toString(), QStringLiteral("Remove detail 2"));
        QCOMPARE(chips[1].toMap().value("pinID").toString(), d.answers[0].pins[1].id.toString(QUuid::WithoutBraces));

        d.verdict = JudgmentVerdict::needsWork;
        const QVariantList choices = JudgmentEditorModel::verdictChoices(d);
        QStringList raw, selected;
        for (const QVariant &choice : choices) {
            raw.append(choice.toMap().value("rawValue").toString());
            if (choice.toMap().value("selected").toBool())
                selected.append(choice.toMap().value("label").toString());
        }
        QCOMPARE(raw, (QStringList{"ship_it", "ship_with_tweaks", "needs_work", "wouldnt_ship"}));
        QCOMPARE(selected, QStringList{QStringLiteral("Needs work")});
    }

    // ---- canvas

    void fitScale_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("imageWidth");
        QTest::addColumn<double>("imageHeight");
        QTest::addColumn<double>("scale");
        QTest::newRow("wide image") << 1048.0 << 836.0 << 2000.0 << 400.0 << 0.5;
        QTest::newRow("tall image") << 1048.0 << 836.0 << 400.0 << 1600.0 << 0.5;
        QTest::newRow("small image grows") << 448.0 << 436.0 << 100.0 << 100.0 << 4.0;
        QTest::newRow("area smaller than padding") << 10.0 << 10.0 << 2.0 << 2.0 << 0.5;
        QTest::newRow("empty image") << 148.0 << 136.0 << 0.0 << 0.0 << 100.0;
    }

    void fitScale()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, imageWidth);
        QFETCH(double, imageHeight);
        QFETCH(double, scale);
        QCOMPARE(JudgmentCanvasGeometry::fitScale(width, height, imageWidth, imageHeight), scale);
    }

    void clicksBecomeFractionsAtEveryZoom()
    {
        const double fit = JudgmentCanvasGeometry::fitScale(1048, 836, 2880, 1800);
        for (const double zoom : {1.0, 2.0}) {
            const double w = 2880 * fit * zoom, h = 1800 * fit * zoom;
            QCOMPARE(JudgmentCanvasGeometry::fraction(w / 2, h / 2, w, h), QPointF(0.5, 0.5));
            QCOMPARE(JudgmentCanvasGeometry::fraction(w, 0, w, h), QPointF(1, 0));
        }
        QCOMPARE(JudgmentCanvasGeometry::zoomLabel(1), QStringLiteral("2\u00D7"));
        QCOMPARE(JudgmentCanvasGeometry::zoomLabel(2), QStringLiteral("1\u00D7"));
        QCOMPARE(JudgmentCanvasGeometry::toggledZoom(2), 1.0);
        QCOMPARE(JudgmentCanvasGeometry::markerName(3, true), QStringLiteral("Marker 3"));
        QCOMPARE(JudgmentCanvasGeometry::markerName(3, false), QStringLiteral("Remove marker 3"));
        QCOMPARE(JudgmentCanvasGeometry::markerTooltip(12, true), QStringLiteral("Highlighted detail 12"));
        QCOMPARE(JudgmentCanvasGeometry::markerTooltip(12, false), QStringLiteral("Remove highlighted detail 12"));
        QCOMPARE(JudgmentCanvasGeometry::toolbarTitle(QString()), QStringLiteral("Design reference"));
    }

    // ---- history

    void historyFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty search") << QString()
                                      << QStringList{"Café Menu", "Design no longer available", "Settings"};
        QTest::newRow("accents and case folded") << "CAFE" << QStringList{"Café Menu"};
        QTest::newRow("missing design by its stand-in name") << "no longer" << QStringList{"Design no longer available"};
        QTest::newRow("insight") << "calm" << QStringList{"Design no longer available"};
        QTest::newRow("pending stand-in not searched") << "Summary" << QStringList();
        QTest::newRow("verdict not searched") << "Ship" << QStringList();
        QTest::newRow("spaces are a search") << " " << QStringList{"Café Menu", "Design no longer available"};
    }

    void historyFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        JudgmentRecord shipped = record(QStringLiteral("Settings"), std::nullopt, 3);
        shipped.verdict = JudgmentVerdict::shipIt;
        JudgmentHistoryFilterModel model;
        model.setRecords({record(QStringLiteral("Caf\u00E9 Menu"), QStringLiteral("Tidy"), 1),
                          record(std::nullopt, QStringLiteral("A calm flow"), 2), shipped});
        model.setSearch(search);
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.index(row).data(JudgmentHistoryFilterModel::NameRole).toString());
        QCOMPARE(shown, names);
        QCOMPARE(model.count(), names.size());
        QCOMPARE(model.totalCount(), 3);
    }

    void historyRowTexts()
    {
        JudgmentRecord pending = record(QStringLiteral("Settings"), std::nullopt, 3);
        pending.verdict = JudgmentVerdict::wouldntShip;
        JudgmentHistoryFilterModel model;
        model.setRecords({pending});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(JudgmentHistoryFilterModel::InsightRole).toString(), QStringLiteral("Summary pending"));
        QCOMPARE(row.data(JudgmentHistoryFilterModel::VerdictLabelRole).toString(), QStringLiteral("Wouldn\u2019t ship"));
        QCOMPARE(row.data(JudgmentHistoryFilterModel::ScreenshotPathRole).toString(), QStringLiteral("s/3.png"));
        QCOMPARE(row.data(JudgmentHistoryFilterModel::StartedAtRole).toDateTime(), at(1003));
    }

    // ---- hub

    void hubMainArea_data()
    {
        using Inputs = JudgmentHubPresenter::Inputs;
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<JudgmentHubPresenter::MainArea>("area");
        QTest::newRow("workspace first") << Inputs{true, true, false, false, false, false, false, 0} << JudgmentHubPresenter::MainArea::Workspace;
        QTest::newRow("first load") << Inputs{false, true, false, false, false, false, false, 0} << JudgmentHubPresenter::MainArea::Opening;
        QTest::newRow("settings failed") << Inputs{false, false, false, false, false, false, false, 0} << JudgmentHubPresenter::MainArea::LoadFailed;
        QTest::newRow("switched off") << Inputs{false, false, false, true, false, true, false, 3} << JudgmentHubPresenter::MainArea::Unavailable;
        QTest::newRow("reload keeps the tabs") << Inputs{false, true, false, true, true, false, false, 0} << JudgmentHubPresenter::MainArea::Tabs;
    }

    void hubMainArea()
    {
        QFETCH(JudgmentHubPresenter::Inputs, inputs);
        QFETCH(JudgmentHubPresenter::MainArea, area);
        QCOMPARE(JudgmentHubPresenter::mainArea(inputs), area);
    }

    void hubDesignsTab()
    {
        using Hub = JudgmentHubPresenter;
        QCOMPARE(Hub::designsState({false, true, false, true, true, false, true, 0}), Hub::DesignsState::Failed);
        QCOMPARE(Hub::designsState({false, true, false, true, true, false, false, 0}), Hub::DesignsState::Loading);
        QCOMPARE(Hub::designsState({false, false, false, true, true, false, false, 0}), Hub::DesignsState::Empty);
        QCOMPARE(Hub::designsState({false, true, false, true, true, false, false, 2}), Hub::DesignsState::Card);
        QCOMPARE(Hub::shownIndex(4, 2), 1);
        QCOMPARE(Hub::shownIndex(0, 0), -1);
        QCOMPARE(Hub::nextIndex(2, 3), 0);
        QVERIFY(!Hub::nextDesignEnabled({false, false, false, true, true, false, false, 1}));
        QVERIFY(Hub::nextDesignEnabled({false, false, false, true, true, false, false, 2}));
        QVERIFY(!Hub::nextDesignEnabled({false, false, true, true, true, false, false, 2}));
        QCOMPARE(Hub::startTitle({false, false, false, true, true, true, false, 2}), QStringLiteral("Resume judgment"));
        QCOMPARE(Hub::startTitle({false, false, false, true, true, false, false, 2}), QStringLiteral("Start judgment"));
        QCOMPARE(Hub::imageHeight(900), 535.0);
        QCOMPARE(Hub::imageHeight(400), 180.0);
    }
};

QTEST_MAIN(TestJudgmentViewModels)
#include "tst_judgmentviewmodels.moc"
