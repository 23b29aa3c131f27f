#pragma once

#include "ReferenceStore.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <qqmlintegration.h>

#include <optional>

// Where the floating annotation card stands on the media stage: beside the point its note is
// pinned to (right of it, else left of it, else centred under or over it), or beside the
// media's top-right corner for a note on the whole design, always 12 inside the stage's top
// and left edges and, when the stage is large enough, its right and bottom edges. Positions are
// in the stage's coordinates; the anchor is a point of the media in fractions 0…1.
class ReferenceCardPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize NOTIFY inputsChanged)
    Q_PROPERTY(QRectF mediaFrame READ mediaFrame WRITE setMediaFrame NOTIFY inputsChanged)
    Q_PROPERTY(double cardHeight READ cardHeight WRITE setCardHeight NOTIFY inputsChanged)
    Q_PROPERTY(QPointF origin READ origin NOTIFY originChanged)

public:
    static constexpr double cardWidth = 300;
    static constexpr double initialCardHeight = 220;
    static constexpr double gap = 18;    // between the card and its point
    static constexpr double margin = 12; // from the stage's edges
    static constexpr double lift = 28;   // the card's top above its point, beside it

    explicit ReferenceCardPlacement(QObject *parent = nullptr);

    // The composer's point while it has one (none for a composer on the whole design), else the
    // selected note's point, else none.
    static std::optional<QPointF> cardAnchor(const ReferenceStore &store);
    static QPointF cardOrigin(QSizeF stage, QRectF media, double cardHeight, std::optional<QPointF> anchor);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    QSizeF stageSize() const { return m_stageSize; }
    void setStageSize(QSizeF size);
    QRectF mediaFrame() const { return m_mediaFrame; }
    void setMediaFrame(QRectF frame);
    double cardHeight() const { return m_cardHeight; }
    void setCardHeight(double height);
    QPointF origin() const { return m_origin; }

Q_SIGNALS:
    void storeChanged();
    void inputsChanged();
    void originChanged();

private:
    void update();

    QPointer<ReferenceStore> m_store;
    QSizeF m_stageSize;
    QRectF m_mediaFrame;
    double m_cardHeight = initialCardHeight;
    QPointF m_origin;
};
