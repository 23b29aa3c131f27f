#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <qqmlintegration.h>

class CaptureManager;

// The view of one capture overlay panel: the screen's frozen image, dimmed except inside the
// rectangle being dragged, with the rectangle's border, corner brackets and size, a crosshair
// through the pointer before a drag, the instruction bar near the top and a tongue in place of
// the pointer. This item tracks the pointer and the selection and holds the images; its QML
// view (CaptureRegionSelector) draws them as scene items, so that a frame redraws only what
// moved (a full-screen painted layer costs more than a frame at 3840 × 2160). The frozen image
// itself is drawn under the view by its panel (CapturePanelPicture), as it was grabbed; the
// view keeps it to crop the selection from, and draws the dimming over it, around the selection.
//
// Releasing a selection wider and taller than 10 hands it to the capture manager; a smaller
// one, or Esc, cancels the capture. Other keys do nothing. Coordinates are the view's own
// (device-independent pixels, origin at the top left).
class CaptureOverlayView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(QImage frozenImage READ frozenImage WRITE setFrozenImage NOTIFY frozenImageChanged)
    Q_PROPERTY(QRectF selectionRect READ selectionRect NOTIFY selectionChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY selectionChanged)
    Q_PROPERTY(bool isMouseInside READ isMouseInside NOTIFY pointerChanged)
    Q_PROPERTY(QPointF mouseLocation READ mouseLocation NOTIFY pointerChanged)
    Q_PROPERTY(bool showsCutOut READ showsCutOut NOTIFY selectionChanged)
    Q_PROPERTY(QString instructionText READ instructionText NOTIFY selectionChanged)
    Q_PROPERTY(QString sizeLabelText READ sizeLabelText NOTIFY selectionChanged)
    Q_PROPERTY(qreal dimmingAlpha READ overlayDimmingAlpha CONSTANT)
    Q_PROPERTY(QImage tongueCursor READ tongueCursor CONSTANT)
    Q_PROPERTY(QSizeF tongueCursorSize READ tongueCursorSize CONSTANT)
    Q_PROPERTY(QColor accentColor READ overlayAccentColor CONSTANT)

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
    QPointF mouseLocation() const { return m_mouseLocation; }
    bool isCursorHidden() const { return m_cursorHidden; }
    bool showsCutOut() const { return showsCutOut(m_isDragging, m_selectionRect); }
    QString instructionText() const { return instructionText(m_isDragging, m_selectionRect.size()); }
    QString sizeLabelText() const { return sizeLabelText(m_selectionRect.size()); }
    QImage tongueCursor() const { return tongueCursorImage(); }
    QSizeF tongueCursorSize() const { return tongueCursorImage().deviceIndependentSize(); }
    qreal overlayDimmingAlpha() const { return dimmingAlpha; }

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
    Q_INVOKABLE static QRectF sizeLabelBox(const QRectF &selection, const QSizeF &textSize, const QRectF &bounds);
    // "Release to vorla it" while a large enough selection is dragged, else "Drag to capture".
    static QString instructionText(bool isDragging, const QSizeF &selection);
    Q_INVOKABLE static QString hintText();
    // The instruction bar for texts of these widths: centred, 34 high, its top 24 below the
    // top of the view.
    Q_INVOKABLE static QRectF instructionBarRect(qreal boundsWidth, qreal mainTextWidth, qreal hintTextWidth);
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

private:
    void hideCursor();
    void restoreCursor();
    void setPointer(QPointF location, bool inside);

    QPointer<CaptureManager> m_manager;
    QImage m_frozenImage;
    QPointF m_selectionStart;
    QRectF m_selectionRect;
    bool m_isDragging = false;
    QPointF m_mouseLocation;
    bool m_isMouseInside = false;
    bool m_cursorHidden = false;
};
