#include "GlobeController.h"
#include "GlobeGeometry.h"
#include "GlobeMotion.h"
#include "GlobeThumbnailLoader.h"
#include "GlobeTileModel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

// The welcome globe's maths: the tile places on the sphere, their projection and turn, the
// spin, drag and fling, and the click rule.
namespace {

constexpr double tolerance = 1e-4;

bool near(double a, double b, double within = tolerance)
{
    return std::abs(a - b) <= within;
}

QString text(const GlobeVector &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x, 0, 'f', 6).arg(v.y, 0, 'f', 6).arg(v.z, 0, 'f', 6);
}

QImage square()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

// A controller of a 600 × 500 view (R 190, centre (300, 250)) whose globe faces the viewer
// unturned, with 30 square pictures.
struct Globe
{
    Globe()
    {
        controller.setViewWidth(600);
        controller.setViewHeight(500);
        controller.motion().setOrientation({});
        controller.setImages(QList<QImage>(30, square()));
    }

    // The first tile whose placement satisfies `wanted`.
    int tileWhere(const std::function<bool(const GlobePlacement &)> &wanted) const
    {
        const QList<GlobePlacement> placed = controller.placements();
        for (int i = 0; i < placed.size(); ++i) {
            if (wanted(placed.at(i)))
                return i;
        }
        return -1;
    }

    GlobeController controller;
};

// The depths of the tiles in front of −0.2 whose area, grown by 6 points, holds `point`.
QList<double> coveringDepths(const QList<GlobePlacement> &placed, QPointF point)
{
    QList<double> depths;
    for (const GlobePlacement &p : placed) {
        const QRectF area(p.center - QPointF(p.size.width() / 2 + 6, p.size.height() / 2 + 6), p.size + QSizeF(12, 12));
        if (p.depth > -0.2 && area.contains(point))
            depths.append(p.depth);
    }
    return depths;
}

