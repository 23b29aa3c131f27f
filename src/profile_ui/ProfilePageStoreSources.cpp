// The rows of the "What shapes your vorla" card and where their clicks lead.
#include "ProfilePageStore.h"

#include "CloudSyncService.h"
#include "LibraryNavigationRequest.h"
#include "LibraryNotifications.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "SavedSamplesService.h"
#include "UrlOpener.h"
#include "WebHostLink.h"

#include <algorithm>

namespace {

const QString referencesID = QStringLiteral("references");
const QString swipesID = QStringLiteral("swipes");
const QString annotationsID = QStringLiteral("annotations");
const QString feedbackID = QStringLiteral("feedback");

QString quoted(const QString &text)
{
    return QStringLiteral("Latest: “") + text + QStringLiteral("”");
}

QVariant allSavesRequest()
{
    LibraryNavigationRequest request;
    request.libraryTab = LibraryTab::allSaves;
    return request.toVariant();
}

} // namespace

bool ProfilePageStore::upToDate() const
{
    return !isGenerating() && freshCount() == 0 && !isProfileStale();
}

QUrl ProfilePageStore::feedbackURL(const QUrl &webHost)
{
    return WebHostLink::page(webHost, "/mcp/activity?tab=feedback");
}

QList<VorlaSource> ProfilePageStore::sources() const
{
    const CategoryCounts counts = m_libraryService ? m_libraryService->totalCounts() : CategoryCounts();
    const VorlaProfileSignals &s = m_signals;

    VorlaSource references;
    references.id = referencesID;
    references.label = tr("References");
    references.count = referenceCount();
    references.fresh = newReferenceCount();
    QStringList pieces{
        QString::number(std::max<qsizetype>(counts.yours, activeSamples().size())) + QStringLiteral(" uploaded"),
        QString::number(std::max<qsizetype>(counts.bookmarked, savedSamples().size())) + QStringLiteral(" saved")};
    if (counts.portfolio >= 1)
        pieces.append(QString::number(counts.portfolio) + QStringLiteral(" portfolio"));
    if (m_insights.analyzed >= 1)
        pieces.append(QString::number(m_insights.analyzed) + QStringLiteral(" analyzed"));
    references.detail = pieces.join(QStringLiteral(" · "));
    references.icon = QStringLiteral("vorla-collections");
    references.iconSize = 14;
    if (!m_insights.evidence.isEmpty())
        references.iconImage = m_insights.evidence.first().referenceEntry(QString()).imageURL().value_or(QUrl());
    references.opens = true;
    references.actionTitle = tr("Upload");

    VorlaSource swipes;
    swipes.id = swipesID;
    swipes.label = tr("Swipes");
    swipes.count = s.reactions;
    swipes.fresh = s.newSwipes;
    swipes.detail = QStringLiteral("%1 liked · %2 passed").arg(s.positive).arg(s.negative);
    swipes.icon = QStringLiteral("vorla-swipe");
    swipes.iconSize = 14;
    swipes.opens = true;
    swipes.actionTitle = tr("Swipe");

    VorlaSource annotations;
    annotations.id = annotationsID;
    annotations.label = tr("Annotations");
    annotations.count = s.annotations;
    annotations.fresh = s.newAnnotations;
    annotations.detail = s.latestNote ? quoted(*s.latestNote)
                                      : tr("Pin a detail on a design and say why you like it.");
    annotations.badge = tr("Strongest signal");
    annotations.icon = QStringLiteral("mappin.and.ellipse");
    annotations.iconSize = 15;
    annotations.opens = true;
    annotations.actionTitle = tr("Annotate");

    QList<VorlaSource> rows{references, swipes, annotations};
    if (s.feedback) {
        VorlaSource feedback;
        feedback.id = feedbackID;
        feedback.label = tr("Feedback");
        feedback.count = *s.feedback;
        feedback.fresh = s.newFeedback;
        feedback.detail = s.latestFeedback
                              ? quoted(*s.latestFeedback)
                              : tr("Tell your AI tools what they got right or wrong, and they’ll save it here.");
        feedback.icon = QStringLiteral("text.bubble");
        feedback.iconSize = 15;
        feedback.opens = false;
        feedback.actionTitle = tr("Review");
        rows.append(feedback);
    }
    return rows;
}

void ProfilePageStore::openSource(const QString &id)
{
    if (id == referencesID)
        notifications()->post(LibraryNotifications::openLibraryWithFilter, allSavesRequest());
    else if (id == swipesID)
        notifications()->post(LibraryNotifications::openRateView);
    else if (id == annotationsID)
        notifications()->post(LibraryNotifications::openAnnotations);
}

void ProfilePageStore::triggerSourceAction(const QString &id)
{
    if (id == referencesID) {
        notifications()->post(LibraryNotifications::openLibraryUpload);
    } else if (id == swipesID) {
        notifications()->post(LibraryNotifications::openRateView);
    } else if (id == annotationsID) {
        if (const std::optional<VorlaEvidence> &target = m_signals.annotateTarget) {
            ReferenceEntry entry = target->referenceEntry(origin);
            entry.opensAnnotations = true;
            notifications()->post(LibraryNotifications::openReferenceEntry, QVariant::fromValue(entry));
        } else {
            notifications()->post(LibraryNotifications::openLibraryWithFilter, allSavesRequest());
        }
    } else if (id == feedbackID) {
        const QUrl url = feedbackURL(webHost());
        if (url.isValid())
            UrlOpener::shared()->open(url);
    }
}
