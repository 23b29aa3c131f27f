#include "WireFaults.h"

#include "FakeBackend.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace WireFaults {

namespace {

constexpr qsizetype trickleBytes = 7;

// Closes the connection from the event loop, once the request's handling has returned and
// what was written has gone out.
void closeSoon(const QPointer<QTcpSocket> &socket)
{
    QTimer::singleShot(0, socket, [socket] {
        if (socket)
            socket->disconnectFromHost();
    });
}

void trickle(const QPointer<QTcpSocket> &socket, QByteArray rest)
{
    if (!socket || rest.isEmpty())
        return;
    socket->write(rest.left(trickleBytes));
    socket->flush();
    QTimer::singleShot(0, socket, [socket, rest = rest.mid(trickleBytes)] { trickle(socket, rest); });
}

} // namespace

QByteArray head(const ScriptedResponse &response)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    for (const auto &[name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    return text;
}

void deliver(QTcpSocket *socket, const ScriptedResponse &response, bool headOnly)
{
    const QPointer<QTcpSocket> guarded(socket);
    if (!guarded)
        return;
    const QByteArray body = headOnly ? QByteArray() : response.body;
    switch (response.delivery) {
    case ScriptedResponse::Delivery::CutShort:
        socket->write(head(response) + body.left(response.keptBytes));
        closeSoon(guarded);
        return;
    case ScriptedResponse::Delivery::Dropped:
        closeSoon(guarded);
        return;
    case ScriptedResponse::Delivery::Trickled:
        trickle(guarded, head(response) + body);
        return;
    case ScriptedResponse::Delivery::Whole:
    case ScriptedResponse::Delivery::Held:
        return; // the server's responder writes these
    }
}

} // namespace WireFaults
