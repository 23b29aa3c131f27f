#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The trim step's preview: where the playhead is, whether the clip plays, and the filmstrip's
// frames along the track. The trim sheet owns one and moves it as the player reports.
class TrimPlayhead : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its playhead")
    // Seconds into the recording.
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(QString playHelp READ playHelp NOTIFY isPlayingChanged)
    Q_PROPERTY(QVariantList frames READ frameList NOTIFY framesChanged)
    Q_PROPERTY(QImage firstFrame READ firstFrame NOTIFY framesChanged)

public:
    using QObject::QObject;

    double time() const { return m_time; }
    void setTime(double time);
    QString timeText() const;
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing);
    QString playHelp() const;
    const QList<QImage> &frames() const { return m_frames; }
    void setFrames(QList<QImage> frames);
    QVariantList frameList() const;
    QImage firstFrame() const { return m_frames.value(0); }

Q_SIGNALS:
    void timeChanged();
    void isPlayingChanged();
    void framesChanged();

private:
    double m_time = 0;
    bool m_isPlaying = false;
    QList<QImage> m_frames;
};
