#include "CaptureConfirmation.h"

#include <QEasingCurve>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// The droplets leave when the tongue is 0.36 into its motion.
constexpr qreal dropletStartFraction = 0.36;

QString svgNumber(qreal value)
{
    return QString::number(value, 'f', 2);
}

QString svgPoint(qreal x, qreal y)
{
    return svgNumber(x) + QLatin1Char(' ') + svgNumber(y);
}

QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

struct Key
{
    qreal time;
    qreal value;
};

// The value at `t` (0 to 1) between keys, each segment eased by `ease(segment, fraction)`.
template<size_t N, typename Ease>
qreal keyframes(qreal t, const std::array<Key, N> &keys, Ease ease)
{
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < N; ++i) {
        if (t <= keys[i].time) {
            const qreal span = keys[i].time - keys[i - 1].time;
            const qreal fraction = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * ease(i - 1, fraction);
        }
    }
    return keys.back().value;
}

qreal linear(size_t, qreal fraction)
{
    return fraction;
}

qreal tongueFraction(qreal elapsedMs)
{
    return std::clamp(elapsedMs / CaptureConfirmation::tongueDurationMs, 0.0, 1.0);
}

} // namespace

CaptureConfirmation::CaptureConfirmation(QObject *parent)
    : QObject(parent)
{
}

bool CaptureConfirmation::shouldAnimate(bool hasScreen, bool reduceMotion, bool canShowTransparentWindows,
                                        const QSizeF &selection)
{
    return hasScreen && !reduceMotion && canShowTransparentWindows && selection.width() > minimumAnimatedSide
           && selection.height() > minimumAnimatedSide;
}

qreal CaptureConfirmation::tongueWidth(qreal selectionWidth)
{
    return 0.8 * selectionWidth;
}

qreal CaptureConfirmation::tongueHeight(qreal selectionHeight)
{
    return selectionHeight + std::max(0.22 * selectionHeight, 56.0);
}

qreal CaptureConfirmation::tipRadius(qreal tongueWidth, qreal tongueHeight)
{
    return std::min(0.5 * tongueHeight, 0.62 * tongueWidth);
}

qreal CaptureConfirmation::creaseInset(qreal tongueWidth, qreal tongueHeight)
{
    return std::min({180.0, 0.42 * tongueHeight, 0.5 * tongueWidth});
}

qreal CaptureConfirmation::creaseWidth(qreal tongueWidth)
{
    return std::max(0.014 * tongueWidth, 2.5);
}

qreal CaptureConfirmation::dropletReach(qreal selectionWidth)
{
    return std::min(0.5 * selectionWidth + 180, 420.0);
}

QString CaptureConfirmation::tonguePath(qreal tw, qreal th)
{
    const qreal r = tipRadius(tw, th);
    // Drawn base up; y is flipped so that the tip is at the top of the box.
    auto p = [th](qreal x, qreal y) { return svgPoint(x, th - y); };
    return QStringLiteral("M %1 C %2 %3 %4 C %5 %6 %7 C %8 %9 %10 C %11 %12 %13 Z")
        .arg(p(0.04 * tw, 0))
        .arg(p(-0.02 * tw, 0.3 * th), p(-0.03 * tw, th - 1.4 * r), p(0, th - r))
        .arg(p(0.02 * tw, th - 0.25 * r), p(0.2 * tw, th), p(0.5 * tw, th))
        .arg(p(0.8 * tw, th), p(0.98 * tw, th - 0.25 * r), p(tw, th - r))
        .arg(p(1.03 * tw, th - 1.4 * r), p(1.02 * tw, 0.3 * th), p(0.96 * tw, 0));
}

QString CaptureConfirmation::creasePath(qreal tw, qreal th)
{
    const qreal c = creaseInset(tw, th);
    auto p = [th](qreal x, qreal y) { return svgPoint(x, th - y); };
    return QStringLiteral("M %1 C %2 %3 %4")
        .arg(p(0.5 * tw, 0.1 * th), p(0.5 * tw - 0.012 * tw, 0.45 * th), p(0.5 * tw + 0.01 * tw, 0.7 * th),
             p(0.5 * tw, th - 0.7 * c));
}

qreal CaptureConfirmation::tongueRise(qreal elapsedMs)
{
    static const QEasingCurve rise = cubic(0.2, 0.9, 0.3, 1.0);
    static const QEasingCurve retreat = cubic(0.6, 0.0, 0.8, 0.4);
    constexpr std::array keys{Key{0, 0}, Key{0.42, 1}, Key{0.5, 1}, Key{1, 0}};
    return keyframes(tongueFraction(elapsedMs), keys, [](size_t segment, qreal fraction) {
        return segment == 0 ? rise.valueForProgress(fraction)
                            : segment == 2 ? retreat.valueForProgress(fraction) : fraction;
    });
}

