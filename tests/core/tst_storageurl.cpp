#include "ReferenceEntry.h"
#include "Sample.h"
#include "StorageURL.h"

#include <QTest>

using Location = std::optional<StorageObjectLocation>;

class TestStorageURL : public QObject
{
    Q_OBJECT

    const QUrl base{QStringLiteral("https://api.vorla.app")};

private Q_SLOTS:
    void publicURL_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<QString>("url"); // empty: none
        using Path = std::optional<QString>;
        QTest::newRow("absent") << Path() << "";
        QTest::newRow("empty") << Path("") << "";
        QTest::newRow("object path")
            << Path("ABC/2f1c.png") << "https://api.vorla.app/storage/v1/object/public/screenshots/ABC/2f1c.png";
        QTest::newRow("leading slash kept")
            << Path("/x.png") << "https://api.vorla.app/storage/v1/object/public/screenshots//x.png";
        QTest::newRow("not a valid url") << Path("a b.png") << "";
    }
    void publicURL()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(QString, url);
        Sample sample;
        sample.screenshotPath = path;
        const std::optional<QUrl> made = sample.screenshotURL(base);
        QCOMPARE(made.has_value(), !url.isEmpty());
        if (made)
            QCOMPARE(made->toString(QUrl::FullyEncoded), url);
    }

    // A reference's still image: a video's poster from the web host, else the screenshot.
    void referenceImage_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<std::optional<QString>>("motionVersion");
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QString>("url"); // empty: none
        using Text = std::optional<QString>;
        const QString poster = "https://vorla.app/api/motion/9b2e6c1a-4f3d-4e8a-9c7b-0d1e2f3a4b5c/media?kind=poster";
        QTest::newRow("screenshot") << Text("u/s.png") << Text() << "https://vorla.app"
                                    << "https://api.vorla.app/storage/v1/object/public/screenshots/u/s.png";
        QTest::newRow("video") << Text("motion/u/v3.mp4") << Text("v3") << "https://vorla.app" << poster;
        QTest::newRow("video, host with a slash") << Text("motion/u/v3.mp4") << Text("v3") << "https://vorla.app/"
                                                  << poster;
        QTest::newRow("no path") << Text() << Text() << "https://vorla.app" << "";
        QTest::newRow("empty path") << Text("") << Text() << "https://vorla.app" << "";
    }
    void referenceImage()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(std::optional<QString>, motionVersion);
        QFETCH(QString, webHost);
        QFETCH(QString, url);
        ReferenceEntry entry;
        entry.id = QUuid(QStringLiteral("{9B2E6C1A-4F3D-4E8A-9C7B-0D1E2F3A4B5C}"));
        entry.screenshotPath = path;
        entry.motionVersion = motionVersion;
        const std::optional<QUrl> made = entry.imageURL(QUrl(webHost), base);
        QCOMPARE(made.has_value(), !url.isEmpty());
        if (made)
            QCOMPARE(made->toString(QUrl::FullyEncoded), url);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Location>("location");
        const auto at = [](const char *bucket, const char *path) {
            return Location(StorageObjectLocation{bucket, path});
        };
        const QString pub = "https://api.vorla.app/storage/v1/object/public/";
        const QString auth = "https://api.vorla.app/storage/v1/object/authenticated/";

        QTest::newRow("public screenshot") << pub + "screenshots/u/s.png" << at("screenshots", "u/s.png");
        QTest::newRow("authenticated screenshot") << auth + "screenshots/u/s.png" << at("screenshots", "u/s.png");
        QTest::newRow("portfolio") << pub + "portfolio/a/b/c.jpg" << at("portfolio", "a/b/c.jpg");
        QTest::newRow("query and fragment ignored") << pub + "portfolio/p.png?t=1#x" << at("portfolio", "p.png");
        QTest::newRow("percent-decoded path") << pub + "screenshots/u/my%20shot.png"
                                              << at("screenshots", "u/my shot.png");
        QTest::newRow("avatars") << pub + "avatars/u.png" << Location();
        QTest::newRow("bucket letter case") << pub + "Screenshots/u.png" << Location();
        QTest::newRow("ends at the bucket") << pub + "screenshots" << Location();
        QTest::newRow("ends after the bucket slash") << pub + "screenshots/" << Location();
        QTest::newRow("empty piece") << pub + "screenshots/u//s.png" << Location();
        QTest::newRow("trailing slash") << pub + "screenshots/u/" << Location();
        QTest::newRow("dot piece") << pub + "screenshots/./s.png" << Location();
        QTest::newRow("dot-dot piece") << pub + "screenshots/u/../s.png" << Location();
        QTest::newRow("encoded dot-dot piece") << pub + "screenshots/u/%2E%2E/s.png" << Location();
        QTest::newRow("other prefix") << "https://api.vorla.app/storage/v1/object/sign/screenshots/s.png"
                                      << Location();
        QTest::newRow("other host") << "https://cdn.vorla.app/storage/v1/object/public/screenshots/s.png"
                                    << Location();
        QTest::newRow("other scheme") << "http://api.vorla.app/storage/v1/object/public/screenshots/s.png"
                                      << Location();
        QTest::newRow("explicit default port") << "https://api.vorla.app:443/storage/v1/object/public/screenshots/s.png"
                                               << Location();
        QTest::newRow("user name") << "https://me@api.vorla.app/storage/v1/object/public/screenshots/s.png"
                                   << Location();
        QTest::newRow("password") << "https://:pw@api.vorla.app/storage/v1/object/public/screenshots/s.png"
                                  << Location();
        QTest::newRow("empty user information") << "https://@api.vorla.app/storage/v1/object/public/screenshots/s.png"
                                                << Location();
        QTest::newRow("relative") << "/storage/v1/object/public/screenshots/s.png" << Location();
    }
    void parse()
    {
        QFETCH(QString, url);
        QFETCH(Location, location);
        QCOMPARE(parseStorageObjectURL(QUrl(url), base), location);
    }

    void portsMustAgree()
    {
        const QUrl local("http://127.0.0.1:5555");
        QCOMPARE(parseStorageObjectURL(QUrl("http://127.0.0.1:5555/storage/v1/object/public/portfolio/p.png"), local),
                 Location(StorageObjectLocation{"portfolio", "p.png"}));
        QCOMPARE(parseStorageObjectURL(QUrl("http://127.0.0.1:5556/storage/v1/object/public/portfolio/p.png"), local),
                 Location());
        QCOMPARE(parseStorageObjectURL(QUrl("http://127.0.0.1/storage/v1/object/public/portfolio/p.png"), local),
                 Location());
    }

    void publicURLsParseBack()
    {
        const std::optional<QUrl> url = StorageURL::publicURL("portfolio", QString("u/x.png"), base);
        QCOMPARE(parseStorageObjectURL(*url, base), Location(StorageObjectLocation{"portfolio", "u/x.png"}));
    }

    // The storage server's rendition of a public object; nothing for any other address.
    void renderedImageURL_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QString>("rendered"); // empty: none
        const QString object = "https://api.vorla.app/storage/v1/object/public/screenshots/u/a.png";
        const QString render = "https://api.vorla.app/storage/v1/render/image/public/screenshots/u/a.png";
        QTest::newRow("cover") << object << 256 << 256 << true
                               << render + "?width=256&height=256&quality=80&resize=cover";
        QTest::newRow("contain") << object << 420 << 600 << false
                                 << render + "?width=420&height=600&quality=80&resize=contain";
        QTest::newRow("own query in front") << object + "?v=3" << 64 << 64 << true
                                            << render + "?v=3&width=64&height=64&quality=80&resize=cover";
        QTest::newRow("encoded path kept")
            << "https://api.vorla.app/storage/v1/object/public/screenshots/u/my%20shot%231.png" << 128 << 128 << true
            << "https://api.vorla.app/storage/v1/render/image/public/screenshots/u/my%20shot%231.png"
               "?width=128&height=128&quality=80&resize=cover";
        QTest::newRow("local service port kept")
            << "http://127.0.0.1:5556/storage/v1/object/public/portfolio/p.png" << 64 << 64 << true
            << "http://127.0.0.1:5556/storage/v1/render/image/public/portfolio/p.png"
               "?width=64&height=64&quality=80&resize=cover";
        QTest::newRow("authenticated object") << "https://api.vorla.app/storage/v1/object/authenticated/screenshots/u/a.png"
                                              << 64 << 64 << true << "";
        QTest::newRow("already rendered") << render + "?width=64&height=64" << 64 << 64 << true << "";
        QTest::newRow("web page") << "https://vorla.app/api/motion/x/media?kind=poster" << 64 << 64 << true << "";
        QTest::newRow("not an address") << "" << 64 << 64 << true << "";
    }
    void renderedImageURL()
    {
        QFETCH(QString, address);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, cover);
        QFETCH(QString, rendered);
        const std::optional<QUrl> url = StorageURL::renderedImageURL(
            QUrl(address), width, height, 80, cover ? StorageURL::RenderResize::Cover : StorageURL::RenderResize::Contain);
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), rendered);
    }
};

QTEST_GUILESS_MAIN(TestStorageURL)
#include "tst_storageurl.moc"
