// Storage of the local service: uploads, downloads, removal and the render path, with paths
// that try to leave the bucket, uploads that are too large or of the wrong type, and one
// account reaching into another's folder; resumable uploads that survive an interruption.

#include "JsonAssert.h"
#include "ResumableUploads.h"
#include "ServiceFixture.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QByteArray png(int width, int height, QColor color = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

HttpHeaders imageHeaders(bool upsert = false)
{
    return {{"Content-Type", "image/png"}, {"cache-control", "max-age=3600"}, {"x-upsert", upsert ? "true" : "false"}};
}

QByteArray metadata(const QString &bucket, const QString &name, const QString &type = QStringLiteral("video/quicktime"))
{
    return "bucketName " + bucket.toUtf8().toBase64() + ",objectName " + name.toUtf8().toBase64() + ",contentType "
           + type.toUtf8().toBase64() + ",cacheControl " + QByteArray("0").toBase64();
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TestServiceStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void uploadsDownloadsAndRemoves();
    void rendersScaledCopies();
    void refusesPathsThatLeaveTheBucket_data();
    void refusesPathsThatLeaveTheBucket();
    void refusesOversizeAndWrongTypes();
    void keepsAccountsApart();
    void writesOnlyInsideOwnFolder();
    void resumesAnInterruptedUpload();
    void removesStaleUploads();

private:
    QByteArray folder(const ServiceFixture::Account &account) const { return account.id.toLatin1(); }
    std::unique_ptr<ServiceFixture> m_fixture;
    ServiceFixture::Account m_ann;
    ServiceFixture::Account m_bob;
};

void TestServiceStorage::init()
{
    m_fixture = std::make_unique<ServiceFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    m_ann = m_fixture->signUp(QStringLiteral("ann@example.com"));
    m_bob = m_fixture->signUp(QStringLiteral("bob@example.com"));
    QVERIFY(!m_ann.accessToken.isEmpty() && !m_bob.accessToken.isEmpty());
}

void TestServiceStorage::uploadsDownloadsAndRemoves()
{
    const QByteArray image = png(40, 30);
    const QByteArray path = folder(m_ann) + "/shot%20one.png";
    const HttpAnswer stored = m_fixture->storage("POST", "object/screenshots/" + path, &m_ann, image, imageHeaders());
    QCOMPARE(stored.status, 200);
    QCOMPARE(stored.json().toObject().value("Key").toString(), QStringLiteral("screenshots/") + m_ann.id + QStringLiteral("/shot one.png"));
    QCOMPARE(QFile(m_fixture->options.dataDir + "/storage/screenshots/" + m_ann.id + "/shot one.png").size(), image.size());

    // POST again without upsert is a duplicate; PUT replaces.
    const HttpAnswer again = m_fixture->storage("POST", "object/screenshots/" + path, &m_ann, image, imageHeaders());
    QCOMPARE(again.status, 409);
    QCOMPARE(again.json().toObject().value("error").toString(), QStringLiteral("Duplicate"));
    const QByteArray replacement = png(20, 10, Qt::red);
    QCOMPARE(m_fixture->storage("PUT", "object/screenshots/" + path, &m_ann, replacement, imageHeaders()).status, 200);

    const HttpAnswer own = m_fixture->storage("GET", "object/authenticated/screenshots/" + path, &m_ann);
    QCOMPARE(own.status, 200);
    QCOMPARE(own.body, replacement);
    QCOMPARE(own.header("Content-Type"), QByteArray("image/png"));
    QCOMPARE(own.header("Cache-Control"), QByteArray("max-age=3600"));
    // A public bucket is read by anyone, without any key.
    const HttpAnswer open = m_fixture->send("GET", "/storage/v1/object/public/screenshots/" + path, {}, {}, {}, false);
    QCOMPARE(open.status, 200);
    QCOMPARE(open.body, replacement);
    const HttpAnswer part = m_fixture->send("GET", "/storage/v1/object/public/screenshots/" + path, {}, {{"Range", "bytes=2-5"}}, {}, false);
    QCOMPARE(part.status, 206);
    QCOMPARE(part.body, replacement.mid(2, 4));
    QCOMPARE(part.header("Content-Range"), "bytes 2-5/" + QByteArray::number(replacement.size()));

    const QByteArray body = R"({"prefixes":[")" + m_ann.id.toLatin1() + R"(/shot one.png",")" + m_ann.id.toLatin1() + R"(/missing.png"]})";
    const HttpAnswer removed = m_fixture->storage("DELETE", "object/screenshots", &m_ann, body, {{"Content-Type", "application/json"}});
    QCOMPARE(removed.status, 200);
    QCOMPARE(removed.json().toArray().size(), 1);
    QCOMPARE(removed.json().toArray().first().toObject().value("name").toString(), m_ann.id + QStringLiteral("/shot one.png"));
    QCOMPARE(m_fixture->storage("GET", "object/authenticated/screenshots/" + path, &m_ann).status, 404);
    QVERIFY(!QDir(m_fixture->options.dataDir + "/storage/screenshots/" + m_ann.id).exists());
}

