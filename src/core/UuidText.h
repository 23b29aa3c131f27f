#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// UUIDs as text: rows use the canonical upper-case form, storage paths and analytics ids the
// lower-case form. Parsing takes exactly the 36-character form, in either letter case.
namespace UuidText {

QString upper(const QUuid &id);
QString lower(const QUuid &id);
std::optional<QUuid> parse(QStringView text);

} // namespace UuidText
