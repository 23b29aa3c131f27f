#include "AuthCallback.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace AuthCallback {

namespace {

struct Item
{
    QString name;
    std::optional<QString> value;
};

QString decode(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// Splits query-string text ("a=1&b") into items, percent-decoding names and values.
QList<Item> parseItems(const QString &text)
{
    QList<Item> items;
    if (text.isEmpty())
        return items;
    for (const QString &piece : text.split(QLatin1Char('&'))) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            items.append({decode(piece), std::nullopt});
        else
            items.append({decode(piece.left(eq)), decode(piece.mid(eq + 1))});
    }
    return items;
}

// Query items, then the items of the fragment read as a query (after decoding it once).
QList<Item> parameterItems(const QUrl &url)
{
    QList<Item> items;
    if (url.hasQuery())
        items = parseItems(url.query(QUrl::FullyEncoded));
    if (url.hasFragment()) {
        const QString fragment = url.fragment(QUrl::FullyDecoded);
        if (!fragment.isEmpty())
            items += parseItems(fragment);
    }
    return items;
}

bool isBlank(const std::optional<QString> &value)
{
    return !value || value->trimmed().isEmpty();
}

std::optional<QUrl> split(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The scheme and the authority exactly as written in the text.
bool hasExactSchemeAndHost(const QString &text)
{
    const QString prefix = QStringLiteral("vorla://auth-callback");
    if (!text.startsWith(prefix))
        return false;
    if (text.size() == prefix.size())
        return true;
    const QChar next = text.at(prefix.size());
    return next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#');
}

bool hasAcceptableParameters(const QUrl &url)
{
    QList<Item> codes, errors;
    for (const Item &item : parameterItems(url)) {
        if (item.name == QLatin1String("code"))
            codes.append(item);
        else if (item.name == QLatin1String("error"))
            errors.append(item);
    }
    if (errors.isEmpty())
        return codes.size() == 1 && !isBlank(codes.first().value);
    if (errors.size() == 1)
        return codes.isEmpty() && !isBlank(errors.first().value);
    return false;
}

} // namespace

const QUrl &authRedirectURL()
{
    static const QUrl url(QStringLiteral("vorla://auth-callback"));
    return url;
}

bool isValidAuthCallbackURL(const QString &urlText)
{
    const auto url = split(urlText);
    if (!url || !hasExactSchemeAndHost(urlText))
        return false;
    const QString path = url->path(QUrl::FullyDecoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return false;
    if (!url->userName().isEmpty() || !url->password().isEmpty() || url->port() != -1)
        return false;
    return hasAcceptableParameters(*url);
}

bool isValidAuthCallbackURL(const QUrl &url)
{
    return isValidAuthCallbackURL(url.toString(QUrl::FullyEncoded));
}

QString authCallbackLogDescription(const QString &urlText)
{
    const auto url = split(urlText);
    if (!url)
        return QStringLiteral("unparseable");
    QStringList names;
    for (const Item &item : parameterItems(*url))
        names.append(item.name);
    const QString scheme = url->scheme().isEmpty() ? QStringLiteral("-") : url->scheme();
    const QString host = url->host().isEmpty() ? QStringLiteral("-") : url->host();
    return scheme + QStringLiteral("://") + host + url->path(QUrl::FullyDecoded) + QStringLiteral(" [")
           + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString authCallbackLogDescription(const QUrl &url)
{
    return authCallbackLogDescription(url.toString(QUrl::FullyEncoded));
}

} // namespace AuthCallback
