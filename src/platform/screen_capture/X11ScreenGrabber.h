#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QScreen;
struct xcb_connection_t;

// Reads whole screens from the X server through shared memory (MIT-SHM): the server writes a
// screen's pixels straight into memory this process maps, and the image handed out is that
// memory, not a copy. A screen's memory is made once (prepare(), or the first grab) and goes
// back to the grabber when the last copy of its image is let go, so that the next grab of the
// screen writes into pages that are there already. A grab made while the last one's image is
// still held gets memory of its own. A screen that goes away takes its memory with it (on the
// server's side at once, on this side once no image of it is held).
//
// GUI thread only (the images may be let go on any thread).
class X11ScreenGrabber
{
public:
    // The grabber of this X11 session, or none: not on X11, a remote display, or a server
    // without shared memory (the caller grabs through Qt then).
    static std::unique_ptr<X11ScreenGrabber> create();
    ~X11ScreenGrabber();

    // Makes each screen's memory, has the server write it once (no screen is read) and reads
    // it here once, so that the first grab, and the first copy of its picture, cost what later
    // ones do.
    void prepare(const QList<QScreen *> &screens);
    // The pixels of `screen`, the size of its geometry times its device pixel ratio, in
    // QImage::Format_RGB32; a null image when they could not be read this way.
    QImage grab(QScreen *screen);

    struct Segment;

private:
    // Where `screen` lies on its X screen: the root window and the area in device pixels.
    struct Place
    {
        quint32 root = 0;
        QRect area;
        bool matchesImage = false; // the root's pixels are laid out as QImage::Format_RGB32
    };

    explicit X11ScreenGrabber(xcb_connection_t *connection);
    std::optional<Place> placeOf(QScreen *screen);
    void forget(QScreen *screen);
    std::shared_ptr<Segment> freeSegment(QScreen *screen, qsizetype bytes);
    bool read(quint32 drawable, const QRect &area, Segment &segment);

    xcb_connection_t *m_connection;
    QHash<QScreen *, Place> m_places;
    QHash<QScreen *, QList<std::shared_ptr<Segment>>> m_segments;
    // Holds the connection to the application's screen list.
    QObject m_screenWatch;
};
