// A full disk: a write that cannot be stored is answered 507 and leaves nothing behind, reads
// go on, and the same write goes through once there is room again.

#include "FullDisk.h"
#include "ObjectStore.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"
#include "SqlFailure.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

namespace {

const QByteArray design = "5f000000-0000-4000-8000-000000000001";
const QByteArray storedPicture = "old.png";

QJsonObject databaseFull()
{
    return {{"code", "53100"}, {"details", QJsonValue::Null}, {"hint", QJsonValue::Null},
            {"message", "The disk is full, so the change was not stored."}};
}

QJsonObject storageFull()
{
    return {{"statusCode", "507"}, {"error", "Insufficient Storage"}, {"code", "InsufficientStorage"},
            {"message", "The disk is full, so the file was not stored."}};
}

const HttpHeaders pictureHeaders{{"Content-Type", "image/png"}, {"x-upsert", "true"}};

} // namespace

class TestServiceDiskFull : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(FullDisk::install()); }
    void init();
    void cleanup();

    void refusesWritesUntilThereIsRoom_data();
    void refusesWritesUntilThereIsRoom();
    void dropsTheChangesOfAFailedCommit();
    void keepsObjectsWholeWithoutRoomForTheirBytes();

private:
    HttpAnswer write(const QByteArray &kind, const QByteArray &method, const QByteArray &path, const QByteArray &body);
    // Every stored row the writes below may touch, and the files of the object store.
    QByteArray everything();

    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann;
    ServiceFixture::Account m_bob;
};

void TestServiceDiskFull::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
    QCOMPARE(m_fixture->rest("PATCH", "profiles?id=eq." + m_bob.id.toLatin1(), &m_bob, R"({"is_profile_public":true})").status, 204);
    const QJsonObject cards{{"id", QString::fromLatin1(design)}, {"user_id", m_ann.id}, {"name", "Cards"},
                            {"category_name", "c"}, {"is_public", true}};
    const HttpAnswer posted = m_fixture->rest("POST", "samples", &m_ann, QJsonDocument(cards).toJson(QJsonDocument::Compact));
    QCOMPARE(posted.status, 201);
    QCOMPARE(m_fixture->storage("POST", "object/screenshots/" + m_ann.id.toLatin1() + '/' + storedPicture, &m_ann, "old bytes",
                                pictureHeaders)
                 .status,
             200);
}

void TestServiceDiskFull::cleanup()
{
    FullDisk::setFull(false);
    m_fixture.reset();
}

HttpAnswer TestServiceDiskFull::write(const QByteArray &kind, const QByteArray &method, const QByteArray &path,
                                      const QByteArray &body)
{
    QByteArray expandedPath = path;
    QByteArray expandedBody = body;
    for (QByteArray *text : {&expandedPath, &expandedBody})
        text->replace("{ANN}", m_ann.id.toLatin1()).replace("{BOB}", m_bob.id.toLatin1()).replace("{DESIGN}", design);
    if (kind == "storage")
        return m_fixture->storage(method, expandedPath, &m_ann, expandedBody, pictureHeaders);
    return m_fixture->rest(method, expandedPath, &m_ann, expandedBody);
}

QByteArray TestServiceDiskFull::everything()
{
    QByteArray all = m_fixture->storedRows({"samples", "saves", "friend_suggestion_dismissals", "storage_objects"});
    QDirIterator files(m_fixture->service->objects().root(), QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (files.hasNext())
        names.append(files.next());
    names.sort();
    for (const QString &name : names) {
        QFile file(name);
        all += name.toUtf8() + '=' + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?")) + '\n';
    }
    return all;
}

void TestServiceDiskFull::refusesWritesUntilThereIsRoom_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("stored"); // the status once there is room

    const auto row = [](const char *name, const char *kind, const char *method, const char *path, const char *body, int stored) {
        QTest::newRow(name) << QByteArray(kind) << QByteArray(method) << QByteArray(path) << QByteArray(body) << stored;
    };
    row("new design", "rest", "POST", "samples", R"({"user_id":"{ANN}","name":"New","category_name":"c"})", 201);
    row("several designs", "rest", "POST", "samples",
        R"([{"user_id":"{ANN}","name":"One","category_name":"c"},{"user_id":"{ANN}","name":"Two","category_name":"c"}])", 201);
    row("renamed design", "rest", "PATCH", "samples?id=eq.{DESIGN}", R"({"name":"Renamed"})", 204);
    row("removed design", "rest", "DELETE", "samples?id=eq.{DESIGN}", "", 204);
    row("saved design and its count", "rest", "POST", "saves", R"({"user_id":"{ANN}","sample_id":"{DESIGN}"})", 201);
    row("procedure", "rest", "POST", "rpc/dismiss_friend_suggestion", R"({"p_hidden_user_id":"{BOB}"})", 204);
    row("new file", "storage", "POST", "object/screenshots/{ANN}/new.png", "new bytes", 200);
    row("replaced file", "storage", "PUT", "object/screenshots/{ANN}/old.png", "new bytes", 200);
}

