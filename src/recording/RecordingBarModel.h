#pragma once

#include "ScreenRecorder.h"
#include "TaskHandle.h"

#include <QDateTime>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What the recording bar shows for the recorder's state: which row, the device texts and
// glyphs, the elapsed time, and the longer device hint once no device has shown up for 10 s.
class RecordingBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScreenRecorder *recorder READ recorder WRITE setRecorder NOTIFY recorderChanged)
    // The row the bar shows; QML compares `model.row === RecordingBarModel.Row.Mode`.
    Q_PROPERTY(Row row READ row NOTIFY changed)
    Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY changed)
    Q_PROPERTY(QString modeGlyph READ modeGlyph NOTIFY changed)
    Q_PROPERTY(QString deviceGlyph READ deviceGlyph NOTIFY changed)
    Q_PROPERTY(QString deviceTitle READ deviceTitle NOTIFY changed)
    Q_PROPERTY(QString deviceSubtitle READ deviceSubtitle NOTIFY changed)
    Q_PROPERTY(int deviceCount READ deviceCount NOTIFY changed)
    Q_PROPERTY(bool lookingLong READ lookingLong NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged)

public:
    // What to record, the device chooser, the countdown, the elapsed time, or saving.
    enum class Row { Mode, Device, Countdown, Recording, Saving };
    Q_ENUM(Row)

    static constexpr qint64 lookingLongMs = 10'000;

    explicit RecordingBarModel(QObject *parent = nullptr);
    ~RecordingBarModel() override;

    ScreenRecorder *recorder() const { return m_recorder; }
    void setRecorder(ScreenRecorder *recorder);

    Row row() const;
    QString modeTitle() const;
    QString modeGlyph() const;
    QString deviceGlyph() const;
    QString deviceTitle() const;
    QString deviceSubtitle() const;
    int deviceCount() const;
    bool lookingLong() const { return m_lookingLong; }
    QString elapsedText() const { return m_elapsedText; }

    // "1:15" for 75.9 s from `started` to `now`; "0:00" when `now` lies before `started`.
    static QString elapsedText(const QDateTime &started, const QDateTime &now);

Q_SIGNALS:
    void recorderChanged();
    void changed();
    void elapsedTextChanged();

private:
    bool allPads() const;
    void recorderChangedState();
    void restartDeviceWait();
    QCoro::Task<> waitForDevice(CancelToken token);
    void updateElapsed();

    QPointer<ScreenRecorder> m_recorder;
    bool m_lookingLong = false;
    // The device wait runs for this state: shown the device row, and whether it was empty.
    std::optional<bool> m_waitKey;
    TaskHandle m_deviceWait;
    QTimer m_ticker;
    QString m_elapsedText = QStringLiteral("0:00");
};
