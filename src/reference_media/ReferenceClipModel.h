#pragma once

#include "ReferenceStore.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

// The geometry and texts around a clip: its frame's aspect, its length (the longer of the
// player's and the entry's, at least 1 ms), the time read-out, the five tick labels, where the
// playhead and each note's moment stand along a track, and a scrub that turns a point of a
// track into a paused seek. Fractions run from 0 at the track's left end to 1 at its right.
class ReferenceClipModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(double aspect READ aspect NOTIFY aspectChanged)
    Q_PROPERTY(double totalMs READ totalMs NOTIFY lengthChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY playheadChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY lengthChanged)
    Q_PROPERTY(QStringList tickLabels READ tickLabels NOTIFY lengthChanged)
    Q_PROPERTY(double playheadFraction READ playheadFraction NOTIFY playheadChanged)
    // [{fraction, body}] for each note with a moment, in the notes' order.
    Q_PROPERTY(QVariantList markers READ markers NOTIFY markersChanged)

public:
    // A tall phone screen, for a clip whose shape is not known yet.
    static constexpr double fallbackAspect = 6.0 / 13.0;

    explicit ReferenceClipModel(QObject *parent = nullptr);

    // Width over height: the clip's own size, else the entry's aspect, else a tall portrait.
    static double stageAspect(std::optional<QSizeF> presentationSize, std::optional<double> motionAspect);
    static double clipLength(double durationMs, std::optional<qint64> motionDurationMs);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);

    double aspect() const;
    double totalMs() const;
    QString timeText() const;
    QString totalText() const;
    QStringList tickLabels() const;
    double playheadFraction() const;
    QVariantList markers() const;

    // The fraction of a track `width` wide (at least 1) at `x`, kept within 0…1.
    Q_INVOKABLE double fractionAt(double x, double width) const;
    // Pauses and seeks to that point of the track.
    Q_INVOKABLE void scrub(double x, double width);

Q_SIGNALS:
    void storeChanged();
    void aspectChanged();
    void lengthChanged();
    void playheadChanged();
    void markersChanged();

private:
    QPointer<ReferenceStore> m_store;
};
