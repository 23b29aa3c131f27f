#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Makes the media of an uploaded video: a poster frame (JPEG) and a clip every player here can
// play (H.264 in MP4), with ffmpeg or, without it, gst-launch-1.0. Each tool runs as a child
// process with an argument list (never a shell) and a time limit.
class MotionProcessor : public QObject
{
public:
    struct Job
    {
        QString source;      // the uploaded video
        QString folder;      // where poster.jpg and detail.mp4 go
        double cover = 0;    // seconds into the clip the poster shows (ffmpeg only)
    };
    // Empty `error` on success.
    using Done = std::function<void(const QString &error)>;

    static constexpr int timeLimitMs = 10 * 60 * 1000;

    // `searchPath` is where the tools are looked for; empty: the program's PATH.
    explicit MotionProcessor(QStringList searchPath = {}, QObject *parent = nullptr);
    // Stops running tools without reporting them.
    ~MotionProcessor() override;

    // False when neither tool is installed.
    bool isAvailable() const { return !m_ffmpeg.isEmpty() || !m_gstLaunch.isEmpty(); }
    void process(const Job &job, Done done);

    // The argument lists, for the tests.
    QList<QStringList> ffmpegSteps(const Job &job) const;
    QList<QStringList> gstreamerSteps(const Job &job) const;

private:
    void runSteps(QString program, QList<QStringList> steps, Done done);

    QString m_ffmpeg;
    QString m_gstLaunch;
};
