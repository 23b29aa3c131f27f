#include "DesignJudgmentRequest.h"

#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "UuidText.h"

#include <QPointer>

namespace {

QPointer<NotificationCenter> &injectedCenter()
{
    static QPointer<NotificationCenter> center;
    return center;
}

} // namespace

DesignJudgmentRequest::DesignJudgmentRequest(QObject *parent)
    : QObject(parent)
{
}

void DesignJudgmentRequest::open(const QString &sampleID, const QString &source)
{
    const std::optional<QUuid> id = UuidText::parse(sampleID);
    if (!id)
        return;
    NotificationCenter *center = injectedCenter() ? injectedCenter().data() : NotificationCenter::defaultCenter();
    QVariantMap userInfo;
    if (!source.isEmpty())
        userInfo.insert(QStringLiteral("source"), source);
    center->post(LibraryNotifications::openDesignJudgment, QVariant::fromValue(*id), userInfo);
}

void DesignJudgmentRequest::setNotificationCenter(NotificationCenter *center)
{
    injectedCenter() = center;
}
