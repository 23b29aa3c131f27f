#include "LibraryContentModel.h"
#include "LibraryWindowBindingsStub.h"
#include "LibraryUiFixtures.h"
#include "SavedSamplesService.h"
#include "ShortcutPreset.h"
#include "SyncTestFixture.h"
#include "UuidText.h"

#include <QSignalSpy>
#include <QTest>

using namespace LibraryUiFixtures;
using namespace SyncTest;

namespace {

QString idText(const QUuid &id)
{
    return UuidText::upper(id);
}

QJsonObject row(const Sample &s, bool isFavorite, bool isArchived)
{
    return {{"id", idText(s.id)}, {"user_id", userA}, {"name", s.name}, {"category_name", s.categoryName},
            {"is_favorite", isFavorite}, {"is_archived", isArchived}};
}

} // namespace

class TestLibraryContentModel : public QObject
{
    Q_OBJECT

    // A pane on the hub (All Saves) or a navigation item, over the fixture's library.
    struct Pane
    {
        explicit Pane(const QString &sidebarCase = QStringLiteral("library"))
        {
            f.service->setLibraryStore(&f.library);
            model.setLibraryStore(&f.library);
            model.setCloudSync(f.service.get());
            model.setBindings(&bindings);
            model.setSidebarCase(sidebarCase);
        }
        Fixture f;
        LibraryWindowBindingsStub bindings;
        LibraryContentModel model;
    };

