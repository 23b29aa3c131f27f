#pragma once

#include <QByteArray>

class QTcpSocket;
struct ScriptedResponse;

// Answers that misbehave on purpose, written straight to the connection past the HTTP
// server's responder: a body cut short, a connection dropped without an answer, an answer
// trickled a few bytes per turn of the event loop.
namespace WireFaults {

// The status line and headers of `response`, with a Content-Length for its whole body.
QByteArray head(const ScriptedResponse &response);
// Sends `response` the way its delivery says (any delivery but Whole and Held).
void deliver(QTcpSocket *socket, const ScriptedResponse &response, bool headOnly);

} // namespace WireFaults
