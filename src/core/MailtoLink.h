#pragma once

#include <QString>
#include <QUrl>

// Mail links for "Email…" actions.
namespace MailtoLink {

// "mailto:[recipient]?subject=…&body=…" with empty fields left out. Every field is
// percent-encoded whole, so no text can add a field, end the link or start a fragment; line
// breaks in the body are sent as CR LF, as mail links write them.
QUrl compose(const QString &subject, const QString &body, const QString &recipient = {});

} // namespace MailtoLink
