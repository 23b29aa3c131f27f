#include "DesktopActions.h"

#include "MailtoLink.h"
#include "Pasteboard.h"
#include "UrlOpener.h"

DesktopActions::DesktopActions(QObject *parent)
    : QObject(parent)
{
}

bool DesktopActions::openUrl(const QUrl &url)
{
    return UrlOpener::shared()->open(url);
}

void DesktopActions::copyText(const QString &text)
{
    Pasteboard::shared()->copyText(text);
}

bool DesktopActions::emailLink(const QUrl &url, const QString &subject, const QString &message)
{
    const QString link = url.toString(QUrl::FullyEncoded);
    const QString body = message.isEmpty() ? link : message + QStringLiteral("\n\n") + link;
    return UrlOpener::shared()->open(MailtoLink::compose(subject, body));
}
