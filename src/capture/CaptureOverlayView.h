#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

class CaptureManager;

// The view of one capture overlay panel: the screen's frozen image, dimmed except inside the
// rectangle being dragged, with the rectangle's border, corner brackets and size, a crosshair
// through the pointer before a drag, the instruction bar near the top and a tongue in place of
// the pointer.
//
// Releasing a selection wider and taller than 10 hands it to the capture manager; a smaller
// one, or Esc, cancels the capture. Other keys do nothing. Coordinates are the view's own
// (device-independent pixels, origin at the top left).
class CaptureOverlayView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(QImage frozenImage READ frozenImage WRITE setFrozenImage NOTIFY frozenImageChanged)
    Q_PROPERTY(QRectF selectionRect READ selectionRect NOTIFY selectionChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY selectionChanged)
    Q_PROPERTY(bool isMouseInside READ isMouseInside NOTIFY pointerChanged)
    Q_PROPERTY(QString instructionText READ instructionText NOTIFY selectionChanged)

public:
    static constexpr qreal instructionBarHeight = 40;
    static constexpr qreal dimmingAlpha = 0.35;
    // The instruction bar's top edge lies this far below the top of the screen.
    static constexpr qreal instructionBarTop = 24;

    explicit CaptureOverlayView(QQuickItem *parent = nullptr);
    ~CaptureOverlayView() override;

    CaptureManager *manager() const;
    void setManager(CaptureManager *manager);
    const QImage &frozenImage() const { return m_frozenImage; }
    void setFrozenImage(const QImage &image);
    QRectF selectionRect() const { return m_selectionRect; }
    bool isDragging() const { return m_isDragging; }
    bool isMouseInside() const { return m_isMouseInside; }
    bool isCursorHidden() const { return m_cursorHidden; }
    QString instructionText() const { return instructionText(m_isDragging, m_selectionRect.size()); }

    void paint(QPainter *painter) override;

    // MARK: Geometry and texts

    // The pink accent of the capture views.
    static QColor overlayAccentColor();
    // The rectangle between where a drag began and the pointer, whichever way it went.
    static QRectF normalizedSelection(QPointF start, QPointF pointer);
    // Whether the selection is cut out of the dimming (and decorated): wider and taller than 2.
    static bool showsCutOut(bool isDragging, const QRectF &selection);
    // "320 × 200": width and height truncated to whole numbers.
    static QString sizeLabelText(const QSizeF &selection);
    // The size label's box for a text of `textSize`: centred under the selection, 10 below
    // it, or 10 above it when the box would come within 10 of the bottom of `bounds`. Not
    // kept inside the bounds sideways.
    static QRectF sizeLabelBox(const QRectF &selection, const QSizeF &textSize, const QRectF &bounds);
    // "Release to vorla it" while a large enough selection is dragged, else "Drag to capture".
    static QString instructionText(bool isDragging, const QSizeF &selection);
    static QString hintText();
    // The instruction bar for texts of these widths: centred, 34 high, its top 24 below the
    // top of the view.
    static QRectF instructionBarRect(qreal boundsWidth, qreal mainTextWidth, qreal hintTextWidth);
    // The tongue drawn in place of the pointer (made once).
    static const QImage &tongueCursorImage();

Q_SIGNALS:
    void managerChanged();
    void frozenImageChanged();
    void selectionChanged();
    void pointerChanged();
    // The pointer moved over the view while its window does not have the keyboard.
    void wantsKeyboard();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void hideCursor();
    void restoreCursor();
    void setPointer(QPointF location, bool inside);
    void prepareImages();
    void drawImages(QPainter *painter, bool cutOut) const;
    void drawSelectionBorder(QPainter *painter) const;
    void drawCornerBrackets(QPainter *painter) const;
    void drawSizeLabel(QPainter *painter) const;
    void drawCrosshair(QPainter *painter) const;
    void drawInstructionBar(QPainter *painter) const;
    void drawTongueCursor(QPainter *painter) const;

    QPointer<CaptureManager> m_manager;
    QImage m_frozenImage;
    QImage m_shownImage;  // the frozen image at the view's size in device pixels
    QImage m_dimmedImage; // the same, dimmed
    QPointF m_selectionStart;
    QRectF m_selectionRect;
    bool m_isDragging = false;
    QPointF m_mouseLocation;
    bool m_isMouseInside = false;
    bool m_cursorHidden = false;
};