    static QList<Sample> threeDesigns()
    {
        return {sample(uuid(1), "First", at(-10)), sample(uuid(2), "Second", at(-20)), sample(uuid(3), "Third", at(-30))};
    }

private Q_SLOTS:
    void entrySelectionMovesWithinAllSaves()
    {
        Pane p;
        p.f.library.setSamples(threeDesigns());
        QCOMPARE(p.model.entries()->count(), 3);
        QSignalSpy focus(&p.model, &LibraryContentModel::contentFocusRequested);

        p.model.moveEntrySelection(1); // nothing selected: the first
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(1)));
        p.model.moveEntrySelection(-1); // stays on the first
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(1)));
        p.model.moveEntrySelection(1);
        p.model.moveEntrySelection(1);
        p.model.moveEntrySelection(1); // stays on the last
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(3)));
        QCOMPARE(focus.size(), 5);

        // A selected save that the search filtered out: the first again.
        p.bindings.setSelectedSampleID(std::nullopt);
        p.bindings.setSelectedBookmarkedID(uuid(77));
        p.model.moveEntrySelection(1);
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(1)));
        QCOMPARE(p.bindings.selectedBookmarkedIDText(), QString());
    }

    // The lists tell the rows of the selected own design and save (what a tile compares its
    // index with), following the selection, the order and the search; an id selected as the
    // other kind selects nothing.
    void selectedRowsFollowTheSelectionAndTheList()
    {
        Pane p;
        p.f.library.setSamples(threeDesigns()); // newest first: First, Second, Third
        LibraryEntryListModel *entries = p.model.entries();
        QCOMPARE(entries->selectedOwnRow(), -1);
        QCOMPARE(entries->selectedSavedRow(), -1);

        p.bindings.setProperty("selectedSampleID", idText(uuid(1)));
        QCOMPARE(entries->selectedOwnRow(), 0);
        p.bindings.setProperty("sortOrder", int(SortOrder::dateOldest));
        QCOMPARE(entries->selectedOwnRow(), 2);
        p.bindings.setProperty("searchText", QStringLiteral("Third"));
        QCOMPARE(entries->selectedOwnRow(), -1);
        p.bindings.setProperty("searchText", QString());
        QCOMPARE(entries->selectedOwnRow(), 2);

        p.bindings.setProperty("selectedSampleID", QString());
        p.bindings.setProperty("selectedBookmarkedID", idText(uuid(2)));
        QCOMPARE(entries->selectedOwnRow(), -1);
        QCOMPARE(entries->selectedSavedRow(), -1);
    }

    void sampleSelectionStopsAtTheEnds()
    {
        Pane p(QStringLiteral("category"));
        p.model.setSidebarCategoryName(QStringLiteral("Cards"));
        p.f.library.setSamples(threeDesigns());
        p.bindings.setSelectedBookmarkedID(uuid(99));
        QSignalSpy focus(&p.model, &LibraryContentModel::contentFocusRequested);

        p.model.moveSampleSelection(-1); // nothing selected: the first
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(1)));
        p.model.moveSampleSelection(-1); // no move past the start, no wrap
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(1)));
        p.model.selectSample(2);
        p.model.moveSampleSelection(1);
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(uuid(3)));
        // A click keeps the selected save; a key move leaves the focus to the grid.
        QCOMPARE(p.bindings.selectedBookmarkedIDText(), idText(uuid(99)));
        QCOMPARE(focus.size(), 1);
    }

    void pickingAChipClearsItemsButKeepsTheProject()
    {
        Pane p;
        p.bindings.setSelectedSampleID(uuid(1));
        p.bindings.setSelectedBookmarkedID(uuid(2));
        p.bindings.setSelectedPortfolioID(uuid(3));
        p.bindings.setSelectedCollectionID(uuid(4));
        p.bindings.setSelectedPortfolioProjectID(uuid(5));

        p.model.pickCategory(QStringLiteral("Cards"));
        QCOMPARE(p.bindings.categoryFilterValue(), QVariant(QStringLiteral("Cards")));
        for (const QString &id : {p.bindings.selectedSampleIDText(), p.bindings.selectedBookmarkedIDText(),
                                  p.bindings.selectedPortfolioIDText(), p.bindings.selectedCollectionIDText()})
            QCOMPARE(id, QString());
        QCOMPARE(p.bindings.selectedPortfolioProjectIDText(), idText(uuid(5)));
        QCOMPARE(p.model.categoryChipSelection(), QStringLiteral("Cards"));

        p.model.pickCategory(QStringLiteral("All"));
        QVERIFY(!p.bindings.categoryFilterValue().isValid());
        QCOMPARE(p.model.categoryChipSelection(), QStringLiteral("All"));
    }

    void derivedListsFollowStoresAndBindings()
    {
        Pane p;
        QVERIFY(p.model.categoryOptions().isEmpty());
        Sample buttons = sample(uuid(1), "Primary", at(-10));
        buttons.categoryName = QStringLiteral("buttons");
        p.f.library.setSamples({buttons, sample(uuid(2), "Card", at(-20))});
        QCOMPARE(p.model.categoryOptions(), (QStringList{"All", "Cards", "buttons"}));
        p.bindings.setProperty("searchText", QStringLiteral("prim"));
        QCOMPARE(p.model.entries()->count(), 1);
        p.bindings.setProperty("selectedCategoryFilter", QStringLiteral("Buttons"));
        QCOMPARE(p.model.normalizedCategoryFilterText(), QStringLiteral("Buttons"));
        QCOMPARE(p.model.entries()->count(), 1);
        p.bindings.setProperty("selectedCategoryFilter", QStringLiteral("Cards"));
        QCOMPARE(p.model.entries()->count(), 0);
    }

    void starAndArchiveWriteOnlyTheirColumn_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("column");
        QTest::newRow("star") << false << "is_favorite";
        QTest::newRow("archive") << true << "is_archived";
    }
    void starAndArchiveWriteOnlyTheirColumn()
    {
        QFETCH(bool, archive);
        QFETCH(QString, column);
        Pane p;
        const Sample s = sample(uuid(1), "Pricing");
        p.f.library.setSamples({s});
        p.f.fake.on("PATCH", "/rest/v1/samples", ScriptedResponse::json(row(s, !archive, archive)));
        QVERIFY(!p.model.isFavorite(s) && !p.model.isArchived(s));

        archive ? p.model.toggleSampleArchived(s) : p.model.toggleSampleFavorite(s);
        QTRY_COMPARE(p.f.fake.requests().size(), 1);
        const RecordedRequest &r = p.f.fake.requests().first();
        QCOMPARE(r.rawQuery, "id=eq." + idText(s.id) + "&user_id=eq." + userA + "&select=*");
        QCOMPARE(r.json().toObject().keys(), (QStringList{column, "updated_at"}));
        QCOMPARE(r.json().toObject().value(column), QJsonValue(true));
        // The library shows the server's answer; the menu reads it from there.
        QTRY_VERIFY(archive ? p.model.isArchived(s) : p.model.isFavorite(s));
        QVERIFY(!p.model.hasActionError());
    }

    void failedActionsSayWhatWasLost_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        const QString update = QStringLiteral("Your change wasn\u2019t saved. Check your connection and try again.");
        QTest::newRow("star") << 0 << update;
        QTest::newRow("archive") << 1 << update;
        QTest::newRow("delete") << 2 << QStringLiteral("Couldn\u2019t delete this reference. Please try again.");
    }
    void failedActionsSayWhatWasLost()
    {
        QFETCH(int, action);
        QFETCH(QString, message);
        Pane p;
        const Sample s = sample(uuid(1), "Pricing");
        p.f.library.setSamples({s});
        p.bindings.setSelectedSampleID(s.id);
        p.f.fake.on("PATCH", "/rest/v1/samples", ScriptedResponse::error(500, "500", "down"));
        p.f.fake.on("DELETE", "/rest/v1/samples", ScriptedResponse::error(500, "500", "down"));
        QSignalSpy shown(&p.model, &LibraryContentModel::actionErrorChanged);

        action == 0 ? p.model.toggleSampleFavorite(s) : action == 1 ? p.model.toggleSampleArchived(s)
                                                                    : p.model.deleteOwnSample(s);
        // A delete clears the selection at once, before its request.
        QCOMPARE(p.bindings.selectedSampleIDText(), action == 2 ? QString() : idText(s.id));
        QTRY_VERIFY(p.model.hasActionError());
        QCOMPARE(p.model.actionError(), message);
        QCOMPARE(p.f.library.samples(), QList<Sample>{s}); // nothing changed locally
        QVERIFY(!p.model.isFavorite(s)); // the menu still offers "Star"

        p.model.clearActionError();
        QVERIFY(!p.model.hasActionError());
        // Another failure shows again.
        p.model.toggleSampleFavorite(s);
        QTRY_COMPARE(shown.size(), 3);
        QVERIFY(p.model.hasActionError());
    }

    void deleteRemovesTheDesignThroughSync()
    {
        Pane p;
        const QList<Sample> designs = threeDesigns();
        p.f.library.setSamples(designs);
        p.bindings.setSelectedSampleID(designs.at(0).id);
        p.f.fake.on("DELETE", "/rest/v1/samples", ScriptedResponse::json(QJsonArray{}));
        p.f.fake.on("DELETE", "/storage/v1/object/screenshots", ScriptedResponse::json(QJsonArray{}));
        p.model.deleteOwnSample(designs.at(1)); // not the selected one
        QTRY_COMPARE(p.f.library.samples().size(), 2);
        QCOMPARE(p.bindings.selectedSampleIDText(), idText(designs.at(0).id));
        QCOMPARE(p.model.entries()->count(), 2);
        QVERIFY(!p.model.hasActionError());
    }

    void withoutAnAccountNothingIsSent()
    {
        Fixture f(false);
        LibraryContentModel model;
        model.setCloudSync(f.service.get());
        model.toggleSampleFavorite(sample(uuid(1), "Pricing"));
        QTRY_COMPARE(model.actionError(), LibraryContentModel::updateFailedMessage);
        QVERIFY(f.fake.requests().isEmpty());
    }

    void noUploadsMessageShowsTheDefaultCaptureKeys()
    {
        const QString keys = ShortcutPresets::keySequenceText(ShortcutPreset::cmdShiftT);
        QCOMPARE(LibraryContentModel::noUploadsMessage(), QStringLiteral("Capture (%1) or upload a screenshot").arg(keys));
    }
};

QTEST_MAIN(TestLibraryContentModel)
#include "tst_librarycontentmodel.moc"
