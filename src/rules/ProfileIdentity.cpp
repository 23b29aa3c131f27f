#include "ProfileIdentity.h"

#include "TextMetrics.h"
#include "TextRules.h"

#include <QRegularExpression>
#include <QSet>

namespace ProfileIdentity {

namespace {

const QRegularExpression &usernamePattern()
{
    // A whole-string match: "$" alone would also accept a name followed by one line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{1,18}[a-z0-9]")));
    return pattern;
}

const QSet<QString> &reservedUsernames()
{
    static const QSet<QString> names{
        "account", "collections", "admin", "api", "auth", "design-lab", "design-system",
        "discover", "download", "docs", "email", "forgot-password", "get-hired", "hire",
        "how-it-works", "login", "logout", "marketplace", "m", "mcp", "new-home",
        "notifications", "people", "portfolio", "pricing", "privacy", "pro", "product",
        "profile", "rate", "ref", "rent", "reset-password", "riff", "saves", "subscription",
        "vorla-profile", "terms", "upgrade", "waitlist", "welcome", "why"};
    return names;
}

std::optional<QString> usernameError(const QString &username)
{
    if (!usernamePattern().match(username).hasMatch())
        return QStringLiteral("Use 3–20 lowercase letters, numbers, or hyphens. Start and end with a letter or number.");
    if (isReservedUsername(username))
        return QStringLiteral("That username is reserved. Try another one.");
    if (username.startsWith(QLatin1String(temporaryUsernamePrefix)))
        return QStringLiteral("Choose your own username instead of a temporary vorlar- username.");
    return std::nullopt;
}

std::optional<QString> displayNameError(const QString &displayName)
{
    if (TextRules::trimmedWhitespaceAndNewlines(displayName).isEmpty())
        return QStringLiteral("Enter the name you want people to see.");
    if (TextMetrics::graphemeCount(displayName) > displayNameLimit)
        return QStringLiteral("Keep your display name to 80 characters or fewer.");
    return std::nullopt;
}

} // namespace

bool isReservedUsername(const QString &username)
{
    return reservedUsernames().contains(username);
}

Errors validate(const QString &username, const QString &displayName)
{
    return Errors{usernameError(username), displayNameError(displayName)};
}

} // namespace ProfileIdentity
