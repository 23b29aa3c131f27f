#include "CaptureOverlayView.h"

#include "CaptureCrop.h"
#include "CaptureManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>

namespace {

constexpr qreal labelPaddingX = 10;
constexpr qreal labelPaddingY = 5;
constexpr qreal labelGap = 10;
constexpr qreal barHeight = 34;

QSizeF textSize(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

CaptureOverlayView::CaptureOverlayView(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

CaptureOverlayView::~CaptureOverlayView()
{
    restoreCursor();
}

CaptureManager *CaptureOverlayView::manager() const
{
    return m_manager;
}

void CaptureOverlayView::setManager(CaptureManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    Q_EMIT managerChanged();
}

void CaptureOverlayView::setFrozenImage(const QImage &image)
{
    m_frozenImage = image;
    Q_EMIT frozenImageChanged();
}

// MARK: Geometry and texts

QColor CaptureOverlayView::overlayAccentColor()
{
    return QColor::fromRgbF(1.0f, 0.36f, 0.48f);
}

QRectF CaptureOverlayView::normalizedSelection(QPointF start, QPointF pointer)
{
    return {QPointF(std::min(start.x(), pointer.x()), std::min(start.y(), pointer.y())),
            QSizeF(std::abs(pointer.x() - start.x()), std::abs(pointer.y() - start.y()))};
}

bool CaptureOverlayView::showsCutOut(bool isDragging, const QRectF &selection)
{
    return isDragging && selection.width() > 2 && selection.height() > 2;
}

QString CaptureOverlayView::sizeLabelText(const QSizeF &selection)
{
    return QStringLiteral("%1 × %2").arg(qint64(selection.width())).arg(qint64(selection.height()));
}

QRectF CaptureOverlayView::sizeLabelBox(const QRectF &selection, const QSizeF &textSize, const QRectF &bounds)
{
    const QSizeF box(textSize.width() + 2 * labelPaddingX, textSize.height() + 2 * labelPaddingY);
    const qreal left = selection.center().x() - box.width() / 2;
    const qreal below = selection.bottom() + labelGap;
    const qreal top = below + box.height() < bounds.bottom() ? below : selection.top() - labelGap - box.height();
    return {QPointF(left, top), box};
}

QString CaptureOverlayView::instructionText(bool isDragging, const QSizeF &selection)
{
    return isDragging && CaptureCrop::isLargeEnough(selection) ? QStringLiteral("Release to vorla it")
                                                               : QStringLiteral("Drag to capture");
}

QString CaptureOverlayView::hintText()
{
    return QStringLiteral("esc to cancel");
}

QRectF CaptureOverlayView::instructionBarRect(qreal boundsWidth, qreal mainTextWidth, qreal hintTextWidth)
{
    // 16 padding, 8 dot, 10 gap, main text, 14 gap, hint, 16 padding.
    const qreal width = 64 + mainTextWidth + hintTextWidth;
    return {(boundsWidth - width) / 2, instructionBarTop, width, barHeight};
}

const QImage &CaptureOverlayView::tongueCursorImage()
{
    static const QImage image = [] {
        QFont emoji(QStringLiteral("Noto Color Emoji"));
        emoji.setPixelSize(28);
        const QString tongue = QStringLiteral("👅");
        const QSizeF size = textSize(emoji, tongue);
        constexpr qreal scale = 2; // sharp on high-density screens too
        QImage drawn((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setFont(emoji);
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignTop, tongue);
        return drawn;
    }();
    return image;
}

// MARK: Events

void CaptureOverlayView::mousePressEvent(QMouseEvent *event)
{
    m_selectionStart = event->position();
    m_selectionRect = QRectF();
    m_isDragging = true;
    setPointer(event->position(), true);
    hideCursor();
    Q_EMIT selectionChanged();
}

void CaptureOverlayView::mouseMoveEvent(QMouseEvent *event)
{
    m_selectionRect = normalizedSelection(m_selectionStart, event->position());
    setPointer(event->position(), m_isMouseInside);
    Q_EMIT selectionChanged();
}

void CaptureOverlayView::mouseReleaseEvent(QMouseEvent *)
{
    m_isDragging = false;
    restoreCursor();
    Q_EMIT selectionChanged();
    if (!m_manager)
        return;
    if (CaptureCrop::isLargeEnough(m_selectionRect.size()))
        m_manager->captureSelection(m_frozenImage, m_selectionRect, QRectF(QPointF(0, 0), size()));
    else
        m_manager->closeFlow();
}

void CaptureOverlayView::hoverEnterEvent(QHoverEvent *event)
{
    setPointer(event->position(), true);
    hideCursor();
}

void CaptureOverlayView::hoverMoveEvent(QHoverEvent *event)
{
    setPointer(event->position(), true);
    hideCursor();
    if (window() && !window()->isActive())
        Q_EMIT wantsKeyboard();
}

void CaptureOverlayView::hoverLeaveEvent(QHoverEvent *)
{
    setPointer(m_mouseLocation, false);
    restoreCursor();
}

void CaptureOverlayView::keyPressEvent(QKeyEvent *event)
{
    // Every key is taken here; only Esc does something.
    event->accept();
    if (event->key() != Qt::Key_Escape)
        return;
    restoreCursor();
    if (m_manager)
        m_manager->closeFlow();
}

void CaptureOverlayView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && !value.window)
        restoreCursor();
}

void CaptureOverlayView::hideCursor()
{
    if (m_cursorHidden)
        return;
    m_cursorHidden = true;
    setCursor(Qt::BlankCursor);
}

void CaptureOverlayView::restoreCursor()
{
    if (!m_cursorHidden)
        return;
    m_cursorHidden = false;
    unsetCursor();
}

void CaptureOverlayView::setPointer(QPointF location, bool inside)
{
    const bool changed = location != m_mouseLocation || inside != m_isMouseInside;
    m_mouseLocation = location;
    m_isMouseInside = inside;
    if (changed)
        Q_EMIT pointerChanged();
}
