#include "X11ScreenGrabber.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

// One block of memory shared with the X server, attached on both sides.
struct X11ScreenGrabber::Segment
{
    ~Segment()
    {
        if (address)
            shmdt(address);
    }

    void *address = nullptr;
    qsizetype bytes = 0;
    quint32 id = 0; // the server's name for it
    // An image is made of it and still held somewhere.
    std::atomic<bool> inUse = false;
};

namespace {

struct FreeXcbReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

xcb_connection_t *x11Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The root window `screen`'s windows are made on (each X screen has its own).
xcb_window_t rootWindowOf(xcb_connection_t *connection, QScreen *screen)
{
    QWindow probe;
    probe.setScreen(screen);
    probe.create();
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, xcb_window_t(probe.winId())), nullptr));
    return geometry ? geometry->root : XCB_NONE;
}

// Whether the pixels of `root` arrive as 32-bit words 0x??RRGGBB in this machine's byte order.
bool rootMatchesRgb32(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst)
        return false;
    for (auto roots = xcb_setup_roots_iterator(setup); roots.rem; xcb_screen_next(&roots)) {
        const xcb_screen_t *screen = roots.data;
        if (screen->root != root)
            continue;
        if (screen->root_depth != 24 && screen->root_depth != 32)
            return false;
        bool wordPerPixel = false;
        for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
            if (formats.data->depth == screen->root_depth)
                wordPerPixel = formats.data->bits_per_pixel == 32;
        }
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t *visual = visuals.data;
                if (visual->visual_id == screen->root_visual)
                    return wordPerPixel && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
                        && visual->blue_mask == 0xff;
            }
        }
        return false;
    }
    return false;
}

// Reads a byte of every page of `segment` on this side, so that the first picture read from
// it (the overlay's first frame copies all of it) does not wait for its pages one by one.
void touchPages(const X11ScreenGrabber::Segment &segment)
{
    const long page = sysconf(_SC_PAGESIZE);
    const auto *bytes = static_cast<const volatile uchar *>(segment.address);
    uchar sum = 0;
    for (qsizetype offset = 0; page > 0 && offset < segment.bytes; offset += page)
        sum ^= bytes[offset];
    Q_UNUSED(sum);
}

} // namespace

std::unique_ptr<X11ScreenGrabber> X11ScreenGrabber::create()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return nullptr;
    return std::unique_ptr<X11ScreenGrabber>(new X11ScreenGrabber(connection));
}

X11ScreenGrabber::X11ScreenGrabber(xcb_connection_t *connection)
    : m_connection(connection)
{
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &m_screenWatch,
                     [this](QScreen *screen) { forget(screen); });
}

void X11ScreenGrabber::forget(QScreen *screen)
{
    m_places.remove(screen);
    // The server lets go of every block at once; an image still held keeps its own side.
    for (const std::shared_ptr<Segment> &segment : m_segments.take(screen))
        xcb_shm_detach(m_connection, segment->id);
    xcb_flush(m_connection);
}

X11ScreenGrabber::~X11ScreenGrabber()
{
    // The server lets go of every block; an image still held keeps its own side of one.
    for (const QList<std::shared_ptr<Segment>> &segments : std::as_const(m_segments)) {
        for (const std::shared_ptr<Segment> &segment : segments)
            xcb_shm_detach(m_connection, segment->id);
    }
    xcb_flush(m_connection);
}

std::optional<X11ScreenGrabber::Place> X11ScreenGrabber::placeOf(QScreen *screen)
{
    const QRect geometry = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    // A screen's geometry keeps its top left in device pixels; its size is scaled.
    const QRect area(geometry.topLeft(), (QSizeF(geometry.size()) * ratio).toSize());
    auto known = m_places.find(screen);
    if (known == m_places.end()) {
        const xcb_window_t root = rootWindowOf(m_connection, screen);
        if (root == XCB_NONE)
            return std::nullopt;
        known = m_places.insert(screen, Place{root, area, rootMatchesRgb32(m_connection, root)});
    }
    known->area = area;
    return *known;
}

