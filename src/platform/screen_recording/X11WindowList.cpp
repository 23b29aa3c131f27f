#include "X11WindowList.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <memory>

namespace {

struct Ewmh
{
    xcb_ewmh_connection_t connection{};
    bool ready = false;
    ~Ewmh()
    {
        if (ready)
            xcb_ewmh_connection_wipe(&connection);
    }
};

// The legacy title (WM_NAME) of a window that sets no _NET_WM_NAME: Latin-1 text (STRING), or
// UTF-8 where a program stores that there.
QString legacyTitle(Ewmh &ewmh, xcb_window_t window)
{
    xcb_connection_t *connection = ewmh.connection.connection;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    const char *text = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    if (reply->type == ewmh.connection.UTF8_STRING)
        return QString::fromUtf8(text, length);
    return QString::fromLatin1(text, length);
}

QString windowTitle(Ewmh &ewmh, xcb_window_t window)
{
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (xcb_ewmh_get_wm_name_reply(&ewmh.connection, xcb_ewmh_get_wm_name(&ewmh.connection, window), &name,
                                   nullptr)) {
        const QString title = QString::fromUtf8(name.strings, int(name.strings_len));
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        if (!title.isEmpty())
            return title;
    }
    return legacyTitle(ewmh, window);
}

QSize windowSize(xcb_connection_t *connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

} // namespace

QList<CaptureWindow> X11WindowList::clientWindows()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t *connection = x11->connection();
    Ewmh ewmh;
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(connection, &ewmh.connection);
    ewmh.ready = xcb_ewmh_init_atoms_replies(&ewmh.connection, cookies, nullptr);
    if (!ewmh.ready)
        return {};

    xcb_ewmh_get_windows_reply_t clients{};
    if (!xcb_ewmh_get_client_list_reply(&ewmh.connection, xcb_ewmh_get_client_list(&ewmh.connection, 0), &clients,
                                        nullptr))
        return {};
    const quint32 ownPid = quint32(QCoreApplication::applicationPid());
    QList<CaptureWindow> windows;
    for (quint32 i = 0; i < clients.windows_len; ++i) {
        const xcb_window_t window = clients.windows[i];
        uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&ewmh.connection, xcb_ewmh_get_wm_pid(&ewmh.connection, window), &pid, nullptr)
            && pid == ownPid)
            continue;
        const QSize size = windowSize(connection, window);
        if (size.isEmpty())
            continue;
        windows.append(CaptureWindow{window, windowTitle(ewmh, window), size});
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    return windows;
}
