#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// A published motion: its id and, when the service reported a version, its poster's path.
struct MotionUploadResult
{
    QUuid id;
    std::optional<QString> posterPath;
};
