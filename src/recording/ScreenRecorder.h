#pragma once

#include <QObject>

// Screen and device recording with its recording bar. One recorder serves the process; it
// posts "vorlaReopenLibrary" when a recording finishes without being discarded.
//
// The recording itself arrives with the recording work; until then open() only logs.
class ScreenRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr auto reopenLibraryNotification = "vorlaReopenLibrary";

    static ScreenRecorder &shared();

    // Shows the recording bar for `surface` ("file_menu", …), or brings it to the front.
    Q_INVOKABLE void open(const QString &surface);

private:
    ScreenRecorder() = default;
};