void TestServiceStorage::rendersScaledCopies()
{
    const QByteArray path = folder(m_ann) + "/wide.png";
    QCOMPARE(m_fixture->storage("POST", "object/screenshots/" + path, &m_ann, png(800, 400), imageHeaders()).status, 200);
    const auto rendered = [&](const QByteArray &query) {
        const HttpAnswer answer = m_fixture->send("GET", "/storage/v1/render/image/public/screenshots/" + path + query, {}, {}, {}, false);
        return std::pair{answer.status, QImage::fromData(answer.body).size()};
    };
    QCOMPARE(rendered("?width=420&height=600&resize=contain&quality=70"), std::pair(200, QSize(420, 210)));
    QCOMPARE(rendered("?width=200&height=200&resize=cover"), std::pair(200, QSize(200, 200)));
    QCOMPARE(rendered("?width=100&height=100&resize=fill"), std::pair(200, QSize(100, 100)));
    QCOMPARE(rendered("?width=400"), std::pair(200, QSize(400, 200)));
    QCOMPARE(rendered("?width=4000&height=10").first, 400);
    QCOMPARE(rendered("?width=10&resize=stretch").first, 400);
    // The same request again comes from the cache, which holds one copy per size.
    QCOMPARE(rendered("?width=400"), std::pair(200, QSize(400, 200)));
    QCOMPARE(QDir(m_fixture->options.dataDir + "/render-cache").entryList(QDir::Files).size(), 4);
}

void TestServiceStorage::refusesPathsThatLeaveTheBucket_data()
{
    QTest::addColumn<QByteArray>("path"); // {ANN} is Ann's folder
    QTest::newRow("dot-dot") << QByteArray("{ANN}/../{ANN}/x.png");
    QTest::newRow("encoded dot-dot") << QByteArray("{ANN}/%2e%2e/%2E%2E/escape.png");
    QTest::newRow("encoded slash") << QByteArray("{ANN}/..%2F..%2Fescape.png");
    QTest::newRow("encoded backslash") << QByteArray("{ANN}/..%5C..%5Cescape.png");
    QTest::newRow("empty piece") << QByteArray("{ANN}//x.png");
    QTest::newRow("dot piece") << QByteArray("{ANN}/./x.png");
    QTest::newRow("nul") << QByteArray("{ANN}/x%00.png");
    QTest::newRow("only folder") << QByteArray("{ANN}/");
}

