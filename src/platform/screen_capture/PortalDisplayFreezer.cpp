#include "PortalDisplayFreezer.h"

#include "PortalScreenshot.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPortalFreezer, "vorla.capture.portal")

PortalDisplayFreezer::PortalDisplayFreezer(DesktopPortal portal)
    : m_portal(std::move(portal))
{
}

QCoro::Task<DisplayFreeze> PortalDisplayFreezer::freezeWhenReady()
{
    QCoro::Task<PortalScreenshot::Result> taking = PortalScreenshot::take(m_portal);
    const PortalScreenshot::Result shot = co_await std::move(taking);
    switch (shot.status) {
    case PortalStatus::success:
        break;
    case PortalStatus::cancelled:
    case PortalStatus::failed:
        qCInfo(lcPortalFreezer, "The desktop refused the screenshot.");
        co_return DisplayFreeze{std::unexpected(shot.unreadable ? DisplayFreezeError::GrabFailed
                                                                : DisplayFreezeError::Refused)};
    case PortalStatus::unavailable:
        qCInfo(lcPortalFreezer, "No desktop portal takes screenshots in this session.");
        co_return DisplayFreeze{std::unexpected(DisplayFreezeError::Unavailable)};
    case PortalStatus::timedOut:
        co_return DisplayFreeze{std::unexpected(DisplayFreezeError::GrabFailed)};
    }
    const QList<FrozenDisplay> displays = split(shot.image, QGuiApplication::screens());
    if (displays.isEmpty())
        co_return DisplayFreeze{std::unexpected(DisplayFreezeError::GrabFailed)};
    co_return DisplayFreeze{displays};
}

QList<FrozenDisplay> PortalDisplayFreezer::split(const QImage &desktop, const QList<QScreen *> &screens)
{
    if (desktop.isNull() || screens.isEmpty())
        return {};
    QRect layout;
    for (const QScreen *screen : screens)
        layout |= screen->geometry();
    if (layout.isEmpty())
        return {};
    const qreal scaleX = qreal(desktop.width()) / layout.width();
    const qreal scaleY = qreal(desktop.height()) / layout.height();
    QList<FrozenDisplay> displays;
    for (QScreen *screen : screens) {
        const QRect area = screen->geometry().translated(-layout.topLeft());
        const QRect source = QRectF(area.x() * scaleX, area.y() * scaleY, area.width() * scaleX, area.height() * scaleY)
                                 .toAlignedRect()
                                 .intersected(desktop.rect());
        const qreal ratio = screen->devicePixelRatio();
        const QSize size = (QSizeF(area.size()) * ratio).toSize();
        QImage image = desktop.copy(source);
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull())
            return {};
        image.setDevicePixelRatio(ratio);
        displays.append(FrozenDisplay{screen, std::move(image)});
    }
    return displays;
}
