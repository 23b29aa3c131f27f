#include "BackendTestClient.h"
#include "FakeBackend.h"
#include "NotificationCenter.h"
#include "PageSnapshot.h"
#include "ProfileFixtures.h"
#include "ProfileImages.h"
#include "ProfileItems.h"
#include "RecordingPasteboard.h"
#include "StorageImageLoader.h"
#include "VorlaDesignLanguageModel.h"
#include "VorlaSource.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace ProfileFixtures;
using namespace ProfileItems;

namespace {

void click(QQuickWindow *window, QQuickItem *item, QPointF at = {})
{
    const QPointF local = at.isNull() ? QPointF(item->width() / 2, item->height() / 2) : at;
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(local).toPoint());
}

// The buttons drawn inside `item`, in item order (delegates are items, not QObject children).
QList<QQuickItem *> buttonsUnder(QQuickItem *item)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickAbstractButton"))
            found.append(child);
        else
            found += buttonsUnder(child);
    }
    return found;
}

QString text(QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

VorlaSource source(const QString &id, const QString &label, qint64 count, qint64 fresh, const QString &detail,
                   const QString &icon, const QString &actionTitle, bool opens)
{
    VorlaSource row;
    row.id = id;
    row.label = label;
    row.count = count;
    row.fresh = fresh;
    row.detail = detail;
    row.icon = icon;
    row.actionTitle = actionTitle;
    row.opens = opens;
    return row;
}

} // namespace

