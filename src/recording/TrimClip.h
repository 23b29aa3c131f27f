#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The finished recording's clip as the trim sheet shows it: its length, the part the user
// keeps, the frame chosen as its cover, and its shape with the boxes each step draws it in. The
// trim sheet owns one and sets it as the clip loads and the user trims.
class TrimClip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its clip")
    // Seconds; 0 until the recording has been read.
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double start READ start NOTIFY rangeChanged)
    Q_PROPERTY(double end READ end NOTIFY rangeChanged)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY rangeChanged)
    Q_PROPERTY(double aspect READ aspect NOTIFY aspectChanged)
    Q_PROPERTY(double boxWidth READ boxWidth NOTIFY aspectChanged)
    Q_PROPERTY(double boxHeight READ boxHeight NOTIFY aspectChanged)
    Q_PROPERTY(double thumbnailWidth READ thumbnailWidth NOTIFY aspectChanged)
    Q_PROPERTY(double coverBoxWidth READ coverBoxWidth NOTIFY aspectChanged)
    Q_PROPERTY(double coverBoxHeight READ coverBoxHeight NOTIFY aspectChanged)
    // Seconds from the kept part's start to the cover frame, and that frame.
    Q_PROPERTY(double cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(QImage coverImage READ coverImage NOTIFY coverImageChanged)

public:
    using QObject::QObject;

    double duration() const { return m_duration; }
    void setDuration(double duration);
    double start() const { return m_start; }
    double end() const { return m_end; }
    void setRange(double start, double end);
    // Whether more than 0.05 s is cut off at either end.
    bool isTrimmed() const;
    // "0:02.0 – 0:09.5  ·  7.5 s".
    QString rangeText() const;

    // Width over height; 16:9 until the recording has been read.
    double aspect() const { return m_aspect; }
    void setAspect(double aspect);
    // The uploading step's clip: at most 292 wide and 340 high.
    double boxWidth() const;
    double boxHeight() const;
    // The details step's thumbnail: 96 high, aspect × 96 wide within 54 to 170.
    double thumbnailWidth() const;
    // The done step's cover: at most 340 wide and 300 high.
    double coverBoxWidth() const;
    double coverBoxHeight() const;

    double cover() const { return m_cover; }
    void setCover(double cover);
    QImage coverImage() const { return m_coverImage; }
    void setCoverImage(const QImage &image);

Q_SIGNALS:
    void durationChanged();
    void rangeChanged();
    void aspectChanged();
    void coverChanged();
    void coverImageChanged();

private:
    double m_duration = 0;
    double m_start = 0;
    double m_end = 0;
    double m_aspect = 16.0 / 9.0;
    double m_cover = 0;
    QImage m_coverImage;
};
