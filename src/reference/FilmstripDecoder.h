#pragma once

#include <QImage>
#include <QPromise>
#include <QUrl>

// Decodes a few small frames spread evenly over a clip with a GStreamer pipeline of its own.
// Blocks while it works: run it on a worker thread (QtConcurrent::run). It stops between two
// frames once the promise is canceled.
class FilmstripDecoder
{
public:
    struct Frame
    {
        int index = 0;
        QImage image;
    };

    // Adds one result per frame that could be decoded, in order, each at most `edge` × `edge`
    // with the clip's proportions; frame i shows the middle of the i-th of `count` equal parts.
    static void decode(QPromise<Frame> &promise, QUrl url, int count, int edge);
};
