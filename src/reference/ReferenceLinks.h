#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The links a reference page builds from stored names: public storage objects and pages on the
// web host. Every stored name (an object path, a username) is percent-encoded segment by
// segment with "/" kept, so that a "#", "?" or "%" in it stays part of the path; ordinary names
// come out unchanged.
namespace ReferenceLinks {

// "<project>/storage/v1/object/public/<bucket>/<path>"; none for an absent or empty path.
std::optional<QUrl> storage(const QString &bucket, const std::optional<QString> &objectPath, const QUrl &projectURL);
// "<web host>/<segment>/<segment>…"; none when the host is not an http(s) address.
std::optional<QUrl> webPage(const QUrl &webHost, const QStringList &segments);

} // namespace ReferenceLinks
