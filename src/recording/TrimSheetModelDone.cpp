// The done step: the uploaded design and what the user may do with it.
#include "TrimSheetModel.h"

#include "Analytics.h"
#include "Clock.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "ReferenceEntry.h"

void TrimSheetModel::showDone(const MotionUploadResult &result)
{
    m_outcome->showResult(result);
    setStep(Step::Done);
}

void TrimSheetModel::openResult()
{
    const std::optional<MotionUploadResult> &result = m_outcome->result();
    if (m_step != Step::Done || !result)
        return;
    ReferenceEntry entry;
    entry.id = result->id;
    entry.name = m_details->name();
    entry.screenshotPath = result->posterPath;
    if (!username().isEmpty())
        entry.authorUsername = username();
    entry.motionVersion = ReferenceEntry::motionVersionOfPath(result->posterPath);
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
