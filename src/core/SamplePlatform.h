#pragma once

#include <QMap>
#include <QString>

// The platform codes a sample's `platform` holds, and how headings and lists name them.
namespace SamplePlatform {

// Platform code → its label ("ios_app" → "iOS App"); codes not listed have none.
const QMap<QString, QString> &displayNames();

} // namespace SamplePlatform
