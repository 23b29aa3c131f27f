// The done step: the uploaded design, its check mark, title, link and actions.
#include "TrimSheetModel.h"

#include "Analytics.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ReferenceEntry.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QUrl>

void TrimSheetModel::showDone(const MotionUploadResult &result)
{
    m_result = result;
    setStep(Step::done);
    Q_EMIT doneChanged();
    m_checkTask.cancel();
    m_checkTask = TaskHandle::start([model = QPointer<TrimSheetModel>(this), clock = m_ports.clock](CancelToken token) {
        return revealCheckLater(model, clock, token);
    });
}

QCoro::Task<> TrimSheetModel::revealCheckLater(QPointer<TrimSheetModel> model, Clock *clock, CancelToken token)
{
    const std::chrono::milliseconds delay(checkDelayMs);
    const bool slept = co_await clock->sleep(delay, token);
    Q_UNUSED(slept) // a cancelled wait shows the check all the same
    if (model)
        model->setShowsCheck(true);
}

void TrimSheetModel::setShowsCheck(bool shows)
{
    if (m_showsCheck == shows)
        return;
    m_showsCheck = shows;
    Q_EMIT showsCheckChanged();
}

QString TrimSheetModel::doneTitle() const
{
    QStringList names;
    for (const Collection &collection : m_collections) {
        if (m_chosenCollections.contains(collection.id))
            names.append(collection.name);
    }
    if (names.size() == 1)
        return QStringLiteral("Uploaded and saved to “") + names.first() + QStringLiteral("”");
    return QStringLiteral("Uploaded and saved");
}

QString TrimSheetModel::doneText() const
{
    if (m_details->isPublic())
        return QStringLiteral("Vorla pulled out the colors, type and motion. Once it’s reviewed, it shows in "
                              "Discover and your link opens for anyone.");
    return QStringLiteral("Vorla pulled out the colors, type and motion. It’s private, so only you can see it.");
}

QUrl TrimSheetModel::shareUrl() const
{
    if (!m_result || m_username.isEmpty())
        return {};
    const QByteArray path = "/" + QUrl::toPercentEncoding(m_username) + "/"
                            + UuidText::lower(m_result->id).toUtf8();
    return WebHostLink::page(m_ports.webHost, path);
}

double TrimSheetModel::coverBoxHeight() const
{
    if (m_aspect <= 0.1)
        return 300;
    return std::min(340 / m_aspect, 300.0);
}

double TrimSheetModel::coverBoxWidth() const
{
    if (m_aspect <= 0.1)
        return 30;
    return coverBoxHeight() * m_aspect;
}

void TrimSheetModel::openResult()
{
    if (m_step != Step::done || !m_result)
        return;
    ReferenceEntry entry;
    entry.id = m_result->id;
    entry.name = m_details->name();
    entry.screenshotPath = m_result->posterPath;
    if (!m_username.isEmpty())
        entry.authorUsername = m_username;
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(m_result->posterPath);
    entry.origin = QStringLiteral("Upload");
    entry.opensAnnotations = false;
    NotificationCenter *notifications = m_ports.notifications;
    close();
    if (notifications)
        notifications->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(entry));
}

void TrimSheetModel::recordAnother()
{
    close();
    if (m_ports.recordAnother)
        recordAnotherLater(m_ports.clock, m_ports.recordAnother);
}

QCoro::Task<> TrimSheetModel::recordAnotherLater(Clock *clock, std::function<void()> recordAnother)
{
    const std::chrono::milliseconds delay(recordAnotherDelayMs);
    const bool slept = co_await clock->sleep(delay);
    Q_UNUSED(slept)
    recordAnother();
}

void TrimSheetModel::trackShared()
{
    Analytics::track(AnalyticsEvent::uploadShared, {{QStringLiteral("destination"), QStringLiteral("inspiration")},
                                                    {QStringLiteral("saved"), 1},
                                                    {QStringLiteral("media"), QStringLiteral("motion")},
                                                    {QStringLiteral("via"), QStringLiteral("macos_recording")}});
}
