#pragma once

#include "PngBytes.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>

#include <memory>
#include <optional>

inline QByteArray pngOf(const QImage &image)
{
    return TestImages::png(image);
}

// PNG bytes of a `width` × `height` image in one colour.
inline QByteArray pngBytes(int width, int height, QColor colour = QColor(0x45, 0x87, 0xec))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}

// Starts `task` and returns where its result lands, so a test can run several at once.
template<typename T>
std::shared_ptr<std::optional<T>> launch(QCoro::Task<T> task)
{
    auto slot = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> into) -> QCoro::Task<> {
        T value = co_await std::move(running);
        *into = std::move(value);
    }(std::move(task), slot);
    return slot;
}

inline std::shared_ptr<std::optional<bool>> launch(QCoro::Task<> task)
{
    auto slot = std::make_shared<std::optional<bool>>();
    [](QCoro::Task<> running, std::shared_ptr<std::optional<bool>> into) -> QCoro::Task<> {
        co_await std::move(running);
        *into = true;
    }(std::move(task), slot);
    return slot;
}
