// The saved step: the share link, the record of a save attempt and the way out of the flow.
#include "CaptureManager.h"

#include "Analytics.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "ProfileURL.h"
#include "UuidText.h"

std::optional<QUrl> CaptureManager::makeShareURL(const QString &username, const QUuid &sampleID)
{
    const QUrl profile = ProfileURL::forUsername(username);
    if (!profile.isValid())
        return std::nullopt;
    const QUrl link = QUrl::fromEncoded(profile.toEncoded() + '/' + UuidText::lower(sampleID).toLatin1(),
                                        QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

void CaptureManager::logUploadFlowSaved(bool saved)
{
    const bool portfolio = m_uploadType == UploadType::portfolio;
    const QString image = QStringLiteral("image");
    Analytics::track(AnalyticsEvent::uploadFlowSaved,
                     {{QStringLiteral("destination"), portfolio ? QStringLiteral("portfolio") : QStringLiteral("inspiration")},
                      {QStringLiteral("saved_count"), saved ? 1 : 0},
                      {QStringLiteral("skipped_count"), 0},
                      {QStringLiteral("failed_count"), saved ? 0 : 1},
                      {QStringLiteral("image_count"), 1},
                      {QStringLiteral("media"), image},
                      {QStringLiteral("via"), m_uploadVia}});
    if (!saved)
        return;
    Analytics::track(portfolio ? AnalyticsEvent::portfolioItemUploaded : AnalyticsEvent::sampleUploaded,
                     {{QStringLiteral("count"), 1}, {QStringLiteral("via"), m_uploadVia}, {QStringLiteral("media"), image}});
}

void CaptureManager::openSavedInLibrary()
{
    std::optional<LibraryNavigationRequest> request;
    if (m_state == CaptureState::saved && m_uploadType == UploadType::portfolio && m_selectedPortfolioProject) {
        request = LibraryNavigationRequest{};
        request->libraryTab = LibraryTab::portfolio;
        request->portfolioProjectID = m_selectedPortfolioProject->id;
        request->portfolioItemID = m_saved.sampleID;
    }
    // After a saved item of a batch the next one starts, in the same window.
    const bool batchGoesOn = m_state == CaptureState::saved && !m_batchQueue.isEmpty();
    setState(CaptureState::idle);
    if (!batchGoesOn)
        closeFlowWindow();
    if (request)
        m_notifications->post(LibraryNotifications::openLibraryWithFilter, request->toVariant());
    if (batchGoesOn) {
        processNextBatchItem();
        presentCaptureFlow();
    }
}

bool CaptureManager::copyShareLink()
{
    if (m_state != CaptureState::saved || !m_saved.shareURL)
        return false;
    Pasteboard::shared()->copyText(m_saved.shareURL->toString(QUrl::FullyEncoded));
    return true;
}