void TestServiceStorage::refusesPathsThatLeaveTheBucket()
{
    QFETCH(QByteArray, path);
    path.replace("{ANN}", folder(m_ann));
    const QStringList before = filesBelow(m_fixture->dir.path());
    const HttpAnswer answer = m_fixture->sendRaw("POST", "/storage/v1/object/screenshots/" + path, png(4, 4),
                                                 {{"apikey", m_fixture->anonKey().toLatin1()},
                                                  {"Authorization", "Bearer " + m_ann.accessToken.toLatin1()},
                                                  {"Content-Type", "image/png"}});
    QCOMPARE(answer.status, 400);
    QCOMPARE(answer.json().toObject().value("code").toString(), QStringLiteral("InvalidKey"));
    const QStringList after = filesBelow(m_fixture->dir.path());
    // Nothing new beyond the database's own journal.
    QStringList added;
    for (const QString &file : after) {
        if (!before.contains(file) && !file.contains(QLatin1String("service.sqlite3")))
            added.append(file);
    }
    QCOMPARE(added, QStringList());
    QCOMPARE(m_fixture->sendRaw("GET", "/storage/v1/object/public/screenshots/" + path).status, 400);
}

void TestServiceStorage::refusesOversizeAndWrongTypes()
{
    const QByteArray path = "object/avatars/" + folder(m_ann) + "/big.png";
    QByteArray big(50 * 1024 * 1024 + 1, 'x');
    const HttpAnswer tooBig = m_fixture->storage("POST", path, &m_ann, big, imageHeaders());
    QCOMPARE(tooBig.status, 413);
    VORLA_COMPARE_JSON(tooBig.json(), JsonAssert::parse(R"({"statusCode":"413","error":"Payload too large","code":"EntityTooLarge",
                                                            "message":"The object exceeded the maximum allowed size"})"));
    big.clear();
    const HttpAnswer script = m_fixture->storage("POST", path, &m_ann, "<svg onload=alert(1)/>", {{"Content-Type", "image/svg+xml"}});
    QCOMPARE(script.status, 415);
    QCOMPARE(script.json().toObject().value("message").toString(), QStringLiteral("mime type image/svg+xml is not supported"));
    QCOMPARE(m_fixture->storage("POST", "object/motion-originals/" + folder(m_ann) + "/clip.mov", &m_ann, "x",
                                imageHeaders()).status,
             415);
    QVERIFY(!QFile::exists(m_fixture->options.dataDir + "/storage/avatars/" + m_ann.id + "/big.png"));
}

void TestServiceStorage::keepsAccountsApart()
{
    const QByteArray annPath = folder(m_ann) + "/mine.png";
    QCOMPARE(m_fixture->storage("POST", "object/portfolio/" + annPath, &m_ann, png(4, 4), imageHeaders()).status, 200);
    // Bob can neither write into Ann's folder, nor replace or remove her object.
    QCOMPARE(m_fixture->storage("POST", "object/portfolio/" + folder(m_ann) + "/bobs.png", &m_bob, png(4, 4), imageHeaders()).status, 403);
    QCOMPARE(m_fixture->storage("PUT", "object/portfolio/" + annPath, &m_bob, png(4, 4), imageHeaders()).status, 403);
    const HttpAnswer removed = m_fixture->storage("DELETE", "object/portfolio", &m_bob,
                                                  R"({"prefixes":[")" + annPath + R"("]})", {{"Content-Type", "application/json"}});
    QCOMPARE(removed.json().toArray().size(), 0);
    QCOMPARE(m_fixture->storage("GET", "object/authenticated/portfolio/" + annPath, &m_bob).status, 200);
    // Signed out, nothing is written at all.
    QCOMPARE(m_fixture->storage("POST", "object/portfolio/" + folder(m_ann) + "/anon.png", nullptr, png(4, 4), imageHeaders()).status, 403);

    // A private bucket is read by the folder's owner alone.
    const QByteArray clip = "object/motion-originals/" + folder(m_ann) + "/clip.mov";
    QCOMPARE(m_fixture->storage("POST", clip, &m_ann, "movie", {{"Content-Type", "video/quicktime"}}).status, 200);
    QCOMPARE(m_fixture->storage("GET", "object/authenticated/motion-originals/" + folder(m_ann) + "/clip.mov", &m_ann).body, QByteArray("movie"));
    QCOMPARE(m_fixture->storage("GET", "object/authenticated/motion-originals/" + folder(m_ann) + "/clip.mov", &m_bob).status, 404);
    QCOMPARE(m_fixture->send("GET", "/storage/v1/object/public/motion-originals/" + folder(m_ann) + "/clip.mov").status, 404);
}

