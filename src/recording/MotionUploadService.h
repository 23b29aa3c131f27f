#pragma once

#include "CancelToken.h"
#include "MotionUploadDetails.h"
#include "MotionUploadEnvironment.h"
#include "MotionUploadError.h"
#include "MotionUploadResult.h"
#include "MotionUploadStage.h"

#include <QCoroTask>
#include <QJsonObject>

#include <expected>
#include <functional>

// Publishes a trimmed recording: checks the clip, opens an upload session with the web API,
// sends the file to storage with the resumable upload, completes the session, waits for the
// service to process and then analyse the video, and gives back the motion's id and poster
// path. The stages reach `progress` in order: preparing, uploading (percent), processing,
// analyzing. The clip file is never touched.
namespace MotionUploadService {

using Progress = std::function<void(MotionUploadStage)>;
using Result = std::expected<MotionUploadResult, MotionUploadError>;

inline constexpr qint64 maxBytes = 104'857'600;
inline constexpr double processingMinutes = 10;
inline constexpr double analysisMinutes = 5;

QCoro::Task<Result> upload(QString path, MotionUploadDetails details, Progress progress, double duration,
                           double cover, MotionUploadEnvironment environment, CancelToken cancel = {});

// The body that opens a session for a clip of `bytes` bytes.
QJsonObject sessionBody(const MotionUploadDetails &details, double duration, double cover, qint64 bytes);

// "motion/<lower-case id>/<version>.jpg"; none without a version.
std::optional<QString> posterPath(const std::optional<QString> &version, const QUuid &id);

} // namespace MotionUploadService
