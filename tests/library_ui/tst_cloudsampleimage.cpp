#include "PendingWork.h"
#include "CloudSampleImageLoader.h"
#include "LibraryUiFixtures.h"
#include "QmlTestHelper.h"

#include <QSignalSpy>
#include <QTest>

using namespace LibraryUiFixtures;
using Phase = CloudSampleImageLoader::Phase;

namespace {

// The phases a loader passes through, in order. A load may end before the call that started
// it returns (a file read finished before it was awaited), so tests read the passage rather
// than the phase right after the call.
struct PhaseRecorder
{
    QList<Phase> phases;
    explicit PhaseRecorder(CloudSampleImageLoader *loader)
    {
        QObject::connect(loader, &CloudSampleImageLoader::phaseChanged, loader,
                         [this, loader] { phases.append(loader->phase()); });
    }
};

Sample withPath(std::optional<QString> path, int n = 1)
{
    Sample s = sample(uuid(n), QStringLiteral("Card"));
    s.screenshotPath = std::move(path);
    return s;
}

} // namespace

class TestCloudSampleImage : public QObject
{
    Q_OBJECT

    CloudSampleImageLoader *load(QmlTestHelper &qml, const Sample &s, int maxPixelSize = 0)
    {
        QObject *root = qml.loadData("import Vorla.LibraryUi\nCloudSampleImageLoader {}\n",
                                     {{"sample", QVariant::fromValue(s)}, {"maxPixelSize", maxPixelSize}});
        return qobject_cast<CloudSampleImageLoader *>(root);
    }

private Q_SLOTS:
    // Without a screenshot, or with an empty path, there is nothing to load or retry.
    void noScreenshot_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::newRow("no path") << std::optional<QString>();
        QTest::newRow("empty path") << std::optional<QString>(QString());
    }
    void noScreenshot()
    {
        QFETCH(std::optional<QString>, path);
        CacheFixture f;
        QmlTestHelper qml;
        CloudSampleImageLoader *loader = load(qml, withPath(path));
        QVERIFY(loader);
        QCOMPARE(loader->phase(), Phase::NoScreenshot);
        QVERIFY(!loader->isLoading());
        PendingWork::finish();
        QCOMPARE(loader->phase(), Phase::NoScreenshot);
        QVERIFY(qml.warnings().isEmpty());
    }

    // A failure, Retry, the spinner, then the image.
    void retryAfterFailure()
    {
        CacheFixture f;
        QmlTestHelper qml;
        const Sample s = withPath(QStringLiteral("u1/card.png"));
        CloudSampleImageLoader *loader = load(qml, s, 144);
        QTRY_COMPARE(loader->phase(), Phase::Failed);
        QVERIFY(!loader->isLoading());

        f.addScreenshot(s.id);
        PhaseRecorder recorded(loader);
        loader->retry();
        QTRY_COMPARE(loader->phase(), Phase::Loaded);
        QCOMPARE(recorded.phases, (QList<Phase>{Phase::Waiting, Phase::Loaded}));
        QVERIFY(!loader->isLoading());
    }

    // The thumbnail of that size with a maximum, the full screenshot without.
    void sizeChoosesThumbnailOrImage_data()
    {
        QTest::addColumn<int>("maxPixelSize");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("thumbnail") << 144 << QSize(144, 90);
        QTest::newRow("full screenshot") << 0 << QSize(320, 200);
    }
    void sizeChoosesThumbnailOrImage()
    {
        QFETCH(int, maxPixelSize);
        QFETCH(QSize, shown);
        CacheFixture f;
        QmlTestHelper qml;
        const Sample s = withPath(QStringLiteral("u1/card.png"));
        f.addScreenshot(s.id, {320, 200});
        CloudSampleImageLoader *loader = load(qml, s, maxPixelSize);
        QTRY_COMPARE(loader->phase(), Phase::Loaded);
        QCOMPARE(loader->sourceSize(), shown);
    }

    // A later load of the same design that finds nothing keeps the image; another design
    // starts afresh.
    void laterEmptyAnswerKeepsTheImage()
    {
        CacheFixture f;
        QmlTestHelper qml;
        Sample s = withPath(QStringLiteral("u1/card.png"));
        f.addScreenshot(s.id);
        CloudSampleImageLoader *loader = load(qml, s, 144);
        QTRY_COMPARE(loader->phase(), Phase::Loaded);

        QCoro::waitFor(f.cache.clearAll());
        s.screenshotPath = QStringLiteral("u1/moved.png");
        QSignalSpy loading(loader, &CloudSampleImageLoader::loadingChanged);
        loader->setSample(s);
        QTRY_COMPARE(loading.count(), 2); // started, then ended
        QCOMPARE(loader->phase(), Phase::Loaded);
        QCOMPARE(loader->sourceSize(), QSize(144, 90));

        PhaseRecorder recorded(loader);
        loader->setSample(withPath(QStringLiteral("u2/other.png"), 2));
        QTRY_COMPARE(loader->phase(), Phase::Failed);
        QCOMPARE(recorded.phases, (QList<Phase>{Phase::Waiting, Phase::Failed}));
        QVERIFY(loader->sourceSize().isEmpty());
    }

    // A load overtaken by another design's changes nothing when it ends.
    void overtakenLoadChangesNothing()
    {
        CacheFixture f;
        QmlTestHelper qml;
        const Sample shown = withPath(QStringLiteral("u2/card.png"), 2);
        f.addScreenshot(shown.id);
        CloudSampleImageLoader *loader = load(qml, withPath(QStringLiteral("u1/missing.png")), 144);
        loader->setSample(shown);
        QTRY_COMPARE(loader->phase(), Phase::Loaded);
        QSignalSpy changes(loader, &CloudSampleImageLoader::phaseChanged);
        PendingWork::finish();
        QCOMPARE(loader->phase(), Phase::Loaded);
        QVERIFY(changes.isEmpty());
    }
};

QTEST_MAIN(TestCloudSampleImage)
#include "tst_cloudsampleimage.moc"
