#pragma once

#include "ReferenceNote.h"
#include "ReferenceStore.h"
#include "UserDefaults.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <qqmlintegration.h>

// The pins over a design's image or clip frame: one row for each note pinned to a point, with
// its number (its place among all notes, from 1), its point in fractions of the media, and
// whether it is shown and emphasised; the composer's "+" pin; and what a click, a pin drag or
// a hover does. Over a clip a pin shows only near its moment (or while selected), and a click
// with nothing being written plays or pauses the clip. Points given to it are in the layer's
// own coordinates, whose size is `layerSize`.
class ReferencePinLayerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool isVideo READ isVideo WRITE setIsVideo NOTIFY isVideoChanged)
    Q_PROPERTY(QSizeF layerSize READ layerSize WRITE setLayerSize NOTIFY layerSizeChanged)
    // The crosshair shows and a click places a point.
    Q_PROPERTY(bool isInteractive READ isInteractive NOTIFY stateChanged)
    Q_PROPERTY(bool hasDraftPin READ hasDraftPin NOTIFY stateChanged)
    Q_PROPERTY(QPointF draftPoint READ draftPoint NOTIFY stateChanged)

public:
    enum Role { NoteIdRole = Qt::UserRole + 1, LabelRole, PointRole, BodyRole, IsActiveRole, IsShownRole };
    Q_ENUM(Role)

    static inline const QString hintSeenKey = QStringLiteral("referenceAnnotationHintSeen");
    static constexpr double momentWindowMs = 700;
    static constexpr double pinDragThreshold = 3;
    static constexpr double draftDragThreshold = 2;

    explicit ReferencePinLayerModel(QObject *parent = nullptr);

    // Over a still every pin shows; over a clip the selected one, and the others less than
    // 700 ms from the playhead.
    static bool isPinVisible(const ReferenceNote &note, bool isVideo, bool isSelected, double playheadMs);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    bool isVideo() const { return m_isVideo; }
    void setIsVideo(bool video);
    QSizeF layerSize() const { return m_layerSize; }
    void setLayerSize(QSizeF size);
    // Where the hint flag is written (the standard defaults unless set).
    void setDefaults(UserDefaults *defaults) { m_defaults = defaults; }

    bool isInteractive() const;
    bool hasDraftPin() const;
    QPointF draftPoint() const;

    // A click on the layer: plays or pauses an idle clip, else opens the composer at the point
    // or moves its pin there.
    Q_INVOKABLE void handleClick(QPointF location);
    // The point kept inside the layer.
    Q_INVOKABLE QPointF clampToLayer(QPointF location) const;
    // The end of a pin's drag: the note moves to the clamped point.
    Q_INVOKABLE void commitPinDrag(const QUuid &noteID, QPointF location);
    // The end of the "+" pin's drag: the composer's point moves there.
    Q_INVOKABLE void commitDraftDrag(QPointF location);
    Q_INVOKABLE void selectPin(const QUuid &noteID);
    Q_INVOKABLE void setPinHovered(const QUuid &noteID, bool hovered);

Q_SIGNALS:
    void storeChanged();
    void isVideoChanged();
    void layerSizeChanged();
    void stateChanged();

private:
    struct Pin
    {
        int number = 0;
        ReferenceNote note;
        bool isShown = false;
        bool isActive = false;
    };

    void reloadPins();
    void refreshMarks();
    void updateMarks();
    void playheadMoved();
    void markPins(QList<Pin> &pins) const;
    QPointF fraction(QPointF location) const;

    QPointer<ReferenceStore> m_store;
    QPointer<UserDefaults> m_defaults;
    bool m_isVideo = false;
    QSizeF m_layerSize;
    QList<Pin> m_pins;
};
