#pragma once

#include <QString>
#include <QVariantMap>

// How a desktop portal request ended.
enum class PortalStatus {
    success,     // the portal answered 0
    cancelled,   // the portal answered 1: the user dismissed its dialog
    failed,      // the portal answered 2, or refused the call with an error
    timedOut,    // no answer within the request's time; the request was closed
    unavailable, // no portal, or no such portal interface, on the session bus
};

// The end of one portal request: its status, the results the portal gave with a success, and
// the D-Bus error's name and text when the call itself was refused.
struct PortalResponse
{
    PortalStatus status = PortalStatus::failed;
    QVariantMap results;
    QString errorName;
    QString errorMessage;

    bool succeeded() const { return status == PortalStatus::success; }
    // Whether the user or the desktop's rules said no (the dialog dismissed, or the call refused
    // as not allowed), rather than the desktop failing to do it.
    bool isRefusal() const;

    // The status of the Response signal's code (0, 1, 2; any other code is a failure).
    static PortalResponse fromCode(uint code, const QVariantMap &results);
    // The status of a refused call: unavailable for a missing service, object, interface or
    // method, failed otherwise.
    static PortalResponse fromError(const QString &name, const QString &message);
    static PortalResponse timeout();
    // What a log shows of an answer: "2 (failed), results {…}" or the refused call's error.
    static QString describe(uint code, const QVariantMap &results);
};
