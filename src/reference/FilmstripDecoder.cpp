// GStreamer first: some GLib headers use `signals` as a plain name.
#include <gst/gst.h>
#include <gst/video/video.h>

#include "FilmstripDecoder.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr GstClockTime stateTimeout = 10 * GST_SECOND;

template<typename T, void (*Release)(T *)>
struct Releaser
{
    void operator()(T *object) const
    {
        if (object)
            Release(object);
    }
};

void unrefObject(GstElement *element)
{
    gst_object_unref(element);
}

void stopAndUnref(GstElement *pipeline)
{
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

using Pipeline = std::unique_ptr<GstElement, Releaser<GstElement, stopAndUnref>>;
using Sample = std::unique_ptr<GstSample, Releaser<GstSample, gst_sample_unref>>;
using Caps = std::unique_ptr<GstCaps, Releaser<GstCaps, gst_caps_unref>>;

// A paused player that decodes video only and shows it nowhere.
Pipeline makePipeline(const QUrl &url)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    Pipeline playbin(gst_element_factory_make("playbin", nullptr));
    GstElement *videoSink = gst_element_factory_make("fakesink", nullptr);
    if (!playbin || !videoSink) {
        if (videoSink)
            unrefObject(videoSink);
        return {};
    }
    constexpr guint videoOnly = 1; // GST_PLAY_FLAG_VIDEO: no audio is decoded, no text drawn
    const QByteArray uri = url.toEncoded();
    g_object_set(playbin.get(), "uri", uri.constData(), "flags", videoOnly, "video-sink", videoSink, nullptr);
    return playbin;
}

// Waits until the pipeline has settled after a state change or a seek; false on an error.
bool settle(GstElement *pipeline)
{
    GstState state = GST_STATE_NULL;
    return gst_element_get_state(pipeline, &state, nullptr, stateTimeout) == GST_STATE_CHANGE_SUCCESS
           && state == GST_STATE_PAUSED;
}

bool seekTo(GstElement *pipeline, gint64 at, GstSeekFlags how)
{
    return gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | how), at)
           && settle(pipeline);
}

// Shows the key frame nearest to `at` when it is within `tolerance`, else the frame at `at`.
bool seekNear(GstElement *pipeline, gint64 at, gint64 tolerance)
{
    gint64 position = -1;
    if (seekTo(pipeline, at, GstSeekFlags(GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_NEAREST))
        && gst_element_query_position(pipeline, GST_FORMAT_TIME, &position) && std::abs(position - at) <= tolerance)
        return true;
    return seekTo(pipeline, at, GST_SEEK_FLAG_ACCURATE);
}

// The picture the pipeline shows now, as 32-bit RGB with square pixels, scaled into `edge`.
QImage currentFrame(GstElement *pipeline, int edge)
{
    const Caps caps(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "pixel-aspect-ratio",
                                        GST_TYPE_FRACTION, 1, 1, nullptr));
    GstSample *converted = nullptr;
    g_signal_emit_by_name(pipeline, "convert-sample", caps.get(), &converted);
    const Sample sample(converted);
    GstVideoInfo info;
    GstBuffer *buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
    if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get())))
        return {};
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    QImage image;
    const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
    if (info.width > 0 && info.height > 0 && gsize(stride) * gsize(info.height) <= map.size) {
        const QImage wrapped(map.data, info.width, info.height, stride, QImage::Format_RGB32);
        image = wrapped.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    gst_buffer_unmap(buffer, &map);
    return image;
}

} // namespace

void FilmstripDecoder::decode(QPromise<Frame> &promise, QUrl url, int count, int edge)
{
    const Pipeline pipeline = makePipeline(url);
    if (!pipeline || count <= 0)
        return;
    gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    gint64 duration = 0;
    if (!settle(pipeline.get()) || !gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration)
        || duration <= 0)
        return;
    // A key frame this close to a frame's time stands for it: close enough that no two times
    // share one, and decoding it alone is far quicker than decoding up to the exact time.
    const gint64 tolerance = duration / (4 * count);
    for (int i = 0; i < count; ++i) {
        if (promise.isCanceled())
            return;
        const auto at = gint64((i + 0.5) * double(duration) / count);
        if (!seekNear(pipeline.get(), at, tolerance))
            continue;
        QImage image = currentFrame(pipeline.get(), edge);
        if (!image.isNull())
            promise.addResult(Frame{i, std::move(image)});
    }
}
