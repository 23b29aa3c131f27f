#pragma once

#include <QString>

enum class BackendErrorKind {
    Network,         // no connection, host not found, TLS failure, connection reset
    Timeout,         // the transfer took longer than its time-out
    Http,            // the server answered with a status outside 2xx
    InvalidResponse, // a 2xx answer whose body is not what the call expects
    RedirectRefused, // a redirect to another origin, which would carry the bearer token along
    InvalidArgument, // a name or path the client refuses to send
    Cancelled,       // the caller's cancel token was cancelled
    NotSignedIn,     // the call needs a session and there is none
    Storage,         // the session storage failed
};

// A failed backend call. Texts come from the server's JSON error or from the kind; they never
// hold a request's query string, a header or a token.
struct BackendError
{
    BackendErrorKind kind = BackendErrorKind::Network;
    int status = 0;     // HTTP status, 0 when no answer came
    QString code;       // PostgREST / GoTrue error code ("23505", "PGRST116", "invalid_grant")
    QString message;    // readable text (cut to a few hundred characters)
    QString details;
    QString hint;
    bool relayError = false; // an edge-function gateway error ("x-relay-error: true")
    int networkCode = 0;     // a transfer that got no answer: its QNetworkReply::NetworkError

    static BackendError make(BackendErrorKind kind, QString message = {});
    // Parses a non-2xx answer: {"code","message","details","hint"} or the auth forms
    // {"error_code","msg","error_description","error"}.
    static BackendError fromHttp(int status, const QByteArray &body);

    // Network failures, time-outs, 429 and 5xx may succeed when tried again.
    bool isRetryable() const;
};

QString message(BackendErrorKind kind);
