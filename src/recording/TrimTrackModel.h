#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The rules of the trim track: where a time lies on the strip and what a drag of either
// handle does to the kept range. The range stays inside the recording and between the
// shortest and the longest clip; a recording shorter than the shortest clip can only be
// kept whole. Each move reports the edited range (`rangeEdited`) and the edge that moved
// (`scrubbed`), so that the sheet shows that frame.
class TrimTrackModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY geometryChanged)
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY geometryChanged)
    Q_PROPERTY(double end READ end WRITE setEnd NOTIFY geometryChanged)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth NOTIFY geometryChanged)
    Q_PROPERTY(double minClip READ minClip WRITE setMinClip NOTIFY geometryChanged)
    Q_PROPERTY(double maxClip READ maxClip WRITE setMaxClip NOTIFY geometryChanged)
    Q_PROPERTY(double startX READ startX NOTIFY geometryChanged)
    Q_PROPERTY(double endX READ endX NOTIFY geometryChanged)

public:
    explicit TrimTrackModel(QObject *parent = nullptr);

    double duration() const { return m_duration; }
    void setDuration(double duration);
    double start() const { return m_start; }
    void setStart(double start);
    double end() const { return m_end; }
    void setEnd(double end);
    // The strip's width W (at least 1).
    double trackWidth() const { return m_width; }
    void setTrackWidth(double width);
    double minClip() const { return m_minClip; }
    void setMinClip(double seconds);
    double maxClip() const { return m_maxClip; }
    void setMaxClip(double seconds);

    // t / duration × W; 0 while the duration is 0.
    Q_INVOKABLE double xOf(double seconds) const;
    double startX() const { return xOf(m_start); }
    double endX() const { return xOf(m_end); }

    // A drag of the start or the end handle, with the pointer at `x` on the strip.
    Q_INVOKABLE void moveStart(double x);
    Q_INVOKABLE void moveEnd(double x);

Q_SIGNALS:
    void geometryChanged();
    void rangeEdited(double start, double end);
    void scrubbed(double seconds);

private:
    double shortestClip() const;
    double timeAt(double x) const;
    void apply(double start, double end, double moved);
    template<typename T>
    void assign(T &field, T value);

    double m_duration = 0;
    double m_start = 0;
    double m_end = 0;
    double m_width = 1;
    double m_minClip = 1;
    double m_maxClip = 30;
};
