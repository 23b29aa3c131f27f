#pragma once

#include "MotionUploadFailure.h"

#include <QString>

// Why a motion upload ended early: a Failure raised by the upload or answered by the web API,
// or an error of the platform (network, cancellation, decoding, sign-in, the file) passed on as
// it came.
struct MotionUploadError
{
    enum class Kind { failure, network, cancelled, decoding, authentication, file };

    Kind kind = Kind::failure;
    MotionUploadFailure failure; // kind failure
    QString description;         // the other kinds: what went wrong, for the user

    static MotionUploadError of(MotionUploadFailure failure) { return {Kind::failure, std::move(failure), {}}; }
    static MotionUploadError failed(QString message) { return of({std::move(message), std::nullopt}); }
    static MotionUploadError platform(Kind kind, QString description) { return {kind, {}, std::move(description)}; }

    // What the caller shows.
    QString message() const { return kind == Kind::failure ? failure.message : description; }
};
