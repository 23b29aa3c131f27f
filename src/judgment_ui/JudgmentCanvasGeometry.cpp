#include "JudgmentCanvasGeometry.h"

#include <algorithm>

JudgmentCanvasGeometry::JudgmentCanvasGeometry(QObject *parent)
    : QObject(parent)
{
}

double JudgmentCanvasGeometry::fitScale(double areaWidth, double areaHeight, double imageWidth, double imageHeight)
{
    return std::min(std::max(areaWidth - 48, 1.0) / std::max(imageWidth, 1.0),
                    std::max(areaHeight - 36, 1.0) / std::max(imageHeight, 1.0));
}

QPointF JudgmentCanvasGeometry::fraction(double clickX, double clickY, double shownWidth, double shownHeight)
{
    if (shownWidth <= 0 || shownHeight <= 0)
        return {};
    return {clickX / shownWidth, clickY / shownHeight};
}

QString JudgmentCanvasGeometry::zoomLabel(double zoom)
{
    return zoom == 2 ? QStringLiteral("1\u00D7") : QStringLiteral("2\u00D7");
}

QString JudgmentCanvasGeometry::markerName(int number, bool readOnly)
{
    return (readOnly ? QStringLiteral("Marker %1") : QStringLiteral("Remove marker %1")).arg(number);
}

QString JudgmentCanvasGeometry::markerTooltip(int number, bool readOnly)
{
    return (readOnly ? QStringLiteral("Highlighted detail %1") : QStringLiteral("Remove highlighted detail %1")).arg(number);
}

QString JudgmentCanvasGeometry::toolbarTitle(const QString &category)
{
    return category.isEmpty() ? QStringLiteral("Design reference") : category;
}
