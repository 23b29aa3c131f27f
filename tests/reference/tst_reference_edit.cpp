// The reference edit sheet's model against a fake backend: loading with normalised tags, what
// Save sends and when it is possible, tags, archive, delete and their failures.
#include "AlertPresenter.h"
#include "LibraryUiFixtures.h"
#include "ReferenceEditModel.h"
#include "SyncTestFixture.h"
#include "UuidText.h"
#include "WarningGuard.h"

#include <QSignalSpy>
#include <QTest>

using namespace LibraryUiFixtures;
using namespace SyncTest;

namespace {

const QString samplesPath = QStringLiteral("/rest/v1/samples");

QJsonObject row(const Sample &s)
{
    QJsonObject o{{"id", UuidText::upper(s.id)}, {"user_id", userA}, {"name", s.name}, {"category_name", s.categoryName},
                  {"is_favorite", s.isFavorite}, {"is_archived", s.isArchived}, {"is_public", s.isPublic},
                  {"created_at", "2026-01-01T12:00:00.000Z"}, {"updated_at", "2026-01-02T08:00:00.000Z"}};
    o.insert("note", s.note ? QJsonValue(*s.note) : QJsonValue());
    o.insert("tags_raw", s.tagsRaw ? QJsonValue(*s.tagsRaw) : QJsonValue());
    return o;
}

// A sheet for design 1 ("Pricing") with the stored tags `tags`.
struct Sheet
{
    explicit Sheet(std::optional<QString> tags = QStringLiteral("[\"Minimal\", \"Dark UI\"]"), bool inStore = true)
    {
        design.tagsRaw = tags;
        f.service->setLibraryStore(&f.library);
        if (inStore)
            f.library.setSamples({design});
        model.setProperty("libraryStore", QVariant::fromValue(&f.library));
        model.setProperty("cloudSync", QVariant::fromValue(f.service.get()));
        model.setNotifications(&f.notifications);
        model.setSampleID(UuidText::upper(design.id));
        model.load();
    }
    QList<RecordedRequest> patches() const { return f.fake.requestsTo("PATCH", samplesPath); }
    // The sheet saves, and the backend answers with the edited row.
    void saveAnswering(const std::function<void(Sample &)> &edit)
    {
        Sample answer = *model.draft();
        edit(answer);
        f.fake.on("PATCH", samplesPath, ScriptedResponse::json(row(answer)));
    }

    Fixture f;
    Sample design = sample(uuid(1), QStringLiteral("Pricing"));
    ReferenceEditModel model;
};

} // namespace

class TestReferenceEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    // Stored tags show normalised, and that alone is no change.
    void loadNormalisesTags()
    {
        Sheet s;
        QVERIFY(s.model.hasDraft());
        QCOMPARE(s.model.tags(), (QStringList{"minimal", "dark ui"}));
        QVERIFY(!s.model.hasChanges());
        QVERIFY(!s.model.canSave());
    }

    void notInTheLibrary()
    {
        Sheet s(std::nullopt, false);
        QVERIFY(!s.model.hasDraft());
        QVERIFY(!s.model.canSave());
        QCOMPARE(s.model.deleteTitle(), "Delete this design?");
        s.model.save();
        s.model.addTag();
        QVERIFY(s.f.fake.requests().isEmpty());
    }

    // Save is there for a change with a name that is not blank.
    void canSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("same") << "Pricing" << false;
        QTest::newRow("blank") << "  \t" << false;
        QTest::newRow("renamed") << "Pricing v2" << true;
        QTest::newRow("trailing space") << "Pricing " << true;
    }
    void canSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, canSave);
        Sheet s;
        s.model.setName(name);
        QCOMPARE(s.model.canSave(), canSave);
    }

    // Only the changed columns go out; the name is trimmed, the tags stay as stored.
    void saveSendsTheChangedColumns()
    {
        Sheet s;
        s.saveAnswering([](Sample &a) {
            a.name = "Pricing v2";
            a.note = std::nullopt;
            a.isFavorite = true;
        });
        QSignalSpy saved(&s.model, &ReferenceEditModel::saved);
        QSignalSpy closed(&s.model, &ReferenceEditModel::closeRequested);
        s.model.setName("  Pricing v2 ");
        s.model.setIsFavorite(true);
        s.model.save();
        QVERIFY(s.model.isSaving());
        QTRY_VERIFY(!s.model.isSaving());
        QCOMPARE(s.patches().size(), 1);
        const QJsonObject body = s.patches().first().json().toObject();
        QCOMPARE(body.keys(), (QStringList{"is_favorite", "name", "updated_at"}));
        QCOMPARE(body.value("name"), QJsonValue("Pricing v2"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(s.model.error(), QString());
    }

    // Removing the last chip writes null, never empty text; a typed tag is added trimmed, once.
    void tags()
    {
        Sheet s(QStringLiteral("Minimal"));
        s.model.setNewTag("  Bold  ");
        s.model.addTag();
        QCOMPARE(s.model.newTag(), QString());
        QCOMPARE(s.model.tags(), (QStringList{"minimal", "Bold"}));
        s.model.setNewTag("Bold");
        s.model.addTag();
        QCOMPARE(s.model.tags(), (QStringList{"minimal", "Bold"}));
        s.model.setNewTag("a,b");
        s.model.addTag();
        QCOMPARE(s.model.tags(), (QStringList{"minimal", "Bold", "a", "b"}));
        for (const QString &tag : s.model.tags())
            s.model.removeTag(tag);
        QCOMPARE(s.model.draft()->tagsRaw, std::nullopt);

        s.saveAnswering([](Sample &) {});
        s.model.save();
        QTRY_VERIFY(!s.model.isSaving());
        const QJsonObject body = s.patches().first().json().toObject();
        QCOMPARE(body.keys(), (QStringList{"tags_raw", "updated_at"}));
        QVERIFY(body.value("tags_raw").isNull());
    }

    // Archive saves at once, also with a blank name, which keeps the stored one.
    void archiveKeepsTheStoredNameWhenBlank()
    {
        Sheet s;
        s.saveAnswering([](Sample &a) {
            a.isArchived = true;
            a.name = "Pricing";
        });
        QCOMPARE(s.model.archiveTitle(), "Archive");
        s.model.setName("   ");
        s.model.toggleArchived();
        QTRY_VERIFY(!s.model.isSaving());
        QCOMPARE(s.patches().size(), 1);
        const QJsonObject body = s.patches().first().json().toObject();
        QCOMPARE(body.keys(), (QStringList{"is_archived", "updated_at"}));
        QCOMPARE(s.model.archiveTitle(), "Unarchive");
    }

    // A failed archive keeps the flipped flag, so Save is offered; the message says so.
    void failedSaveKeepsTheDraft()
    {
        Sheet s;
        s.f.fake.on("PATCH", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        QSignalSpy closed(&s.model, &ReferenceEditModel::closeRequested);
        s.model.toggleArchived();
        QTRY_VERIFY(!s.model.isSaving());
        QCOMPARE(s.model.error(), "Couldn\u2019t save. Check your connection and try again.");
        QCOMPARE(s.model.archiveTitle(), "Unarchive");
        QVERIFY(s.model.canSave());
        QCOMPARE(closed.size(), 0);
    }

    // Delete asks first; a success closes the sheet and the reference page, a failure says so.
    void deleteDesign_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("pageClosed");
        QTest::newRow("deleted") << 200 << "" << 1;
        QTest::newRow("refused") << 500 << "Couldn\u2019t delete. Please try again." << 0;
    }
    void deleteDesign()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, pageClosed);
        Sheet s;
        s.f.fake.on("DELETE", samplesPath,
                    status < 300 ? ScriptedResponse::json(QJsonArray{}, status)
                                 : ScriptedResponse::error(status, "XX000", "down"));
        s.f.fake.on("DELETE", "/storage/v1/object/screenshots", ScriptedResponse::json(QJsonArray{}));
        AlertPresenter alerts;
        s.model.setProperty("alerts", QVariant::fromValue(&alerts));
        int closedPage = 0;
        s.f.notifications.observe("vorlaCloseReferenceEntry", &s.model, [&](const QVariant &) { ++closedPage; });
        s.model.setName("Typed, not saved");
        s.model.deleteDesign();
        QTRY_VERIFY(alerts.isPresenting());
        QCOMPARE(alerts.title(), "Delete \u201CPricing\u201D?");
        QCOMPARE(alerts.message(), ReferenceEditModel::deleteMessage);
        alerts.answer(1);
        QTRY_COMPARE(s.f.fake.requestsTo("DELETE", samplesPath).size(), 1);
        QTRY_VERIFY(!s.model.isSaving());
        QCOMPARE(s.model.error(), error);
        QCOMPARE(closedPage, pageClosed);
    }

    // A save or delete that ends early (refused, or no service to send it) gives the sheet
    // back: isSaving went on once and off once, and the sheet stays open.
    void savingEndsWithTheWork_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("withService");
        QTest::addColumn<QString>("error");
        const QString saveError = QStringLiteral("Couldn\u2019t save. Check your connection and try again.");
        const QString deleteError = QStringLiteral("Couldn\u2019t delete. Please try again.");
        QTest::newRow("save refused") << false << true << saveError;
        QTest::newRow("save without a service") << false << false << saveError;
        QTest::newRow("delete refused") << true << true << deleteError;
        QTest::newRow("delete without a service") << true << false << deleteError;
    }
    void savingEndsWithTheWork()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, withService);
        QFETCH(QString, error);
        Sheet s;
        s.f.fake.on("PATCH", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        s.f.fake.on("DELETE", samplesPath, ScriptedResponse::error(500, "XX000", "down"));
        if (!withService)
            s.model.setProperty("cloudSync", QVariant::fromValue(static_cast<CloudSyncService *>(nullptr)));
        s.model.setName("Pricing v2");
        QSignalSpy saving(&s.model, &ReferenceEditModel::isSavingChanged);
        QSignalSpy closed(&s.model, &ReferenceEditModel::closeRequested);
        if (deleting)
            s.model.deleteDesign();
        else
            s.model.save();
        QTRY_COMPARE(saving.size(), 2);
        QVERIFY(!s.model.isSaving());
        QCOMPARE(s.model.error(), error);
        QCOMPARE(closed.size(), 0);
    }

    void categoryIcon()
    {
        Sheet s;
        s.model.setCategoryName("Empty States");
        QVERIFY(!s.model.categoryIcon().isEmpty());
        s.model.setCategoryName("Nothing like it");
        QCOMPARE(s.model.categoryIcon(), QString());
    }
};

QTEST_MAIN(TestReferenceEdit)
#include "tst_reference_edit.moc"
