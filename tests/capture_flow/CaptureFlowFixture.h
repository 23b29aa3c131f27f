#pragma once

#include "CaptureManager.h"
#include "ManualClock.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace CaptureFlowTest {

inline QImage picture(const QColor &colour = Qt::darkCyan, QSize size = {320, 200})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A capture manager on a manual clock, its own user defaults and notification center.
struct ManagerFixture
{
    ManagerFixture()
        : defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , capture(std::make_unique<CaptureManager>(clock, defaults, notifications))
    {
    }

    // The flow at the noting step of `type`.
    void noting(CaptureManager::UploadType type, const QImage &image = picture())
    {
        capture->setState(CaptureManager::CaptureState::choosing, image);
        capture->chooseUploadType(type);
    }

    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults;
    NotificationCenter notifications;
    std::unique_ptr<CaptureManager> capture;
};

} // namespace CaptureFlowTest
