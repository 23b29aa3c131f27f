#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>

#include <optional>

// Sets its children left to right at their implicit sizes and wraps onto a further row when the
// next child would not fit its width; children of a row share their top edge. Its implicit
// width is the one-row width (so an item given no width keeps every child in one row) and its
// implicit height is that of the rows at its current width. Hidden children take no place.
class VorlaFlowLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    struct Row
    {
        QList<int> indices; // of the sizes, in order
        qreal width = 0;    // the sizes' widths and the spacing between them
        qreal height = 0;   // the tallest size

        friend bool operator==(const Row &, const Row &) = default;
    };

    // Breaks `sizes` into rows no wider than `width` (none: unbounded). A row that exactly fills
    // the width keeps its last child; a child wider than the width opens a row of its own.
    static QList<Row> flowRows(const QList<QSizeF> &sizes, std::optional<qreal> width, qreal spacing);
    // The size the layout needs: the proposed width whenever there is one (else the widest row)
    // and the rows' heights with the spacing between them.
    static QSizeF sizeThatFits(const QList<QSizeF> &sizes, std::optional<qreal> width, qreal spacing);
    // The top-left corner of each size, in order, placed in bounds of `width` from (0, 0).
    static QList<QPointF> placements(const QList<QSizeF> &sizes, qreal width, qreal spacing);

    explicit VorlaFlowLayout(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem *> placedChildren() const;
    void watch(QQuickItem *child);

    qreal m_spacing = 0;
};
