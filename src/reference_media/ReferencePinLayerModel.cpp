#include "ReferencePinLayerModel.h"

#include "ReferenceStore.h"
#include "UserDefaults.h"

#include <algorithm>
#include <cmath>

ReferencePinLayerModel::ReferencePinLayerModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_defaults(UserDefaults::standard())
{
}

bool ReferencePinLayerModel::isPinVisible(const ReferenceNote &note, bool isVideo, bool isSelected, double playheadMs)
{
    if (!isVideo || isSelected)
        return true;
    return note.timestampMs && std::abs(playheadMs - double(*note.timestampMs)) < momentWindowMs;
}

int ReferencePinLayerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pins.size());
}

QVariant ReferencePinLayerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pins.size())
        return {};
    const Pin &pin = m_pins.at(index.row());
    switch (role) {
    case NoteIdRole:
        return pin.note.id;
    case LabelRole:
        return QString::number(pin.number);
    case PointRole:
        return QPointF(pin.note.x.value_or(0), pin.note.y.value_or(0));
    case BodyRole:
        return pin.note.body;
    case IsActiveRole:
        return pin.isActive;
    case IsShownRole:
        return pin.isShown;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferencePinLayerModel::roleNames() const
{
    return {{NoteIdRole, "noteID"}, {LabelRole, "label"},       {PointRole, "notePoint"},
            {BodyRole, "body"},     {IsActiveRole, "isActive"}, {IsShownRole, "isShown"}};
}

void ReferencePinLayerModel::setStore(ReferenceStore *store)
{
    if (m_store == store)
        return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->notes(), nullptr, this, nullptr);
        disconnect(m_store->playback(), nullptr, this, nullptr);
        disconnect(m_store->layout(), nullptr, this, nullptr);
        disconnect(m_store->noteFocus(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        connect(store->notes(), &ReferenceNoteList::notesChanged, this, &ReferencePinLayerModel::reloadPins);
        connect(store->noteFocus(), &ReferenceNoteFocus::composerChanged, this, &ReferencePinLayerModel::refreshMarks);
        connect(store->noteFocus(), &ReferenceNoteFocus::activeNoteChanged, this, &ReferencePinLayerModel::refreshMarks);
        connect(store->noteFocus(), &ReferenceNoteFocus::highlightedNoteIDChanged, this, &ReferencePinLayerModel::refreshMarks);
        connect(store->layout(), &ReferencePageLayout::isPlacingPinChanged, this, &ReferencePinLayerModel::stateChanged);
        connect(store->layout(), &ReferencePageLayout::tabChanged, this, &ReferencePinLayerModel::stateChanged);
        connect(store->playback(), &ReferencePlayback::timeMsChanged, this, &ReferencePinLayerModel::playheadMoved);
    }
    Q_EMIT storeChanged();
    reloadPins();
}

void ReferencePinLayerModel::setIsVideo(bool video)
{
    if (m_isVideo == video)
        return;
    m_isVideo = video;
    Q_EMIT isVideoChanged();
    refreshMarks();
}

void ReferencePinLayerModel::setLayerSize(QSizeF size)
{
    if (m_layerSize == size)
        return;
    m_layerSize = size;
    Q_EMIT layerSizeChanged();
}

bool ReferencePinLayerModel::isInteractive() const
{
    if (!m_store)
        return false;
    return m_store->layout()->isPlacingPin() || m_store->noteFocus()->hasComposer()
           || (!m_isVideo && m_store->layout()->tab() == ReferenceStore::Tab::Annotations);
}

bool ReferencePinLayerModel::hasDraftPin() const
{
    return m_store && m_store->noteFocus()->composer() && m_store->noteFocus()->composer()->x && m_store->noteFocus()->composer()->y;
}

QPointF ReferencePinLayerModel::draftPoint() const
{
    if (!hasDraftPin())
        return {};
    return QPointF(*m_store->noteFocus()->composer()->x, *m_store->noteFocus()->composer()->y);
}

void ReferencePinLayerModel::handleClick(QPointF location)
{
    if (!m_store)
        return;
    const bool composing = m_store->noteFocus()->hasComposer();
    if (m_isVideo && !composing && !m_store->layout()->isPlacingPin()) {
        m_store->playback()->togglePlayback();
        return;
    }
    if (!composing && m_defaults)
        m_defaults->setBool(hintSeenKey, true);
    const QPointF point = QPointF(location.x() / std::max(m_layerSize.width(), 1.0),
                                  location.y() / std::max(m_layerSize.height(), 1.0));
    m_store->startNote(point.x(), point.y());
}

QPointF ReferencePinLayerModel::clampToLayer(QPointF location) const
{
    return QPointF(std::min(std::max(location.x(), 0.0), m_layerSize.width()),
                   std::min(std::max(location.y(), 0.0), m_layerSize.height()));
}

QPointF ReferencePinLayerModel::fraction(QPointF location) const
{
    const QPointF clamped = clampToLayer(location);
    // An empty layer has no inside: its one point is the media's corner.
    return QPointF(m_layerSize.width() > 0 ? clamped.x() / m_layerSize.width() : 0,
                   m_layerSize.height() > 0 ? clamped.y() / m_layerSize.height() : 0);
}

void ReferencePinLayerModel::commitPinDrag(const QUuid &noteID, QPointF location)
{
    if (!m_store)
        return;
    const QPointF point = fraction(location);
    m_store->moveNote(noteID, point.x(), point.y()); // runs on by itself
}

void ReferencePinLayerModel::commitDraftDrag(QPointF location)
{
    if (!m_store)
        return;
    const QPointF point = fraction(location);
    m_store->startNote(point.x(), point.y());
}

void ReferencePinLayerModel::selectPin(const QUuid &noteID)
{
    if (!m_store)
        return;
    if (const std::optional<ReferenceNote> note = m_store->notes()->note(noteID))
        m_store->selectNote(*note);
}

void ReferencePinLayerModel::setPinHovered(const QUuid &noteID, bool hovered)
{
    if (!m_store)
        return;
    if (hovered)
        m_store->noteFocus()->setHighlightedNoteID(noteID);
    else if (m_store->noteFocus()->highlightedNoteID() == noteID)
        m_store->noteFocus()->setHighlightedNoteID(std::nullopt);
}

void ReferencePinLayerModel::markPins(QList<Pin> &pins) const
{
    const std::optional<QUuid> selected = m_store ? m_store->noteFocus()->selectedNoteID() : std::nullopt;
    const std::optional<QUuid> highlighted = m_store ? m_store->noteFocus()->highlightedNoteID() : std::nullopt;
    const std::optional<QUuid> editing = m_store && m_store->noteFocus()->composer() ? m_store->noteFocus()->composer()->editingID : std::nullopt;
    const double playhead = m_store ? m_store->playback()->timeMs() : 0;
    for (Pin &pin : pins) {
        const bool isSelected = selected == pin.note.id;
        pin.isShown = editing != pin.note.id && isPinVisible(pin.note, m_isVideo, isSelected, playhead);
        pin.isActive = isSelected || highlighted == pin.note.id;
    }
}

void ReferencePinLayerModel::reloadPins()
{
    QList<Pin> pins;
    if (m_store) {
        for (const auto &[number, note] : m_store->pinnedNotes())
            pins.append(Pin{number, note});
    }
    markPins(pins);
    const bool sameRows = pins.size() == m_pins.size()
                          && std::equal(pins.cbegin(), pins.cend(), m_pins.cbegin(),
                                        [](const Pin &a, const Pin &b) { return a.note.id == b.note.id; });
    if (sameRows) {
        m_pins = pins;
        if (!m_pins.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_pins.size()) - 1));
    } else {
        beginResetModel();
        m_pins = pins;
        endResetModel();
    }
    Q_EMIT stateChanged();
}

void ReferencePinLayerModel::refreshMarks()
{
    updateMarks();
    Q_EMIT stateChanged();
}

void ReferencePinLayerModel::updateMarks()
{
    QList<Pin> pins = m_pins;
    markPins(pins);
    for (int row = 0; row < pins.size(); ++row) {
        const Pin &was = m_pins.at(row);
        const Pin &now = pins.at(row);
        if (was.isShown != now.isShown || was.isActive != now.isActive) {
            m_pins[row] = now;
            Q_EMIT dataChanged(index(row), index(row), {IsShownRole, IsActiveRole});
        }
    }
}

void ReferencePinLayerModel::playheadMoved()
{
    if (m_isVideo)
        updateMarks();
}
