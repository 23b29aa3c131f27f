#pragma once

#include "AlertPresenter.h"
#include "CaptureSaveFixture.h"
#include "DisplayFreezer.h"
#include "ImageFileChooser.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

namespace CaptureTest {

// Screens that freeze as the test says: the displays to give, or a failure; counts the freezes.
class ScriptedFreezer : public DisplayFreezer
{
public:
    std::expected<QList<FrozenDisplay>, DisplayFreezeError> freeze() override
    {
        ++freezes;
        return result;
    }

    std::expected<QList<FrozenDisplay>, DisplayFreezeError> result = QList<FrozenDisplay>{};
    int freezes = 0;
};

// A drag with the left button from `from` to `to` in `window`.
inline void drag(QWindow *window, QPoint from, QPoint to)
{
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

// An image whose every pixel tells where it is: red = x, green = y (both modulo 256).
inline QImage pattern(const QSize &size, qreal devicePixelRatio = 1)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, 0x40);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// A ready account's capture manager (SaveFixture) whose screens are scripted, which counts the
// presentations of the flow in the main window, and helpers for its alerts and dialog.
struct WindowsFixture : SaveFixture
{
    WindowsFixture()
    {
        auto scripted = std::make_unique<ScriptedFreezer>();
        freezer = scripted.get();
        capture->setDisplayFreezer(std::move(scripted));
        capture->setCaptureAccess(CaptureAccess(QStringLiteral("xcb"), QStringLiteral("x11")));
    }

    // The flow goes on in the main window (counted) instead of the flow window.
    void presentInLibrary()
    {
        capture->presentInLibrary = [this] { ++presentedInLibrary; };
    }

    // Every screen frozen as `image` (the offscreen platform has one screen; it is given
    // `count` times).
    void freezeScreens(const QImage &image, int count = 1)
    {
        QList<FrozenDisplay> displays;
        for (int i = 0; i < count; ++i)
            displays.append(FrozenDisplay{QGuiApplication::primaryScreen(), image});
        freezer->result = displays;
    }

    QList<QQuickWindow *> overlays() const
    {
        QList<QQuickWindow *> windows;
        for (QWindow *window : capture->overlayWindows())
            windows.append(qobject_cast<QQuickWindow *>(window));
        return windows;
    }

    AlertPresenter &alerts() const { return *capture->alerts(); }
    QStringList alertButtons() const
    {
        QStringList titles;
        for (const QVariant &button : alerts().buttonsForView())
            titles.append(button.toMap().value(QStringLiteral("title")).toString());
        return titles;
    }

    QVariantMap lastProperties(const QString &event) const
    {
        QVariantMap properties;
        for (const RecordingAnalyticsClient::Capture &c : analytics->captures()) {
            if (c.event == event)
                properties = c.properties;
        }
        return properties;
    }

    ScriptedFreezer *freezer = nullptr;
    int presentedInLibrary = 0;
};

} // namespace CaptureTest