std::shared_ptr<X11ScreenGrabber::Segment> X11ScreenGrabber::freeSegment(QScreen *screen, qsizetype bytes)
{
    QList<std::shared_ptr<Segment>> &segments = m_segments[screen];
    // Blocks of another size (the screen changed) go once no image holds them.
    segments.removeIf([this, bytes](const std::shared_ptr<Segment> &segment) {
        if (segment->bytes == bytes || segment->inUse)
            return false;
        xcb_shm_detach(m_connection, segment->id);
        return true;
    });
    for (const std::shared_ptr<Segment> &segment : std::as_const(segments)) {
        if (segment->bytes == bytes && !segment->inUse)
            return segment;
    }
    auto segment = std::make_shared<Segment>();
    const int memory = shmget(IPC_PRIVATE, size_t(bytes), IPC_CREAT | 0600);
    if (memory == -1)
        return nullptr;
    void *address = shmat(memory, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(memory, IPC_RMID, nullptr);
        return nullptr;
    }
    segment->address = address;
    segment->bytes = bytes;
    segment->id = xcb_generate_id(m_connection);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, segment->id, memory, 0)));
    // Both sides are attached (or the server could not): the block goes with its last user.
    shmctl(memory, IPC_RMID, nullptr);
    if (error)
        return nullptr;
    segments.append(segment);
    return segment;
}

bool X11ScreenGrabber::read(quint32 drawable, const QRect &area, Segment &segment)
{
    XcbReply<xcb_generic_error_t> error;
    xcb_generic_error_t *failure = nullptr;
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
        m_connection,
        xcb_shm_get_image(m_connection, drawable, qint16(area.x()), qint16(area.y()), quint16(area.width()),
                          quint16(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment.id, 0),
        &failure));
    error.reset(failure);
    return reply && !error && qsizetype(reply->size) == qsizetype(area.width()) * area.height() * 4;
}

void X11ScreenGrabber::prepare(const QList<QScreen *> &screens)
{
    for (QScreen *screen : screens) {
        const std::optional<Place> place = placeOf(screen);
        if (!place || !place->matchesImage || place->area.isEmpty())
            continue;
        const qsizetype bytes = qsizetype(place->area.width()) * place->area.height() * 4;
        const std::shared_ptr<Segment> segment = freeSegment(screen, bytes);
        if (!segment)
            continue;
        // A blank picture of the screen's size, read into the block: the server's writes then
        // find its pages in place.
        const xcb_pixmap_t blank = xcb_generate_id(m_connection);
        const xcb_screen_t *root = nullptr;
        for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); roots.rem; xcb_screen_next(&roots)) {
            if (roots.data->root == place->root)
                root = roots.data;
        }
        if (!root)
            continue;
        xcb_create_pixmap(m_connection, root->root_depth, blank, place->root, quint16(place->area.width()),
                          quint16(place->area.height()));
        read(blank, QRect(QPoint(0, 0), place->area.size()), *segment);
        xcb_free_pixmap(m_connection, blank);
        touchPages(*segment);
    }
    xcb_flush(m_connection);
}

QImage X11ScreenGrabber::grab(QScreen *screen)
{
    const std::optional<Place> place = placeOf(screen);
    if (!place || !place->matchesImage || place->area.isEmpty())
        return {};
    const QSize size = place->area.size();
    const std::shared_ptr<Segment> segment = freeSegment(screen, qsizetype(size.width()) * size.height() * 4);
    if (!segment)
        return {};
    segment->inUse = true;
    if (!read(place->root, place->area, *segment)) {
        segment->inUse = false;
        return {};
    }
    // The image is the block itself; letting go of its last copy hands the block back.
    const auto release = [](void *held) {
        auto *segment = static_cast<std::shared_ptr<Segment> *>(held);
        (*segment)->inUse = false;
        delete segment;
    };
    return QImage(static_cast<uchar *>(segment->address), size.width(), size.height(), size.width() * 4,
                  QImage::Format_RGB32, release, new std::shared_ptr<Segment>(segment));
}
