// The shared pieces of the judgment screens: the error banner, the design thumbnail, the
// judge button's request and where the thumbnail loads its picture from.

#include "DesignJudgmentRequest.h"
#include "JudgmentImages.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

const QString longMessage = QStringLiteral(
    "Your draft is kept on this computer. We couldn\u2019t finish the summary yet. Retry to continue the same judgment. "
    "Your draft is kept on this computer. We couldn\u2019t finish the summary yet.");

} // namespace

class TestJudgmentUiParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bannerWrapsAndOnlyAsksToBeDismissed()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.JudgmentUi"), QStringLiteral("JudgmentErrorBanner"),
                               {{"message", longMessage}, {"width", 360}}, {380, 160}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("JudgmentErrorBanner"), QStringLiteral("long")), qPrintable(snapshot.failure()));
        QQuickItem *text = snapshot.item(QStringLiteral("judgmentErrorMessage"));
        QQuickItem *dismiss = snapshot.item(QStringLiteral("judgmentErrorDismiss"));
        QVERIFY(text && dismiss);
        QCOMPARE(text->property("text").toString(), longMessage);
        QVERIFY(text->property("lineCount").toInt() > 1);
        QVERIFY(text->height() >= text->property("contentHeight").toReal()); // never cut
        const auto banner = qobject_cast<QQuickItem *>(snapshot.root());
        QVERIFY(dismiss->mapToItem(banner, QPointF(dismiss->width(), 0)).x() <= banner->width() - 8 + 0.5);
        QVERIFY(dismiss->mapToItem(banner, QPointF(dismiss->width(), 0)).x() >= banner->width() - 8 - 0.5);
        QCOMPARE(dismiss->property("help").toString(), QStringLiteral("Dismiss"));
        QSignalSpy dismissed(snapshot.root(), SIGNAL(dismissed()));
        QTest::mouseClick(snapshot.window(), Qt::LeftButton, {}, centreOf(dismiss));
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(banner->isVisible());
    }

    void thumbnailWithoutADesignShowsThePhoto()
    {
        PageSnapshot snapshot(QStringLiteral("judgment_ui"));
        QVERIFY2(snapshot.load(QStringLiteral("Vorla.JudgmentUi"), QStringLiteral("JudgmentThumbnail"),
                               {{"width", 120}, {"height", 90}}, {140, 110}),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("JudgmentThumbnail"), QStringLiteral("empty")), qPrintable(snapshot.failure()));
        QVERIFY(snapshot.item(QStringLiteral("judgmentThumbnailPlaceholder"))->isVisible());
        QVERIFY(!snapshot.item(QStringLiteral("judgmentThumbnailSpinner"))->isVisible());
    }

    void screenshotURLs_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "https://p.example.co" << "u1/a b.png"
                               << "https://p.example.co/storage/v1/object/authenticated/screenshots/u1/a%20b.png";
        QTest::newRow("project with a path") << "http://127.0.0.1:5400/base/" << "/u1/x.jpg"
                                             << "http://127.0.0.1:5400/base/storage/v1/object/authenticated/screenshots/u1/x.jpg";
        QTest::newRow("no path") << "https://p.example.co" << "" << "";
    }

    void screenshotURLs()
    {
        QFETCH(QString, project);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(JudgmentImages::screenshotURL(QUrl(project), path).toString(QUrl::FullyEncoded), expected);
    }

    void requestsCarryTheirSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::newRow("with a source") << "library" << QVariantMap{{"source", "library"}};
        QTest::newRow("without") << "" << QVariantMap();
    }

    void requestsCarryTheirSource()
    {
        QFETCH(QString, source);
        QFETCH(QVariantMap, userInfo);
        NotificationCenter center;
        DesignJudgmentRequest::setNotificationCenter(&center);
        QSignalSpy posted(&center, &NotificationCenter::posted);
        DesignJudgmentRequest::open(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C33AB"), source);
        DesignJudgmentRequest::open(QStringLiteral("not an id"), source);
        DesignJudgmentRequest::setNotificationCenter(nullptr);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted[0][0].toString(), QStringLiteral("openDesignJudgment"));
        QCOMPARE(posted[0][1].value<QUuid>(), QUuid(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C33AB")));
        QCOMPARE(posted[0][2].toMap(), userInfo);
    }
};

QTEST_MAIN(TestJudgmentUiParts)
#include "tst_judgmentuiparts.moc"
