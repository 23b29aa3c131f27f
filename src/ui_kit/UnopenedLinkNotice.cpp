#include "UnopenedLinkNotice.h"

#include "UrlOpener.h"

#include <QGuiApplication>

namespace {

QList<UnopenedLinkNotice *> &liveNotices()
{
    static QList<UnopenedLinkNotice *> notices;
    return notices;
}

} // namespace

UnopenedLinkNotice::UnopenedLinkNotice(QObject *parent)
    : QObject(parent)
{
    liveNotices().append(this);
    connect(UrlOpener::shared(), &UrlOpener::linkNotOpened, this, &UnopenedLinkNotice::show);
}

UnopenedLinkNotice::~UnopenedLinkNotice()
{
    liveNotices().removeOne(this);
}

void UnopenedLinkNotice::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
}

void UnopenedLinkNotice::dismiss()
{
    if (m_link.isEmpty())
        return;
    m_link.clear();
    Q_EMIT linkChanged();
}

void UnopenedLinkNotice::show(const QUrl &url)
{
    const QString link = url.toString(QUrl::FullyEncoded);
    if (link == m_link || anotherWindowShows())
        return;
    m_link = link;
    Q_EMIT linkChanged();
}

bool UnopenedLinkNotice::anotherWindowShows() const
{
    const QWindow *focus = QGuiApplication::focusWindow();
    if (!focus || focus == m_window)
        return false;
    for (const UnopenedLinkNotice *notice : liveNotices()) {
        if (notice->m_window == focus)
            return true;
    }
    return false;
}
