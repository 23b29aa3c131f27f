#pragma once

#include <QString>

// The small page of a browser sign-in with a local account: e-mail and password, posted back
// to the service with the sign-in's id. Every text put into it is HTML-escaped.
namespace SignInPage {

QString form(const QString &flowId, const QString &action, const QString &error = {});
// A page that only says what went wrong (an expired or unknown sign-in, a refused address).
QString message(const QString &title, const QString &text);

} // namespace SignInPage
