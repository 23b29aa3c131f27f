#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The arithmetic of the judgment canvas: the scale that fits an image into the image area (24
// points of padding on every side, 12 more below the toolbar), clicks turned into fractions of
// the shown image, the zoom button and the marker texts.
class JudgmentCanvasGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit JudgmentCanvasGeometry(QObject *parent = nullptr);

    // min(max(W − 48, 1) / max(imageWidth, 1), max(H − 36, 1) / max(imageHeight, 1)).
    Q_INVOKABLE static double fitScale(double areaWidth, double areaHeight, double imageWidth, double imageHeight);
    // The click as fractions of the shown image's size; not clamped.
    Q_INVOKABLE static QPointF fraction(double clickX, double clickY, double shownWidth, double shownHeight);
    // 1 ↔ 2.
    Q_INVOKABLE static double toggledZoom(double zoom) { return zoom == 1 ? 2 : 1; }
    // "2×" while not zoomed in, "1×" at 2.
    Q_INVOKABLE static QString zoomLabel(double zoom);
    // "Marker 3" / "Remove marker 3".
    Q_INVOKABLE static QString markerName(int number, bool readOnly);
    // "Highlighted detail 3" / "Remove highlighted detail 3".
    Q_INVOKABLE static QString markerTooltip(int number, bool readOnly);
    // The category, or "Design reference".
    Q_INVOKABLE static QString toolbarTitle(const QString &category);
};