qreal CaptureConfirmation::tongueScaleX(qreal elapsedMs)
{
    constexpr std::array keys{Key{0, 0.92}, Key{0.32, 1.05}, Key{0.46, 0.98}, Key{0.6, 1}, Key{1, 0.9}};
    return keyframes(tongueFraction(elapsedMs), keys, linear);
}

qreal CaptureConfirmation::imageOpacity(qreal elapsedMs)
{
    constexpr std::array keys{Key{0, 1}, Key{0.43, 1}, Key{0.44, 0}, Key{1, 0}};
    return keyframes(tongueFraction(elapsedMs), keys, linear);
}

qreal CaptureConfirmation::dropletPathProgress(qreal t)
{
    static const QEasingCurve flight = cubic(0.15, 0.6, 0.4, 1.0);
    return flight.valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal CaptureConfirmation::dropletOpacity(qreal t)
{
    // Invisible before its start and after its end.
    if (t <= 0 || t >= 1)
        return 0;
    constexpr std::array keys{Key{0, 0}, Key{0.06, 1}, Key{0.7, 1}, Key{1, 0}};
    return keyframes(t, keys, linear);
}

qreal CaptureConfirmation::dropletScale(qreal t)
{
    constexpr std::array keys{Key{0, 0.5}, Key{0.2, 1.1}, Key{1, 0.7}};
    return keyframes(std::clamp(t, 0.0, 1.0), keys, linear);
}

QColor CaptureConfirmation::gradientBaseColor()
{
    return QColor::fromRgbF(0.93f, 0.24f, 0.38f);
}

QColor CaptureConfirmation::accentColor()
{
    return QColor::fromRgbF(1.0f, 0.36f, 0.48f);
}

QColor CaptureConfirmation::gradientTipColor()
{
    return QColor::fromRgbF(1.0f, 0.52f, 0.62f);
}

QColor CaptureConfirmation::creaseColor()
{
    return QColor::fromRgbF(0.84f, 0.2f, 0.34f, 0.55f);
}

const QList<QColor> &CaptureConfirmation::spitPalette()
{
    static const QList<QColor> palette{
        QColor::fromRgbF(1.0f, 0.23f, 0.36f), QColor::fromRgbF(1.0f, 0.54f, 0.0f),
        QColor::fromRgbF(1.0f, 0.84f, 0.04f), QColor::fromRgbF(0.2f, 0.78f, 0.35f),
        QColor::fromRgbF(0.2f, 0.82f, 1.0f),  QColor::fromRgbF(0.23f, 0.48f, 1.0f),
        QColor::fromRgbF(0.69f, 0.32f, 0.87f), QColor::fromRgbF(1.0f, 0.36f, 0.66f),
    };
    return palette;
}

QList<CaptureConfirmation::Droplet> CaptureConfirmation::droplets(const QRectF &selection, qreal tw,
                                                                  std::mt19937 &random)
{
    auto uniform = [&random](qreal low, qreal high) { return std::uniform_real_distribution<qreal>(low, high)(random); };
    const qreal reach = dropletReach(selection.width());
    const int delayMs = int(std::lround(dropletStartFraction * tongueDurationMs));
    QList<Droplet> drops;
    for (int i = 0; i < dropletCount; ++i) {
        Droplet drop;
        drop.size = i % 5 == 0 ? uniform(4, 6) : uniform(8, 16);
        drop.color = spitPalette().at(i % spitPalette().size());
        // From just under the top edge, up and out, then down.
        drop.start = QPointF(selection.center().x() + uniform(-0.32 * tw, 0.32 * tw), selection.top() + 6);
        const qreal angle = uniform(0.25, std::numbers::pi - 0.25);
        const qreal distance = uniform(0.35, 1) * reach;
        const qreal dx = std::cos(angle) * distance;
        const qreal rise = std::sin(angle) * distance * 0.6;
        const qreal fall = uniform(40, 170);
        drop.end = drop.start + QPointF(dx, fall);
        drop.control = drop.start + QPointF(0.55 * dx, -(rise + 40));
        drop.durationMs = int(std::lround(uniform(500, 750)));
        drop.delayMs = delayMs + int(std::lround(uniform(0, 50)));
        drops.append(drop);
    }
    return drops;
}

QVariantList CaptureConfirmation::dropletsForView(const QRectF &selection)
{
    static std::mt19937 random{std::random_device{}()};
    QVariantList list;
    for (const Droplet &drop : droplets(selection, tongueWidth(selection.width()), random)) {
        list.append(QVariantMap{{QStringLiteral("size"), drop.size},
                                {QStringLiteral("color"), drop.color},
                                {QStringLiteral("startX"), drop.start.x()},
                                {QStringLiteral("startY"), drop.start.y()},
                                {QStringLiteral("controlX"), drop.control.x()},
                                {QStringLiteral("controlY"), drop.control.y()},
                                {QStringLiteral("endX"), drop.end.x()},
                                {QStringLiteral("endY"), drop.end.y()},
                                {QStringLiteral("duration"), drop.durationMs},
                                {QStringLiteral("delay"), drop.delayMs}});
    }
    return list;
}
