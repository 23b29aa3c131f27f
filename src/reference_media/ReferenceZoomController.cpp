#include "ReferenceZoomController.h"

#include "ShortcutText.h"

#include <algorithm>
#include <cmath>

ReferenceZoomController::ReferenceZoomController(QObject *parent)
    : QObject(parent)
{
}

void ReferenceZoomController::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

void ReferenceZoomController::imageLoaded(const QUrl &url, QSize pixelSize)
{
    if (url != m_url || pixelSize.isEmpty())
        return; // a load that a newer image overtook
    m_document = QSizeF(pixelSize) * 0.5;
    setGeometry(m_magnification, m_scroll, true);
    applyFit();
}

void ReferenceZoomController::setViewportSize(QSizeF size)
{
    if (m_viewport == size)
        return;
    m_viewport = size;
    Q_EMIT viewportSizeChanged();
    setGeometry(m_magnification, m_scroll, true);
    refitIfFitted();
}

void ReferenceZoomController::setDevicePixelRatio(double ratio)
{
    if (!(ratio > 0) || m_devicePixelRatio == ratio)
        return;
    m_devicePixelRatio = ratio;
    Q_EMIT devicePixelRatioChanged();
}

void ReferenceZoomController::setFitsWidth(bool fitsWidth)
{
    if (m_fitsWidth == fitsWidth)
        return;
    m_fitsWidth = fitsWidth;
    Q_EMIT fitsWidthChanged();
}

double ReferenceZoomController::originX() const
{
    return std::max(0.0, (m_viewport.width() - contentWidth()) / 2);
}

double ReferenceZoomController::originY() const
{
    return std::max(0.0, (m_viewport.height() - contentHeight()) / 2);
}

QString ReferenceZoomController::percentLabel() const
{
    if (!m_isReady)
        return QStringLiteral("–");
    return QString::number(qint64(std::round(m_percent))) + QLatin1Char('%');
}

QString ReferenceZoomController::fitHelp() const
{
    const QString action = m_fitsWidth ? QStringLiteral("Fit the whole design") : QStringLiteral("Fit to width");
    return action + QStringLiteral("  ") + ShortcutText::label(QStringLiteral("⌘0"));
}

void ReferenceZoomController::zoom(double factor)
{
    if (!hasViewport())
        return;
    magnifyAbout(m_magnification * factor, QPointF(m_viewport.width() / 2, m_viewport.height() / 2));
    syncPercent();
}

void ReferenceZoomController::pinchBy(double factor, QPointF centre)
{
    if (hasViewport())
        magnifyAbout(m_magnification * factor, centre);
}

void ReferenceZoomController::magnifyAbout(double magnification, QPointF viewportPoint)
{
    const double next = std::clamp(magnification, minimumMagnification, maximumMagnification);
    // The document point under `viewportPoint` stays under it.
    const QPointF documentPoint((m_scroll.x() + viewportPoint.x() - originX()) / m_magnification,
                                (m_scroll.y() + viewportPoint.y() - originY()) / m_magnification);
    setGeometry(next, documentPoint * next - viewportPoint);
}

void ReferenceZoomController::syncPercent()
{
    if (!hasViewport())
        return;
    if (!m_isReady) {
        m_isReady = true;
        Q_EMIT isReadyChanged();
        Q_EMIT percentLabelChanged();
    }
    const double percent = m_magnification * 0.5 * m_devicePixelRatio * 100;
    if (percent == m_percent)
        return;
    const QString label = percentLabel();
    m_percent = percent;
    Q_EMIT percentChanged();
    if (percentLabel() != label)
        Q_EMIT percentLabelChanged();
}

void ReferenceZoomController::fitDocument()
{
    if (!hasDocument())
        return;
    const double width = (m_viewport.width() - 2 * fitMargin) / m_document.width();
    const double height = (m_viewport.height() - 2 * fitMargin) / m_document.height();
    const double fitted = std::min(m_fitsWidth ? width : std::min(width, height), fitCap);
    setGeometry(std::max(fitted, minimumMagnification), QPointF(0, 0));
}

void ReferenceZoomController::applyFit()
{
    if (!hasViewport())
        return;
    fitDocument();
    syncPercent();
    m_fittedPercent = m_percent;
}

void ReferenceZoomController::toggleFit()
{
    setFitsWidth(!m_fitsWidth);
    applyFit();
}

void ReferenceZoomController::refitIfFitted()
{
    if (m_fittedPercent && std::abs(*m_fittedPercent - m_percent) >= 0.5)
        return; // zoomed away from the fit: the zoom stays
    if (hasDocument())
        applyFit();
}

void ReferenceZoomController::scrollTo(double x, double y)
{
    setGeometry(m_magnification, QPointF(x, y));
}

QPointF ReferenceZoomController::clampedScroll(QPointF scroll, double magnification) const
{
    const double maxX = std::max(0.0, m_document.width() * magnification - m_viewport.width());
    const double maxY = std::max(0.0, m_document.height() * magnification - m_viewport.height());
    return QPointF(std::clamp(scroll.x(), 0.0, maxX), std::clamp(scroll.y(), 0.0, maxY));
}

void ReferenceZoomController::setGeometry(double magnification, QPointF scroll, bool layoutChanged)
{
    const QPointF clamped = clampedScroll(scroll, magnification);
    const bool magnified = magnification != m_magnification;
    const bool scrolled = clamped != m_scroll;
    m_magnification = magnification;
    m_scroll = clamped;
    if (magnified || layoutChanged)
        Q_EMIT this->layoutChanged();
    if (scrolled)
        Q_EMIT scrollChanged();
}
