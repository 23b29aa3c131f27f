#include "SamplePlatform.h"

namespace SamplePlatform {

const QMap<QString, QString> &displayNames()
{
    static const QMap<QString, QString> names{
        {QStringLiteral("ios_app"), QStringLiteral("iOS App")},
        {QStringLiteral("android_app"), QStringLiteral("Android App")},
        {QStringLiteral("mobile_web"), QStringLiteral("Mobile Web")},
        {QStringLiteral("website"), QStringLiteral("Website")},
        {QStringLiteral("macos_app"), QStringLiteral("macOS App")},
        {QStringLiteral("windows_app"), QStringLiteral("Windows App")},
        {QStringLiteral("desktop_app"), QStringLiteral("Desktop App")},
        {QStringLiteral("unknown"), QStringLiteral("Unknown Platform")},
    };
    return names;
}

} // namespace SamplePlatform
