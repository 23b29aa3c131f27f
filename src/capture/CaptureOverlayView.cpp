#include "CaptureOverlayView.h"

#include "CaptureCrop.h"
#include "CaptureManager.h"
#include "ShellFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace {

constexpr qreal labelPaddingX = 10;
constexpr qreal labelPaddingY = 5;
constexpr qreal labelGap = 10;
constexpr qreal bracketArm = 14;
constexpr qreal barHeight = 34;

QFont sizeLabelFont()
{
    return ShellFont::monospaced(11, QFont::Medium);
}

QFont instructionFont()
{
    return ShellFont::font(13, QFont::Medium);
}

QFont hintFont()
{
    return ShellFont::font(12);
}

QSizeF textSize(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

CaptureOverlayView::CaptureOverlayView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    setOpaquePainting(true);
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
    m_shownImage = QImage();
    m_dimmedImage = QImage();
    Q_EMIT frozenImageChanged();
    update();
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
    update();
}

void CaptureOverlayView::mouseMoveEvent(QMouseEvent *event)
{
    m_selectionRect = normalizedSelection(m_selectionStart, event->position());
    setPointer(event->position(), m_isMouseInside);
    Q_EMIT selectionChanged();
    update();
}

void CaptureOverlayView::mouseReleaseEvent(QMouseEvent *)
{
    m_isDragging = false;
    restoreCursor();
    Q_EMIT selectionChanged();
    update();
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
    update();
}

void CaptureOverlayView::hoverMoveEvent(QHoverEvent *event)
{
    setPointer(event->position(), true);
    hideCursor();
    update();
    if (window() && !window()->isActive())
        Q_EMIT wantsKeyboard();
}

void CaptureOverlayView::hoverLeaveEvent(QHoverEvent *)
{
    setPointer(m_mouseLocation, false);
    restoreCursor();
    update();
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
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange && !value.window)
        restoreCursor();
}

void CaptureOverlayView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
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

// MARK: Drawing

void CaptureOverlayView::paint(QPainter *painter)
{
    const bool cutOut = showsCutOut(m_isDragging, m_selectionRect);
    drawImages(painter, cutOut);
    if (cutOut) {
        drawSelectionBorder(painter);
        drawCornerBrackets(painter);
        drawSizeLabel(painter);
    } else if (m_isMouseInside) {
        drawCrosshair(painter);
    }
    drawInstructionBar(painter);
    if (m_isMouseInside)
        drawTongueCursor(painter);
}

void CaptureOverlayView::prepareImages()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QSize pixels = (size() * ratio).toSize();
    if (m_frozenImage.isNull() || pixels.isEmpty()) {
        m_shownImage = m_dimmedImage = QImage();
        return;
    }
    if (m_shownImage.size() == pixels && !m_dimmedImage.isNull())
        return;
    // Drawn at the view's own pixels, each frame copies the images instead of scaling them;
    // the dimmed copy spares blending the whole screen on every pointer move.
    QImage shown = m_frozenImage.convertToFormat(QImage::Format_RGB32);
    if (shown.size() != pixels)
        shown = shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(1);
    QImage dimmed = shown.copy();
    QPainter dim(&dimmed);
    dim.fillRect(dimmed.rect(), QColor::fromRgbF(0, 0, 0, float(dimmingAlpha)));
    dim.end();
    m_shownImage = shown;
    m_dimmedImage = dimmed;
}

void CaptureOverlayView::drawImages(QPainter *painter, bool cutOut) const
{
    const_cast<CaptureOverlayView *>(this)->prepareImages();
    const QRectF bounds(QPointF(0, 0), size());
    if (m_dimmedImage.isNull()) {
        painter->fillRect(bounds, QColor::fromRgbF(0, 0, 0, float(dimmingAlpha)));
        return;
    }
    painter->drawImage(bounds, m_dimmedImage);
    if (!cutOut)
        return;
    const qreal sx = m_shownImage.width() / width();
    const qreal sy = m_shownImage.height() / height();
    const QRectF source(m_selectionRect.x() * sx, m_selectionRect.y() * sy, m_selectionRect.width() * sx,
                        m_selectionRect.height() * sy);
    painter->drawImage(m_selectionRect, m_shownImage, source);
}