// Turns the globe through a grid of orientations until `wanted` holds for the placements.
bool findOrientation(GlobeController &globe, const std::function<bool(const QList<GlobePlacement> &)> &wanted)
{
    for (int a = 0; a < 63; ++a) {
        for (int b = 0; b < 63; ++b) {
            globe.motion().setOrientation(
                GlobeRotation::about({1, 0, 0}, a * 0.1).after(GlobeRotation::about({0, 1, 0}, b * 0.1)));
            if (wanted(globe.placements()))
                return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(GlobeVector)

class TestGlobe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sphereAnchors_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("point");
        QTest::newRow("first") << 0 << "(0.256038, 0.966667, 0.000000)";
        QTest::newRow("second") << 1 << "(-0.321412, 0.900000, 0.294439)";
        QTest::newRow("last") << 29 << "(0.226642, -0.966667, 0.119117)";
    }

    void sphereAnchors()
    {
        QFETCH(int, index);
        QFETCH(QString, point);
        QCOMPARE(GlobeGeometry::anchors().size(), 30);
        QCOMPARE(text(GlobeGeometry::anchors().at(index)), point);
        QCOMPARE(text(GlobeGeometry::fibonacciSphere(30).at(index)), point);
        for (const GlobeVector &anchor : GlobeGeometry::anchors())
            QVERIFY(near(anchor.length(), 1, 1e-12));
        QVERIFY(GlobeGeometry::fibonacciSphere(0).isEmpty());
    }

    void projection_data()
    {
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("depth");
        const double b = 72; // the edge at depth 0 (0.36 · 200)
        QTest::newRow("identity") << false << QSizeF(10, 10) << QPointF(351.21, 56.67) << QSizeF(72, 72) << 0.0;
        QTest::newRow("initial orientation")
            << true << QSizeF(10, 10) << QPointF(346.66, 84.52) << QSizeF(65.6, 65.6) << -0.3315;
        QTest::newRow("wide picture, aspect 1.8")
            << false << QSizeF(1000, 200) << QPointF(351.21, 56.67) << QSizeF(b * std::sqrt(1.8), b / std::sqrt(1.8))
            << 0.0;
        QTest::newRow("tall picture, aspect 0.5")
            << false << QSizeF(100, 1000) << QPointF(351.21, 56.67) << QSizeF(b * std::sqrt(0.5), b / std::sqrt(0.5))
            << 0.0;
        QTest::newRow("height below 1 uses the width") << false << QSizeF(1.5, 0.5) << QPointF(351.21, 56.67)
                                                       << QSizeF(b * std::sqrt(1.5), b / std::sqrt(1.5)) << 0.0;
    }

    void projection()
    {
        QFETCH(bool, initial);
        QFETCH(QSizeF, image);
        QFETCH(QPointF, center);
        QFETCH(QSizeF, size);
        QFETCH(double, depth);
        const GlobeRotation orientation = initial ? GlobeMotion::initialOrientation : GlobeRotation{};
        const GlobePlacement placed =
            GlobeGeometry::placement(GlobeGeometry::anchors().at(0), image, 200, QPointF(300, 250), orientation);
        QVERIFY2(near(placed.center.x(), center.x(), 0.01) && near(placed.center.y(), center.y(), 0.01),
                 qPrintable(QStringLiteral("%1, %2").arg(placed.center.x()).arg(placed.center.y())));
        QVERIFY2(near(placed.size.width(), size.width(), 0.05) && near(placed.size.height(), size.height(), 0.05),
                 qPrintable(QStringLiteral("%1 × %2").arg(placed.size.width()).arg(placed.size.height())));
        QVERIFY2(near(placed.depth, depth), qPrintable(QString::number(placed.depth)));
        QCOMPARE(placed.projected.z, placed.depth);
    }

    void rotationsStayUnit()
    {
        // A product of length zero falls back to the identity.
        const GlobeRotation zero{{0, 0, 0}, 0};
        QCOMPARE(zero.normalised(), GlobeRotation{});
        QCOMPARE(GlobeRotation{}.after(zero), GlobeRotation{});
        // Turning a quarter about y carries the front point to the right.
        const GlobeRotation quarter = GlobeRotation::about({0, 1, 0}, M_PI / 2);
        QCOMPARE(text(quarter.rotated({0, 0, 1})), "(1.000000, 0.000000, 0.000000)");
        QCOMPARE(text(quarter.after(quarter).rotated({0, 0, 1})), "(0.000000, 0.000000, -1.000000)");
    }

    void frameSteps_data()
    {
        QTest::addColumn<GlobeVector>("velocity");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("secondFrame");
        QTest::addColumn<GlobeVector>("expected");
        const double k = std::exp(-0.11);
        QTest::newRow("from rest, one 0.05 s step")
            << GlobeVector{} << false << 0.05 << GlobeVector{0, 0.16 * (1 - k), 0};
        QTest::newRow("a pause of 1 s counts as 0.05 s")
            << GlobeVector{} << false << 1.0 << GlobeVector{0, 0.16 * (1 - k), 0};
        QTest::newRow("reduce motion fades towards rest")
            << GlobeVector{2, 0.16, 0} << true << 0.05 << GlobeVector{2 * k, 0.16 * k, 0};
        QTest::newRow("a fling fades towards the idle spin")
            << GlobeVector{0, 9, 0} << false << 0.05 << GlobeVector{0, 0.16 + (9 - 0.16) * k, 0};
    }

    void frameSteps()
    {
        QFETCH(GlobeVector, velocity);
        QFETCH(bool, reduceMotion);
        QFETCH(double, secondFrame);
        QFETCH(GlobeVector, expected);
        GlobeMotion motion;
        motion.setVelocity(velocity);
        motion.step(10, reduceMotion);
        // The first frame only starts the clock.
        QCOMPARE(motion.orientation(), GlobeMotion::initialOrientation);
        QCOMPARE(motion.velocity(), velocity);
        QCOMPARE(motion.lastTick(), std::optional(10.0));
        motion.step(10 + secondFrame, reduceMotion);
        QVERIFY2(near(motion.velocity().x, expected.x, 1e-9) && near(motion.velocity().y, expected.y, 1e-9),
                 qPrintable(text(motion.velocity())));
        // The turn is the new velocity over 0.05 s.
        const GlobeVector turn = motion.velocity() * 0.05;
        const GlobeRotation expectedOrientation =
            GlobeRotation::about(turn * (1 / turn.length()), turn.length()).after(GlobeMotion::initialOrientation);
        QVERIFY(near(motion.orientation().w, expectedOrientation.w, 1e-12));
        QVERIFY(near(motion.orientation().axis.y, expectedOrientation.axis.y, 1e-12));
    }

    void dragTurnsWithThePointerOnly()
    {
        GlobeMotion motion;
        motion.setOrientation({});
        motion.step(0, false);
        motion.dragChanged(QPointF(20, 0), 200);
        QVERIFY(motion.isDragging());
        // The first change turns by the whole translation: 20 / 200 rad about y.
        QVERIFY(near(motion.orientation().rotated({0, 0, 1}).x, std::sin(0.1), 1e-12));
        // Frames while dragging change neither orientation nor velocity.
        const GlobeRotation held = motion.orientation();
        motion.step(0.5, false);
        motion.step(1.0, false);
        QCOMPARE(motion.orientation(), held);
        QCOMPARE(motion.velocity(), GlobeMotion::idleVelocity);
        // Later changes turn by the increment only: 20 → 60 is another 0.2 rad.
        motion.dragChanged(QPointF(60, 0), 200);
        QVERIFY(near(motion.orientation().rotated({0, 0, 1}).x, std::sin(0.3), 1e-12));
        // A drag down brings the front point down.
        motion.dragChanged(QPointF(60, 40), 200);
        QVERIFY(motion.orientation().rotated({0, 0, 1}).y < 0);
    }

    void flings_data()
    {
        QTest::addColumn<QPointF>("predicted");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<GlobeVector>("velocity");
        // From (100, 100) with R 200: velocity (4 Δy / R, 4 Δx / R, 0).
        QTest::newRow("length 20 is cut to 9") << QPointF(1100, 100) << false << GlobeVector{0, 9, 0};
        QTest::newRow("length 8 stays") << QPointF(100, 500) << false << GlobeVector{8, 0, 0};
        QTest::newRow("direction kept") << QPointF(700, 900) << false << GlobeVector{9 * 0.8, 9 * 0.6, 0};
        QTest::newRow("reduce motion leaves it at rest") << QPointF(1100, 100) << true << GlobeVector{};
    }

    void flings()
    {
        QFETCH(QPointF, predicted);
        QFETCH(bool, reduceMotion);
        QFETCH(GlobeVector, velocity);
        GlobeMotion motion;
        motion.dragChanged(QPointF(3, 0), 200);
        motion.dragEnded(QPointF(100, 100), predicted, 200, reduceMotion);
        QVERIFY(!motion.isDragging());
        QVERIFY2(near(motion.velocity().x, velocity.x, 1e-9) && near(motion.velocity().y, velocity.y, 1e-9)
                     && motion.velocity().z == 0,
                 qPrintable(text(motion.velocity())));
    }

    void layout_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPointF>("center");
        QTest::newRow("600 × 400") << QSizeF(600, 400) << 152.0 << QPointF(300, 200);
        QTest::newRow("1000 × 1000") << QSizeF(1000, 1000) << 380.0 << QPointF(500, 500);
        QTest::newRow("narrow 300 × 800") << QSizeF(300, 800) << 120.0 << QPointF(150, 400);
    }

    void layout()
    {
        QFETCH(QSizeF, view);
        QFETCH(double, radius);
        QFETCH(QPointF, center);
        GlobeController controller;
        controller.setViewWidth(view.width());
        controller.setViewHeight(view.height());
        QVERIFY(near(controller.radius(), radius));
        QCOMPARE(controller.center(), center);
    }

    // The tile's turn: a tile right of the centre faces right, so its inner (left) edge is
    // nearer and drawn taller than its outer one; a tile above faces up, its lower edge wider.
    void turnFacesOutwards()
    {
        const QSizeF size(60, 60);
        GlobePlacement right;
        right.projected = {std::sin(0.8), 0, std::cos(0.8)};
        right.scale = 1;
        const QMatrix4x4 turnRight = GlobeTileModel::turn(right, size);
        const double leftEdge = (turnRight.map(QPointF(0, 60)) - turnRight.map(QPointF(0, 0))).y();
        const double rightEdge = (turnRight.map(QPointF(60, 60)) - turnRight.map(QPointF(60, 0))).y();
        QVERIFY2(leftEdge > rightEdge, qPrintable(QStringLiteral("%1 %2").arg(leftEdge).arg(rightEdge)));
        // Foreshortened: narrower than it is.
        QVERIFY(turnRight.map(QPointF(60, 30)).x() - turnRight.map(QPointF(0, 30)).x() < 60 * std::cos(0.8) + 1);

        GlobePlacement up;
        up.projected = {0, std::sin(0.8), std::cos(0.8)};
        up.scale = 1;
        const QMatrix4x4 turnUp = GlobeTileModel::turn(up, size);
        const double topEdge = turnUp.map(QPointF(60, 0)).x() - turnUp.map(QPointF(0, 0)).x();
        const double bottomEdge = turnUp.map(QPointF(60, 60)).x() - turnUp.map(QPointF(0, 60)).x();
        QVERIFY2(bottomEdge > topEdge, qPrintable(QStringLiteral("%1 %2").arg(topEdge).arg(bottomEdge)));

        // At the front the tile is only scaled about its centre.
        GlobePlacement front;
        front.projected = {0, 0, 1};
        front.scale = 1.5;
        const QMatrix4x4 turnFront = GlobeTileModel::turn(front, size);
        QCOMPARE(turnFront.map(QPointF(0, 0)), QPointF(-15, -15));
        QCOMPARE(turnFront.map(QPointF(60, 60)), QPointF(75, 75));
    }

    void tileLook_data()
    {
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("opacity");
        QTest::newRow("far pole") << -1.0 << 0.12;
        QTest::newRow("rim") << 0.0 << 0.12 + 0.88 * std::pow(0.5, 1.6);
        QTest::newRow("front") << 1.0 << 1.0;
    }

    void tileLook()
    {
        QFETCH(double, depth);
        QFETCH(double, opacity);
        QVERIFY(near(GlobeTileModel::opacity(depth), opacity, 1e-12));
        QVERIFY(near(GlobeTileModel::opacity(0), 0.41, 0.005));
    }

    void tapRule_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("squishes");
        QTest::addColumn<int>("tongueTaps");
        QTest::newRow("the front tile") << "front" << false << true << 1;
        QTest::newRow("5 points outside the front tile") << "front-slop" << false << true << 1;
        QTest::newRow("a tile at depth -0.3 away from the centre") << "back" << false << false << 0;
        QTest::newRow("centre covered by a front tile") << "centre-front" << false << true << 1;
        QTest::newRow("centre without a tile before it") << "centre-bare" << false << false << 1;
        QTest::newRow("centre of a globe without pictures") << "centre-empty" << false << false << 1;
        QTest::newRow("corner outside the disc") << "corner" << false << false << 0;
        QTest::newRow("reduce motion") << "front" << true << false << 0;
    }

    void tapRule()
    {
        QFETCH(QString, where);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, squishes);
        QFETCH(int, tongueTaps);
        Globe g;
        GlobeController &globe = g.controller;
        const double r = globe.radius();
        const QPointF c = globe.center();
        int tile = -1;
        QPointF at;
        if (where.startsWith(QLatin1String("front"))) {
            const QList<GlobePlacement> placed = globe.placements();
            tile = int(std::max_element(placed.begin(), placed.end(),
                                        [](const auto &a, const auto &b) { return a.depth < b.depth; })
                       - placed.begin());
            const GlobePlacement &p = placed.at(tile);
            at = where.endsWith(QLatin1String("slop")) ? p.center + QPointF(p.size.width() / 2 + 5, 0) : p.center;
        } else if (where == QLatin1String("back")) {
            QVERIFY(findOrientation(globe, [&](const QList<GlobePlacement> &placed) {
                for (int i = 0; i < placed.size(); ++i) {
                    const GlobePlacement &p = placed.at(i);
                    if (near(p.depth, -0.3, 0.05) && QLineF(p.center, c).length() > 0.4 * r
                        && coveringDepths(placed, p.center).isEmpty()) {
                        tile = i;
                        at = p.center;
                        return true;
                    }
                }
                return false;
            }));
        } else if (where == QLatin1String("centre-front")) {
            // Tile 15 turned to face the viewer.
            const GlobeVector a = GlobeGeometry::anchors().at(15);
            const GlobeRotation toward = GlobeRotation::about({1, 0, 0}, std::atan2(a.y, std::hypot(a.x, a.z)))
                                             .after(GlobeRotation::about({0, 1, 0}, -std::atan2(a.x, a.z)));
            globe.motion().setOrientation(toward);
            QVERIFY(near(globe.placements().at(15).depth, 1, 1e-9));
            tile = 15;
            at = c;
        } else if (where == QLatin1String("centre-bare")) {
            // Turned so that no tile in front of depth −0.2 covers the centre.
            QVERIFY(findOrientation(globe, [&c](const QList<GlobePlacement> &placed) {
                return coveringDepths(placed, c).isEmpty();
            }));
            at = c;
        } else if (where == QLatin1String("centre-empty")) {
            globe.setImages({});
            at = c;
        } else {
            at = QPointF(2, 2);
        }
        globe.setReduceMotion(reduceMotion);
        globe.tap(at);
        QCOMPARE(globe.tongueTaps(), tongueTaps);
        if (tile >= 0)
            QCOMPARE(globe.squishes(tile), squishes ? 1 : 0);
        int total = 0;
        for (int i = 0; i < 30; ++i)
            total += globe.squishes(i);
        QCOMPARE(total, squishes ? 1 : 0);
    }

    void nearerOfOverlappingTilesSquishes()
    {
        Globe g;
        GlobeController &globe = g.controller;
        // Two tiles overlapping at one point: the nearer one wins, twice.
        const QList<GlobePlacement> placed = globe.placements();
        int a = -1, b = -1;
        QPointF at;
        for (int i = 0; i < placed.size() && a < 0; ++i) {
            for (int j = 0; j < placed.size(); ++j) {
                if (i == j || placed.at(i).depth <= -0.2 || placed.at(j).depth <= -0.2)
                    continue;
                const QPointF mid = (placed.at(i).center + placed.at(j).center) / 2;
                const auto covers = [&mid](const GlobePlacement &p) {
                    return QRectF(p.center - QPointF(p.size.width() / 2 + 6, p.size.height() / 2 + 6),
                                  p.size + QSizeF(12, 12))
                        .contains(mid);
                };
                if (covers(placed.at(i)) && covers(placed.at(j))
                    && QLineF(mid, globe.center()).length() > 0.4 * globe.radius()) {
                    a = i;
                    b = j;
                    at = mid;
                    break;
                }
            }
        }
        QVERIFY(a >= 0);
        const int nearer = placed.at(a).depth >= placed.at(b).depth ? a : b;
        const int farther = nearer == a ? b : a;
        QSignalSpy rows(globe.tiles(), &QAbstractItemModel::dataChanged);
        globe.tap(at);
        globe.tap(at);
        QCOMPARE(globe.squishes(nearer), 2);
        QCOMPARE(globe.squishes(farther), 0);
        QCOMPARE(globe.tongueTaps(), 2);
        QCOMPARE(rows.count(), 2);
        QCOMPARE(globe.tiles()->data(globe.tiles()->index(nearer), GlobeTileModel::SquishesRole).toInt(), 2);
    }

    void framesMoveTheTiles()
    {
        Globe g;
        GlobeController &globe = g.controller;
        GlobeTileModel *tiles = globe.tiles();
        QCOMPARE(tiles->rowCount(), 30);
        QSignalSpy rows(tiles, &QAbstractItemModel::dataChanged);
        const double before = tiles->data(tiles->index(3), GlobeTileModel::CenterXRole).toDouble();
        globe.step(1);
        globe.step(1.05);
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.last().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(rows.last().at(1).value<QModelIndex>().row(), 29);
        QVERIFY(tiles->data(tiles->index(3), GlobeTileModel::CenterXRole).toDouble() != before);
        // A tile keeps its rim size; the turn carries the perspective.
        QVERIFY(near(tiles->data(tiles->index(3), GlobeTileModel::BaseWidthRole).toDouble(), 0.36 * 190, 1e-9));
    }

    // A new view size keeps the tiles (their items stay) and gives them the new radius.
    void resizingKeepsTheTiles()
    {
        Globe g;
        GlobeTileModel *tiles = g.controller.tiles();
        QSignalSpy resets(tiles, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&g.controller, &GlobeController::layoutChanged);
        g.controller.setViewHeight(1000); // R = min(380, 240)
        QCOMPARE(resets.count(), 0);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(tiles->rowCount(), 30);
        QVERIFY(near(tiles->data(tiles->index(7), GlobeTileModel::BaseWidthRole).toDouble(), 0.36 * 240, 1e-9));
        QVERIFY(near(tiles->data(tiles->index(7), GlobeTileModel::CenterYRole).toDouble(),
                     g.controller.placements().at(7).center.y(), 1e-9));
    }

    void appearingWithReduceMotionStandsStill()
    {
        GlobeThumbnailLoader offline(GlobeThumbnailLoader::Environment{});
        GlobeController globe;
        globe.setLoader(&offline);
        globe.setReduceMotion(true);
        globe.appear();
        QCOMPARE(globe.motion().velocity(), GlobeVector{});
    }
};

QTEST_MAIN(TestGlobe)
#include "tst_globe.moc"
