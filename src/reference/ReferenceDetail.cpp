#include "ReferenceDetail.h"

#include "SamplePlatform.h"

#include <QHash>

std::optional<QString> ReferenceDetail::platformLabel() const
{
    if (!platform)
        return std::nullopt;
    static const QHash<QString, QString> known{
        {QStringLiteral("ios"), QStringLiteral("iOS")},          {QStringLiteral("android"), QStringLiteral("Android")},
        {QStringLiteral("web"), QStringLiteral("Website")},      {QStringLiteral("website"), QStringLiteral("Website")},
        {QStringLiteral("macos"), QStringLiteral("macOS")},      {QStringLiteral("mac"), QStringLiteral("macOS")},
        {QStringLiteral("ipados"), QStringLiteral("iPadOS")},    {QStringLiteral("ipad"), QStringLiteral("iPadOS")},
        {QStringLiteral("watchos"), QStringLiteral("watchOS")},  {QStringLiteral("visionos"), QStringLiteral("visionOS")},
        {QStringLiteral("detail"), QStringLiteral("UI detail")},
    };
    const QString code = platform->toLower();
    if (code.isEmpty() || code == QLatin1String("unknown"))
        return std::nullopt;
    if (const auto label = known.constFind(code); label != known.cend())
        return *label;
    // The analysis's codes ("desktop_app").
    if (const auto label = SamplePlatform::displayNames().constFind(code); label != SamplePlatform::displayNames().cend())
        return *label;
    QString words = code;
    words.replace(u'_', u' ');
    bool wordStart = true;
    for (QChar &c : words) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return words;
}
