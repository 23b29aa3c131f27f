#include "OnboardingStepProgress.h"
#include "PageSnapshot.h"
#include "RecordingUrlOpener.h"
#include "ServiceWebPage.h"
#include "ShakeCurve.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

void click(QQuickWindow *window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

QColor borderOf(QQuickItem *field)
{
    // The field's first child is its rounded fill with the outline.
    const QObject *border = field->childItems().constFirst()->property("border").value<QObject *>();
    if (border->property("width").toReal() == 0)
        return Qt::transparent;
    return border->property("color").value<QColor>();
}

} // namespace

// The onboarding's shared controls and step chrome, and the service's web pages.
class TestOnboardingControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceWebURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("path") << "/forgot-password" << "https://vorla.app/forgot-password";
        QTest::newRow("path with query") << "/terms?lang=en" << "https://vorla.app/terms?lang=en";
        QTest::newRow("complete https") << "https://example.com/a/b?c=1" << "https://example.com/a/b?c=1";
        QTest::newRow("complete http") << "http://example.com/" << "http://example.com/";
        QTest::newRow("space") << "/forgot password" << "";
        QTest::newRow("broken complete") << "https://exa mple.com" << "";
        QTest::newRow("http without a scheme") << "httpdocs" << "";
        QTest::newRow("other host through user info") << "@evil.example/x" << "";
        QTest::newRow("other host by suffix") << ".evil.example" << "";
        QTest::newRow("other port") << ":8080/x" << "";
    }

    void serviceWebURL()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const QUrl result = ServiceWebPage::serviceWebURL(text, QUrl(QStringLiteral("https://vorla.app")));
        QCOMPARE(result.toString(QUrl::FullyEncoded), url);
    }

    void openServiceWebPageOpensOnlyValidPages()
    {
        RecordingUrlOpener opener;
        ServiceWebPage::openServiceWebPage(QStringLiteral("/forgot-password"));
        ServiceWebPage::openServiceWebPage(QStringLiteral("/forgot password"));
        ServiceWebPage::openServiceWebPage(QStringLiteral("https://example.com/x"));
        const QUrl origin = ServiceEndpoints::current().webHost;
        QCOMPARE(opener.opened().size(), 2);
        QCOMPARE(opener.opened().at(0).host(), origin.host());
        QCOMPARE(opener.opened().at(0).path(), QStringLiteral("/forgot-password"));
        QCOMPARE(opener.opened().at(1), QUrl(QStringLiteral("https://example.com/x")));
    }

    void stepProgress_data()
    {
        QTest::addColumn<int>("stepIndex");
        QTest::addColumn<int>("stepCount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("dots");
        QTest::newRow("first") << 0 << 4 << "Step 1 of 4" << QStringList{"#f8f8f8:14", "#2f2f2f:5", "#2f2f2f:5", "#2f2f2f:5"};
        QTest::newRow("middle") << 2 << 4 << "Step 3 of 4" << QStringList{"#888888:5", "#888888:5", "#f8f8f8:14", "#2f2f2f:5"};
        QTest::newRow("last") << 3 << 4 << "Step 4 of 4" << QStringList{"#888888:5", "#888888:5", "#888888:5", "#f8f8f8:14"};
        QTest::newRow("no steps") << 0 << 0 << "Step 1 of 0" << QStringList{};
    }

    void stepProgress()
    {
        QFETCH(int, stepIndex);
        QFETCH(int, stepCount);
        QFETCH(QString, text);
        QFETCH(QStringList, dots);
        QCOMPARE(OnboardingStepProgress::stepText(stepIndex, stepCount), text);
        QStringList drawn;
        for (int i = 0; i < stepCount; ++i)
            drawn.append(OnboardingStepProgress::dotColor(i, stepIndex).name() + ':'
                         + QString::number(OnboardingStepProgress::dotWidthAt(i, stepIndex)));
        QCOMPARE(drawn, dots);
    }

    void shakeComesToRestAtWholeNumbers()
    {
        for (const qreal whole : {0.0, 1.0, 2.0, 7.0, -3.0})
            QCOMPARE(ShakeCurve::offset(whole), 0.0);
        QCOMPARE(ShakeCurve::offset(0.125), 5.0);
        QCOMPARE(ShakeCurve::offset(0.375), -5.0);
        QCOMPARE(ShakeCurve::offset(1.625), 5.0);
    }

    void galleryDrawsEveryState()
    {
        PageSnapshot snapshot(QStringLiteral("onboarding"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/onboarding-gallery/ControlsGallery.qml")), {}, QSize(1000, 760)),
                 qPrintable(snapshot.failure()));
        QVERIFY2(snapshot.write(QStringLiteral("OnboardingControls"), QStringLiteral("gallery")),
                 qPrintable(snapshot.failure()));

        // Red wins over blue; focus alone is blue; no border otherwise.
        QCOMPARE(borderOf(snapshot.item("errorField")), QColor::fromRgbF(1, 0x8a / 255.0, 0x8a / 255.0, 0.7));
        QCOMPARE(borderOf(snapshot.item("focusedField")), QColor::fromRgbF(0x45 / 255.0, 0x87 / 255.0, 0xec / 255.0, 0.7));
        QCOMPARE(borderOf(snapshot.item("emptyField")), QColor(Qt::transparent));
        QCOMPARE(snapshot.item("emptyField")->height(), 46.0);

        auto *secure = snapshot.item("secureField")->property("input").value<QQuickItem *>();
        QCOMPARE(secure->property("text").toString(), QStringLiteral("hunter22"));
        QVERIFY(!secure->property("displayText").toString().contains(QLatin1String("hunter")));
        QCOMPARE(secure->property("displayText").toString().size(), 8);

        // A long message wraps and grows; a short one keeps one line.
        QVERIFY(snapshot.item("errorMessage")->height() > snapshot.item("infoMessage")->height() + 10);

        // Busy and dimmed change the look only: the click still runs the action.
        QQuickItem *busy = snapshot.item("primaryBusyDimmed");
        QCOMPARE(busy->height(), 40.0);
        click(snapshot.window(), busy);
        click(snapshot.window(), snapshot.item("primary"));
        QCOMPARE(snapshot.root()->property("clicks").toInt(), 2);

        // Without a skip action the band keeps its height and shows no button; in preview it
        // sits 30 lower.
        QCOMPARE(snapshot.item("bandWithSkip")->height(), 40.0);
        QCOMPARE(snapshot.item("bandPreview")->height(), 70.0);
        auto skipButtons = snapshot.item("bandPreview")->findChildren<QQuickItem *>(QStringLiteral("skipButton"));
        QVERIFY(!skipButtons.isEmpty() && !skipButtons.constFirst()->isVisible());
        auto backButtons = snapshot.item("barLast")->findChildren<QQuickItem *>(QStringLiteral("backButton"));
        QVERIFY(!backButtons.isEmpty() && !backButtons.constFirst()->isVisible());
        QCOMPARE(snapshot.item("barFirst")->height(), 68.0);
    }
};

QTEST_MAIN(TestOnboardingControls)
#include "tst_onboardingcontrols.moc"
