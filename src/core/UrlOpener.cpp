#include "UrlOpener.h"

#include "DesktopUrlOpener.h"

#include <QLoggingCategory>
#include <QPointer>

#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcLinks, "links")

UrlOpener *g_replacementOpener = nullptr;

// Mail programs act on more header fields than these (some attach local files named in an
// "attach" field), so a mail link may carry only the fields a message needs.
bool hasOnlyMessageFields(const QUrl &url)
{
    static const QStringList allowed{QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                     QStringLiteral("subject"), QStringLiteral("body")};
    const QStringList pairs = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const QString field = QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 0, 0).toUtf8());
        if (!allowed.contains(field.toLower()))
            return false;
    }
    return true;
}

} // namespace

bool UrlOpener::isOpenable(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return (!url.path().isEmpty() || url.hasQuery()) && hasOnlyMessageFields(url);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return false;
}

// The answer of an open() that came before open() returned.
struct UrlOpener::OpenOutcome
{
    std::optional<bool> opened;
};

bool UrlOpener::open(const QUrl &url)
{
    if (!isOpenable(url)) {
        const QUrl shown = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        qCWarning(lcLinks).noquote() << "refused to open" << shown.toDisplayString().left(200);
        return false;
    }
    auto outcome = std::make_shared<OpenOutcome>();
    openAndTell(url, outcome); // runs on by itself while the desktop answers
    return outcome->opened.value_or(true);
}

QCoro::Task<> UrlOpener::openAndTell(QUrl url, std::shared_ptr<OpenOutcome> outcome)
{
    const QPointer<UrlOpener> self(this);
    QCoro::Task<bool> opening = openCheckedUrlAwaited(url);
    const bool opened = co_await std::move(opening);
    outcome->opened = opened;
    if (!opened && self)
        Q_EMIT self->linkNotOpened(url);
}

QCoro::Task<bool> UrlOpener::openAwaitingAnswer(QUrl url)
{
    if (!isOpenable(url)) {
        const bool refused = open(url); // logs the refusal
        co_return refused;
    }
    QCoro::Task<bool> opening = openCheckedUrlAwaited(url);
    const bool opened = co_await std::move(opening);
    co_return opened;
}

QCoro::Task<bool> UrlOpener::openCheckedUrlAwaited(QUrl url)
{
    co_return openCheckedUrl(url);
}

UrlOpener *UrlOpener::shared()
{
    static DesktopUrlOpener desktop;
    return g_replacementOpener ? g_replacementOpener : &desktop;
}

void UrlOpener::setShared(UrlOpener *opener)
{
    g_replacementOpener = opener;
}