// A name is the owner's folder and at least one more piece: an object named as the folder
// itself would take the folder's place and block every later upload into it.
void TestServiceStorage::writesOnlyInsideOwnFolder()
{
    const QString refusal = QStringLiteral("new row violates row-level security policy");
    for (const QByteArray &name : {folder(m_ann), "/" + folder(m_ann)}) {
        const HttpAnswer plain = m_fixture->storage("POST", "object/avatars" + (name.startsWith('/') ? name : "/" + name), &m_ann,
                                                    png(4, 4), imageHeaders(true));
        QCOMPARE(plain.status, 403);
        QCOMPARE(plain.json()["message"].toString(), refusal);
    }
    const HttpAnswer resumable = m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                                    {{"Tus-Resumable", "1.0.0"}, {"Upload-Length", "4"},
                                                     {"Upload-Metadata", metadata("motion-originals", m_ann.id)}});
    QCOMPARE(resumable.status, 403);
    QCOMPARE(resumable.json()["message"].toString(), refusal);
    QVERIFY(!QFileInfo::exists(m_fixture->options.dataDir + "/storage/avatars/" + m_ann.id));

    // The folder takes uploads as before.
    QCOMPARE(m_fixture->storage("POST", "object/avatars/" + folder(m_ann) + "/face.png", &m_ann, png(4, 4), imageHeaders()).status, 200);
    QCOMPARE(m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                {{"Tus-Resumable", "1.0.0"}, {"Upload-Length", "4"},
                                 {"Upload-Metadata", metadata("motion-originals", m_ann.id + "/clip.mov")}})
                 .status,
             201);
}

void TestServiceStorage::resumesAnInterruptedUpload()
{
    QByteArray clip(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < clip.size(); ++i)
        clip[i] = char((i * 7919) % 251);
    const QString name = m_ann.id + QStringLiteral("/take one.mov");
    const HttpHeaders tus{{"Tus-Resumable", "1.0.0"}};
    const HttpAnswer created = m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                                  tus + HttpHeaders{{"Upload-Length", QByteArray::number(clip.size())},
                                                                    {"Upload-Metadata", metadata("motion-originals", name)},
                                                                    {"x-upsert", "false"}});
    QCOMPARE(created.status, 201);
    const QByteArray location = created.header("Location");
    QVERIFY2(location.startsWith("/storage/v1/upload/resumable/"), location.constData());
    const QByteArray upload = location.mid(QByteArray("/storage/v1/").size());
    const auto patch = [&](qint64 offset, const QByteArray &chunk) {
        return m_fixture->storage("PATCH", upload, &m_ann, chunk,
                                  tus + HttpHeaders{{"Upload-Offset", QByteArray::number(offset)},
                                                    {"Content-Type", "application/offset+octet-stream"}});
    };
    const qint64 chunk = 1024 * 1024;
    const HttpAnswer first = patch(0, clip.left(chunk));
    QCOMPARE(first.status, 204);
    QCOMPARE(first.header("Upload-Offset"), QByteArray::number(chunk));

    // The service stops mid-upload; what it acknowledged is still there when it comes back.
    m_fixture->stop();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
    const HttpAnswer head = m_fixture->storage("HEAD", upload, &m_ann, {}, tus);
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("Upload-Offset"), QByteArray::number(chunk));
    QCOMPARE(head.header("Upload-Length"), QByteArray::number(clip.size()));
    QCOMPARE(head.header("Cache-Control"), QByteArray("no-store"));

    // A chunk sent for an offset the server does not hold changes nothing.
    const HttpAnswer stale = patch(0, clip.left(chunk));
    QCOMPARE(stale.status, 409);
    QCOMPARE(stale.header("Upload-Offset"), QByteArray::number(chunk));
    // Nobody else may continue it.
    QCOMPARE(m_fixture->storage("HEAD", upload, &m_bob, {}, tus).status, 404);

    QCOMPARE(patch(chunk, clip.mid(chunk, chunk)).status, 204);
    const HttpAnswer last = patch(2 * chunk, clip.mid(2 * chunk));
    QCOMPARE(last.status, 204);
    QCOMPARE(last.header("Upload-Offset"), QByteArray::number(clip.size()));
    // The answer to the last chunk may be lost: asking again still tells the whole length.
    QCOMPARE(m_fixture->storage("HEAD", upload, &m_ann, {}, tus).header("Upload-Offset"), QByteArray::number(clip.size()));

    const HttpAnswer stored = m_fixture->storage("GET", "object/authenticated/motion-originals/" + folder(m_ann) + "/take%20one.mov", &m_ann);
    QCOMPARE(stored.status, 200);
    QCOMPARE(stored.header("Content-Type"), QByteArray("video/quicktime"));
    QVERIFY(stored.body == clip);

    // The object now exists: creating it again without x-upsert is refused.
    const HttpAnswer again = m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                                tus + HttpHeaders{{"Upload-Length", "3"},
                                                                  {"Upload-Metadata", metadata("motion-originals", name)}});
    QCOMPARE(again.status, 409);
}

