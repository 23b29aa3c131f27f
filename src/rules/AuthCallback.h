#pragma once

#include <QString>
#include <QUrl>

// The browser sign-in returns through "vorla://auth-callback". These helpers decide whether a
// URL handed back by the browser has the shape of that callback, and describe any URL without
// its parameter values so it can be logged or shown.
namespace AuthCallback {

// "vorla://auth-callback", built once.
const QUrl &authRedirectURL();

// Takes the URL text as the browser handed it over, so that scheme and host are compared
// exactly as written (a parsed QUrl has already lower-cased them).
bool isValidAuthCallbackURL(const QString &urlText);
bool isValidAuthCallbackURL(const QUrl &url);

QString authCallbackLogDescription(const QString &urlText);
QString authCallbackLogDescription(const QUrl &url);

} // namespace AuthCallback