void TestServiceDiskFull::refusesWritesUntilThereIsRoom()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, stored);
    const QByteArray before = everything();

    FullDisk::setFull(true);
    const HttpAnswer refused = write(kind, method, path, body);
    QVERIFY2(refused.status == 507, refused.body.constData());
    QCOMPARE(refused.json().toObject(), kind == "storage" ? storageFull() : databaseFull());
    // Reads go on.
    const HttpAnswer designs = m_fixture->rest("GET", "samples?select=name,saves_count", &m_ann);
    QCOMPARE(designs.status, 200);
    QCOMPARE(designs.json(), QJsonValue(QJsonArray{QJsonObject{{"name", "Cards"}, {"saves_count", 0}}}));
    const HttpAnswer picture = m_fixture->storage("GET", "object/authenticated/screenshots/" + m_ann.id.toLatin1() + "/old.png", &m_ann);
    QCOMPARE(picture.status, 200);
    QCOMPARE(picture.body, QByteArray("old bytes"));

    FullDisk::setFull(false);
    QCOMPARE(everything(), before);
    const HttpAnswer written = write(kind, method, path, body);
    QVERIFY2(written.status == stored, written.body.constData());
    QVERIFY(everything() != before);
}

// SQLite hands a transaction's changes over before it writes them: a COMMIT that then fails
// for want of space must not leave them to be sent to subscribers.
void TestServiceDiskFull::dropsTheChangesOfAFailedCommit()
{
    ServiceDatabase &db = m_fixture->service->database();
    ChangeCapture &capture = db.changeCapture();
    db.setAfterCommit({});
    capture.setCommittedSignal({});
    capture.setEnabled(true);
    capture.takeCommitted();
    QSqlQuery rename = db.prepare(QStringLiteral("UPDATE samples SET name = ? WHERE id = ?"), {QStringLiteral("Lost"), QString::fromLatin1(design)});

    FullDisk::setFull(true);
    QVERIFY(db.begin());
    QVERIFY(rename.exec());
    QVERIFY(!db.commit());
    QVERIFY(SqlFailure::isOutOfSpace(db.lastError()));
    db.rollback();
    FullDisk::setFull(false);
    QVERIFY(capture.takeCommitted().empty());

    QVERIFY(db.begin());
    QVERIFY(rename.exec());
    QVERIFY(db.commit());
    QCOMPARE(capture.takeCommitted().size(), std::size_t(1));
}

// No room for an object's bytes: the object stays as it was, and no part of the new file is
// left in the store.
void TestServiceDiskFull::keepsObjectsWholeWithoutRoomForTheirBytes()
{
    bool full = true;
    m_fixture->service->objects().setByteWriter([&full](QFileDevice &file, const QByteArray &bytes) {
        if (!full)
            return ObjectStore::writeWhole(file, bytes);
        file.write(bytes.left(4)); // part of it got out before the disk filled up
        return QFileDevice::ResourceError;
    });
    const QByteArray before = everything();
    const QByteArray folder = "object/screenshots/" + m_ann.id.toLatin1() + '/';
    for (const QByteArray &name : {QByteArray("old.png"), QByteArray("new.png")}) {
        const HttpAnswer refused = m_fixture->storage("POST", folder + name, &m_ann, "new bytes", pictureHeaders);
        QCOMPARE(refused.status, 507);
        QCOMPARE(refused.json().toObject(), storageFull());
    }
    QCOMPARE(everything(), before);
    full = false;
    QCOMPARE(m_fixture->storage("POST", folder + "new.png", &m_ann, "new bytes", pictureHeaders).status, 200);
    QCOMPARE(m_fixture->storage("GET", "object/authenticated/screenshots/" + m_ann.id.toLatin1() + "/new.png", &m_ann).body,
             QByteArray("new bytes"));
}

QTEST_GUILESS_MAIN(TestServiceDiskFull)
#include "tst_servicediskfull.moc"