void TestServiceStorage::removesStaleUploads()
{
    const HttpHeaders tus{{"Tus-Resumable", "1.0.0"}};
    const auto create = [&](const QString &name, qint64 length) {
        return m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                  tus + HttpHeaders{{"Upload-Length", QByteArray::number(length)},
                                                    {"Upload-Metadata", metadata("motion-originals", m_ann.id + name)}});
    };
    // Too large for the bucket, in another's folder, or not a video: refused before any byte.
    QCOMPARE(create(QStringLiteral("/huge.mov"), 1024LL * 1024 * 1024 + 1).status, 413);
    QCOMPARE(m_fixture->storage("POST", "upload/resumable", &m_bob, {},
                                tus + HttpHeaders{{"Upload-Length", "5"},
                                                  {"Upload-Metadata", metadata("motion-originals", m_ann.id + "/x.mov")}})
                 .status,
             403);
    QCOMPARE(m_fixture->storage("POST", "upload/resumable", &m_ann, {},
                                tus + HttpHeaders{{"Upload-Length", "5"},
                                                  {"Upload-Metadata", metadata("motion-originals", m_ann.id + "/x.txt", "text/plain")}})
                 .status,
             415);

    const HttpAnswer old = create(QStringLiteral("/old.mov"), 10);
    QCOMPARE(old.status, 201);
    const QByteArray oldUpload = old.header("Location").mid(QByteArray("/storage/v1/").size());
    const QString uploads = m_fixture->options.dataDir + QStringLiteral("/storage-uploads");
    QCOMPARE(QDir(uploads).entryList(QDir::Files).size(), 1);

    m_fixture->clock.advance(23LL * 3600 * 1000);
    m_ann = m_fixture->signIn(m_ann.email);
    QCOMPARE(create(QStringLiteral("/new.mov"), 10).status, 201);
    QCOMPARE(m_fixture->storage("HEAD", oldUpload, &m_ann, {}, tus).status, 200);
    m_fixture->clock.advance(2LL * 3600 * 1000);
    m_ann = m_fixture->signIn(m_ann.email);
    QCOMPARE(create(QStringLiteral("/newer.mov"), 10).status, 201);
    QCOMPARE(m_fixture->storage("HEAD", oldUpload, &m_ann, {}, tus).status, 404);
    QCOMPARE(QDir(uploads).entryList(QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(TestServiceStorage)
#include "tst_servicestorage.moc"
