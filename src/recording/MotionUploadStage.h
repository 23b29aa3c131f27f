#pragma once

#include <QString>

// What an upload is doing, as the trim sheet shows it: `uploading` carries the share of the
// file that storage has acknowledged, 0 to 100.
struct MotionUploadStage
{
    enum class Kind { preparing, uploading, processing, analyzing };

    Kind kind = Kind::preparing;
    int percent = 0;

    static MotionUploadStage preparing() { return {}; }
    static MotionUploadStage uploading(int percent) { return {Kind::uploading, percent}; }
    static MotionUploadStage processing() { return {Kind::processing, 0}; }
    static MotionUploadStage analyzing() { return {Kind::analyzing, 0}; }

    // "preparing", "uploading(60)", "processing", "analyzing".
    QString text() const;
    // The stage's name in analytics: the same without the percentage ("uploading").
    QString name() const;

    friend bool operator==(const MotionUploadStage &a, const MotionUploadStage &b)
    {
        return a.kind == b.kind && (a.kind != Kind::uploading || a.percent == b.percent);
    }
};
