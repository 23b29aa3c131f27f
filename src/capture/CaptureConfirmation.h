#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <qqmlintegration.h>

#include <random>

// The confirmation of a region capture: the captured image stays in place, a tongue rises from
// below the selection and licks over it, the image vanishes while it is covered, and coloured
// droplets spray up from the selection's top edge and fall. The capture panel is presented
// `presentationDelayMs` after the start, while the droplets still fall.
//
// This type holds the geometry, colours and droplets the confirmation window draws; view
// coordinates, origin at the top left, y growing downward. QML reaches it as a singleton.
class CaptureConfirmation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int presentationDelayMs = 660;
    // The tongue's motion lasts as long as the wait for the presentation.
    static constexpr int tongueDurationMs = presentationDelayMs;
    static constexpr int dropletCount = 24;
    // A selection this small or smaller (in either dimension) is not animated.
    static constexpr qreal minimumAnimatedSide = 24;

    struct Droplet
    {
        qreal size = 0;
        QColor color;
        QPointF start;
        QPointF control; // of the quadratic flight path
        QPointF end;
        int durationMs = 0;
        int delayMs = 0;
    };

    explicit CaptureConfirmation(QObject *parent = nullptr);

    // Whether the confirmation plays: on a known screen, with motion allowed, where windows
    // can be see-through, for a selection wider and taller than 24.
    static bool shouldAnimate(bool hasScreen, bool reduceMotion, bool canShowTransparentWindows,
                              const QSizeF &selection);

    Q_INVOKABLE static qreal tongueWidth(qreal selectionWidth);
    Q_INVOKABLE static qreal tongueHeight(qreal selectionHeight);
    static qreal tipRadius(qreal tongueWidth, qreal tongueHeight);
    static qreal creaseInset(qreal tongueWidth, qreal tongueHeight);
    Q_INVOKABLE static qreal creaseWidth(qreal tongueWidth);
    static qreal dropletReach(qreal selectionWidth);

    // The tongue's outline and its centre crease as SVG path data, tip at the top of a
    // tongueWidth × tongueHeight box.
    Q_INVOKABLE static QString tonguePath(qreal tongueWidth, qreal tongueHeight);
    Q_INVOKABLE static QString creasePath(qreal tongueWidth, qreal tongueHeight);

    // The colours: tongue base, accent (the selection overlay's too), tip, crease.
    Q_INVOKABLE static QColor gradientBaseColor();
    Q_INVOKABLE static QColor accentColor();
    Q_INVOKABLE static QColor gradientTipColor();
    Q_INVOKABLE static QColor creaseColor();
    static const QList<QColor> &spitPalette();

    // MARK: Motion, by milliseconds since the start

    // How far the tongue has risen: 0 below the selection, 1 at the top (its tip 8 above the
    // selection's top edge). Up to 0.42 of its motion with a quick start, held to 0.5, down
    // to the end slowly then faster.
    Q_INVOKABLE static qreal tongueRise(qreal elapsedMs);
    // The tongue's width factor: 0.92, 1.05, 0.98, 1, 0.9 at 0, 0.32, 0.46, 0.6 and 1 of its
    // motion.
    Q_INVOKABLE static qreal tongueScaleX(qreal elapsedMs);
    // The captured image: visible until 0.43 of the motion, gone from 0.44.
    Q_INVOKABLE static qreal imageOpacity(qreal elapsedMs);
    // A droplet `t` (0 to 1) into its flight: the eased parameter of its path, its opacity
    // and its scale.
    Q_INVOKABLE static qreal dropletPathProgress(qreal t);
    Q_INVOKABLE static qreal dropletOpacity(qreal t);
    Q_INVOKABLE static qreal dropletScale(qreal t);

    // The 24 droplets of a confirmation over `selection`, drawn from `random`.
    static QList<Droplet> droplets(const QRectF &selection, qreal tongueWidth, std::mt19937 &random);
    // The same as maps for the view ({size, color, startX, startY, controlX, controlY, endX,
    // endY, duration, delay}).
    Q_INVOKABLE static QVariantList dropletsForView(const QRectF &selection);
};