// The profile sections drawn offscreen with fixture values, one picture per section, and what
// their clicks do: tiles open reference pages, swatches copy, prompts ask for other pages.
class TestProfileSections : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProfileImages::ImageServer> m_images;
    QList<VorlaEvidence> m_evidence;

    QVariantMap fixtures() const
    {
        QList<VorlaProfilePoint> points{
            point("Let content lead: generous spacing, quiet chrome and a clear reading order.", false,
                  m_evidence.mid(0, 5)),
            point("One confident accent colour against a calm neutral base.", false, m_evidence.mid(2, 1), true),
            point("Editorial type with a clear scale.", false),
            point("Glassy panels and stacked drop shadows.", true, m_evidence.mid(4, 2)),
            point("Gradients used as decoration.", true),
        };
        VorlaInsights minimal;
        minimal.analyzed = 3;
        minimal.radius = 0;

        VorlaSource references = source("references", "References", 1234, 3,
                                        "1180 uploaded · 54 saved · 12 portfolio · 640 analyzed",
                                        "vorla-collections", "Upload", true);
        references.iconImage = m_evidence.first().referenceEntry(QString()).imageURL().value();
        VorlaSource annotations = source("annotations", "Annotations", 7, 0,
                                         "Latest: “The \"quiet\" header keeps the focus on the work”",
                                         "mappin.and.ellipse", "Annotate", true);
        annotations.iconSize = 15;
        annotations.badge = QStringLiteral("Strongest signal");
        VorlaSource feedback = source("feedback", "Feedback", 0, 0,
                                      "Tell your AI tools what they got right or wrong, and they’ll save it here.",
                                      "text.bubble", "Review", false);
        feedback.iconSize = 15;
        const QList<VorlaSource> sources{
            references,
            source("swipes", "Swipes", 12, 2, "9 liked · 3 passed", "vorla-swipe", "Swipe", true),
            annotations,
            feedback,
        };
        return {
            {"evidence", QVariant::fromValue(m_evidence)},
            {"points", QVariant::fromValue(points)},
            {"spectrum", QVariant::fromValue(fullSpectrum())},
            {"insights", QVariant::fromValue(fullInsights())},
            {"minimalInsights", QVariant::fromValue(minimal)},
            {"sources", QVariant::fromValue(sources)},
        };
    }

    // Shows one section of the gallery once its images (drawn in delegates, which the snapshot's
    // own wait does not see) have come.
    bool show(PageSnapshot &snapshot, const QString &section)
    {
        snapshot.window()->setProperty("section", section);
        QQuickItem *root = snapshot.window()->contentItem();
        if (!QTest::qWaitFor([root] { return !imageLoading(root); }))
            return false;
        return snapshot.settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Screenshots and posters come from a local server.
        m_images = std::make_unique<ProfileImages::ImageServer>();

        m_evidence = designs(7);
        m_evidence[1] = design(2, QStringLiteral("motion/u/clip-v2.mp4"));
        m_evidence[6] = design(7, QStringLiteral("")); // no image: the flat fill
    }

    void rendersEverySection()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        const QStringList sections = snapshot.window()->property("sections").toStringList();
        for (const QString &section : sections) {
            QVERIFY2(show(snapshot, section), qPrintable(section + QStringLiteral(": ") + snapshot.failure()));
            QVERIFY2(snapshot.write(QStringLiteral("ProfileGallery"), section),
                     qPrintable(section + QStringLiteral(": ") + snapshot.failure()));
        }
    }

    void hero()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "hero"), qPrintable(snapshot.failure()));
        QQuickItem *full = snapshot.item("fullHero");
        QQuickItem *plain = snapshot.item("plainHero");
        QVERIFY(itemNamed(full, "heroChange")->isVisible());
        QVERIFY(itemNamed(full, "heroTraits")->isVisible());
        QVERIFY(itemNamed(full, "heroEvidence")->isVisible());
        for (const char *name : {"heroChange", "heroTraits", "heroEvidence"})
            QVERIFY2(!itemNamed(plain, name)->isVisible(), name);

        // Every design opens its page from "My Vorla", the one without an image too.
        QSignalSpy opened(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        auto *strip = itemNamed(full, "heroEvidence");
        QList<QQuickItem *> tiles = buttonsUnder(strip);
        QCOMPARE(tiles.size(), m_evidence.size());
        QMetaObject::invokeMethod(tiles.first(), "clicked");
        QMetaObject::invokeMethod(tiles.last(), "clicked");
        click(snapshot.window(), tiles.at(1));
        QCOMPARE(opened.size(), 3);
        const auto first = opened.at(0).at(1).value<ReferenceEntry>();
        const auto last = opened.at(1).at(1).value<ReferenceEntry>();
        const auto clip = opened.at(2).at(1).value<ReferenceEntry>();
        QCOMPARE(first.id, m_evidence.first().id);
        QCOMPARE(first.origin, "My Vorla");
        QCOMPARE(last.id, m_evidence.last().id);
        QCOMPARE(last.origin, "My Vorla");
        QCOMPARE(clip.motionVersion, std::optional<QString>("clip-v2"));
    }

    void banners()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "banner"), qPrintable(snapshot.failure()));
        const auto part = [&](const char *banner, const char *name) {
            return itemNamed(snapshot.item(QLatin1String(banner)), QLatin1String(name));
        };
        QCOMPARE(text(part("readyBanner", "bannerTitle")), "3 new since your last update");
        QVERIFY(part("readyBanner", "bannerUpdateButton")->isVisible());
        QCOMPARE(text(part("staleBanner", "bannerTitle")), "New references since your last update");
        QCOMPARE(text(part("staleBanner", "bannerSubtitle")), "Your next update is in 5m.");
        QVERIFY(!part("staleBanner", "bannerUpdateButton")->isVisible());
        QCOMPARE(text(part("laterBanner", "bannerSubtitle")), "They’ll be included in your next update.");
        QVERIFY(part("updatingBanner", "bannerSpinner")->isVisible());
        QVERIFY(!part("updatingBanner", "bannerIcon")->isVisible());
        QVERIFY(!part("updatingBanner", "bannerUpdateButton")->isVisible());
        QVERIFY(!snapshot.item("hiddenBanner")->isVisible());

        QSignalSpy update(snapshot.item("readyBanner"), SIGNAL(updateRequested()));
        click(snapshot.window(), part("readyBanner", "bannerUpdateButton"));
        QCOMPARE(update.size(), 1);
    }

    void principles()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "principles"), qPrintable(snapshot.failure()));
        QQuickItem *section = snapshot.item("principles");
        QQuickItem *lean = snapshot.item("leanGroup");
        QQuickItem *steer = snapshot.item("steerGroup");
        QCOMPARE(text(itemNamed(lean, "groupTitle")), "Lean into");
        QCOMPARE(text(itemNamed(steer, "groupTitle")), "Steer away from");
        QCOMPARE(steer->y() - (lean->y() + lean->height()), 10.0);
        QCOMPARE(text(itemNamed(section, "sectionDescription")),
                 "What your AI tools read, with the designs each point comes from.");
        // Five designs: three tiles.
        QQuickItem *tiles = itemNamed(lean, "principleTiles");
        int shown = 0;
        for (QQuickItem *child : tiles->childItems())
            shown += child->inherits("QQuickAbstractButton") ? 1 : 0;
        QCOMPARE(shown, 3);
        QQuickItem *feedbackNote = nullptr;
        for (QQuickItem *item : itemsNamed(lean, "fromFeedback")) {
            if (item->isVisible())
                feedbackNote = item;
        }
        QCOMPARE(text(feedbackNote), "From what you told Vorla");

        QSignalSpy copy(section, SIGNAL(copyRequested()));
        click(snapshot.window(), snapshot.item("copyProfileButton"));
        QCOMPARE(copy.size(), 1);

        QVERIFY(!snapshot.item("fullProfileText")->isVisible());
        click(snapshot.window(), snapshot.item("fullProfileToggle"));
        QVERIFY(snapshot.item("fullProfileText")->isVisible());
        QVERIFY2(snapshot.write(QStringLiteral("ProfileGallery"), QStringLiteral("principles-full")),
                 qPrintable(snapshot.failure()));
    }

    void spectrum()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "spectrum"), qPrintable(snapshot.failure()));
        QQuickItem *section = snapshot.item("spectrum");
        QCOMPARE(text(itemNamed(section, "sectionDescription")),
                 "Learned from 8 of your 12 swipes, the ones on analyzed designs.");
        // The first axis leans left from the centre by strength × half the bar.
        QQuickItem *lean = itemNamed(section, "axisLean");
        const qreal bar = lean->parentItem()->width();
        QCOMPARE(lean->width(), 0.8 * bar / 2);
        QCOMPARE(lean->x() + lean->width(), bar / 2);

        QSignalSpy posted(NotificationCenter::defaultCenter(), &NotificationCenter::posted);
        click(snapshot.window(), snapshot.item("weakPrompt"));
        click(snapshot.window(), snapshot.item("swipeMoreButton"));
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).at(0).toString(), "openRateView");
        QCOMPARE(posted.at(1).at(0).toString(), "openRateView");

        section->setProperty("spectrum", QVariant::fromValue(VorlaSpectrum()));
        QVERIFY(!section->isVisible());
    }

    void designLanguage()
    {
        RecordingPasteboard pasteboard;
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "design-language"), qPrintable(snapshot.failure()));
        QQuickItem *full = snapshot.item("fullLanguage");
        auto *model = qobject_cast<VorlaDesignLanguageModel *>(full->property("model").value<QObject *>());
        QVERIFY(model);
        model->setClock(&snapshot.clock());

        // The minimal section: the layout block alone, across the whole row.
        QQuickItem *minimal = snapshot.item("minimalLanguage");
        QVERIFY(!itemNamed(minimal, "paletteBlock")->isVisible());
        QVERIFY(!itemNamed(minimal, "typeBlock")->isVisible());
        QQuickItem *layout = itemNamed(minimal, "layoutBlock");
        QCOMPARE(layout->width(), minimal->width());
        QCOMPARE(text(itemNamed(minimal, "structureValue")), "Square");
        QCOMPARE(text(itemNamed(minimal, "sectionDescription")), "Measured across 3 analyzed references.");

        QQuickItem *swatch = itemNamed(full, "swatch-#4587EC");
        QVERIFY(swatch);
        click(snapshot.window(), swatch, QPointF(swatch->width() / 2, swatch->width() / 2));
        QCOMPARE(pasteboard.texts(), QStringList({"#4587EC"}));
        QCOMPARE(text(itemNamed(swatch, "swatchCaption")), "Copied");
        QVERIFY2(snapshot.write(QStringLiteral("ProfileGallery"), QStringLiteral("design-language-copied")),
                 qPrintable(snapshot.failure()));
        snapshot.clock().advance(1400);
        QCOMPARE(text(itemNamed(swatch, "swatchCaption")), "#4587EC");
    }

    void sources()
    {
        PageSnapshot snapshot(QStringLiteral("profile_ui"));
        QVERIFY2(snapshot.loadUrl(QUrl(QStringLiteral("qrc:/gallery/ProfileGallery.qml")), fixtures()),
                 qPrintable(snapshot.failure()));
        QVERIFY2(show(snapshot, "sources"), qPrintable(snapshot.failure()));
        QQuickItem *list = snapshot.item("sources");
        QVERIFY(snapshot.item("upToDateMark")->isVisible());
        QSignalSpy opened(list, SIGNAL(openRequested(QString)));
        QSignalSpy acted(list, SIGNAL(actionTriggered(QString)));

        click(snapshot.window(), snapshot.item("sourceOpen-swipes"));
        click(snapshot.window(), snapshot.item("sourceOpen-feedback")); // inert row
        click(snapshot.window(), snapshot.item("sourceAction-feedback"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toString(), "swipes");
        QCOMPARE(acted.size(), 1);
        QCOMPARE(acted.first().first().toString(), "feedback");

        QStringList counts;
        for (QQuickItem *item : itemsNamed(list, "sourceCount"))
            counts.append(text(item));
        QCOMPARE(counts, QStringList({"1,234", "12", "7", "0"}));
        QStringList fresh;
        for (QQuickItem *item : itemsNamed(list, "sourceFresh")) {
            if (item->isVisible())
                fresh.append(text(item));
        }
        QCOMPARE(fresh, QStringList({"+3 new", "+2 new"}));

        list->setProperty("upToDate", false);
        QVERIFY(!snapshot.item("upToDateMark")->isVisible());
    }
};

QTEST_MAIN(TestProfileSections)
#include "tst_profile_sections.moc"
