#include "ReferenceDetail.h"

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
    };
    const QString code = platform->toLower();
    if (code.isEmpty() || code == QLatin1String("unknown"))
        return std::nullopt;
    if (const auto label = known.constFind(code); label != known.cend())
        return *label;
    QString words = code;
    bool wordStart = true;
    for (QChar &c : words) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return words;
}