void CaptureOverlayView::drawSelectionBorder(QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // A soft dark edge under the line keeps it visible over light content.
    painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.18f), 4.5));
    painter->drawRect(m_selectionRect);
    painter->setPen(QPen(white(0.95), 1.5));
    painter->drawRect(m_selectionRect);
    painter->restore();
}

void CaptureOverlayView::drawCornerBrackets(QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    const qreal left = m_selectionRect.left() - 1;
    const qreal right = m_selectionRect.right() + 1;
    const qreal top = m_selectionRect.top() - 1;
    const qreal bottom = m_selectionRect.bottom() + 1;
    // Each corner with the direction of its arms toward the inside.
    const std::array corners{std::tuple{left, top, 1.0, 1.0}, std::tuple{right, top, -1.0, 1.0},
                             std::tuple{left, bottom, 1.0, -1.0}, std::tuple{right, bottom, -1.0, -1.0}};
    for (const auto &[x, y, dx, dy] : corners) {
        painter->drawLine(QPointF(x, y), QPointF(x + dx * bracketArm, y));
        painter->drawLine(QPointF(x, y), QPointF(x, y + dy * bracketArm));
    }
    painter->restore();
}

void CaptureOverlayView::drawSizeLabel(QPainter *painter) const
{
    const QFont font = sizeLabelFont();
    const QString text = sizeLabelText(m_selectionRect.size());
    const QSizeF text_ = textSize(font, text);
    const QRectF box = sizeLabelBox(m_selectionRect, text_, QRectF(QPointF(0, 0), size()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(white(0.15), 0.5));
    painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.7f));
    painter->drawRoundedRect(box, 6, 6);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(QRectF(box.topLeft() + QPointF(labelPaddingX, labelPaddingY), text_),
                      Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

void CaptureOverlayView::drawCrosshair(QPainter *painter) const
{
    painter->save();
    QPen pen(white(0.5), 0.5);
    pen.setDashPattern({12, 8}); // 6 on, 4 off, in units of the line width
    painter->setPen(pen);
    painter->drawLine(QPointF(0, m_mouseLocation.y()), QPointF(width(), m_mouseLocation.y()));
    painter->drawLine(QPointF(m_mouseLocation.x(), 0), QPointF(m_mouseLocation.x(), height()));
    painter->restore();
}

void CaptureOverlayView::drawInstructionBar(QPainter *painter) const
{
    const QString main = instructionText();
    const QString hint = hintText();
    const QSizeF mainSize = textSize(instructionFont(), main);
    const QSizeF hintSize = textSize(hintFont(), hint);
    const QRectF bar = instructionBarRect(width(), mainSize.width(), hintSize.width());
    const qreal middle = bar.center().y();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(white(0.12), 1));
    painter->setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.82f));
    painter->drawRoundedRect(bar, barHeight / 2, barHeight / 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(overlayAccentColor());
    painter->drawEllipse(QRectF(bar.left() + 16, middle - 4, 8, 8));
    const QRectF mainRect(QPointF(bar.left() + 34, middle - mainSize.height() / 2), mainSize);
    painter->setFont(instructionFont());
    painter->setPen(white(0.92));
    painter->drawText(mainRect, Qt::AlignLeft | Qt::AlignTop, main);
    painter->setFont(hintFont());
    painter->setPen(white(0.45));
    painter->drawText(QRectF(QPointF(mainRect.right() + 14, middle - hintSize.height() / 2), hintSize),
                      Qt::AlignLeft | Qt::AlignTop, hint);
    painter->restore();
}

void CaptureOverlayView::drawTongueCursor(QPainter *painter) const
{
    const QImage &tongue = tongueCursorImage();
    const QSizeF size = tongue.deviceIndependentSize();
    painter->drawImage(QRectF(m_mouseLocation - QPointF(size.width() / 2, size.height() / 2), size), tongue);
}
