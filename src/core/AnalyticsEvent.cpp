#include "AnalyticsEvent.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<AnalyticsEvent, const char *>, 80> eventNames{{
    {AnalyticsEvent::appOpened, "app_opened"},
    {AnalyticsEvent::signedIn, "signed_in"},
    {AnalyticsEvent::signedUp, "signed_up"},
    {AnalyticsEvent::signedOut, "signed_out"},
    {AnalyticsEvent::onboardingCompleted, "onboarding_completed"},
    {AnalyticsEvent::authViewed, "auth_viewed"},
    {AnalyticsEvent::authStarted, "auth_started"},
    {AnalyticsEvent::authCompleted, "auth_completed"},
    {AnalyticsEvent::authFailed, "auth_failed"},
    {AnalyticsEvent::authEmailEntered, "auth_email_entered"},
    {AnalyticsEvent::authConfirmationShown, "auth_confirmation_shown"},
    {AnalyticsEvent::onboardingIdentityViewed, "onboarding_identity_viewed"},
    {AnalyticsEvent::onboardingIdentitySubmitted, "onboarding_identity_submitted"},
    {AnalyticsEvent::onboardingIdentityCompleted, "onboarding_identity_completed"},
    {AnalyticsEvent::onboardingIdentityFailed, "onboarding_identity_failed"},
    {AnalyticsEvent::collectStepViewed, "collect_step_viewed"},
    {AnalyticsEvent::collectStepTransitioned, "collect_step_transitioned"},
    {AnalyticsEvent::collectDesignSaved, "collect_design_saved"},
    {AnalyticsEvent::collectDesignUnsaved, "collect_design_unsaved"},
    {AnalyticsEvent::collectContinueBlocked, "collect_continue_blocked"},
    {AnalyticsEvent::collectReminderViewed, "collect_reminder_viewed"},
    {AnalyticsEvent::collectMcpConnectClicked, "collect_mcp_connect_clicked"},
    {AnalyticsEvent::collectOnboardingSkipped, "collect_onboarding_skipped"},
    {AnalyticsEvent::collectOnboardingCompleted, "collect_onboarding_completed"},
    {AnalyticsEvent::collectOnboardingViewed, "collect_onboarding_viewed"},
    {AnalyticsEvent::collectMcpPromptCopied, "collect_mcp_prompt_copied"},
    {AnalyticsEvent::onboardingStepViewed, "onboarding_step_viewed"},
    {AnalyticsEvent::pushPermissionPrompted, "push_permission_prompted"},
    {AnalyticsEvent::pushPermissionResult, "push_permission_result"},
    {AnalyticsEvent::vorlaActiveUsage, "vorla_active_usage"},
    {AnalyticsEvent::captureStarted, "capture_started"},
    {AnalyticsEvent::captureFailed, "capture_failed"},
    {AnalyticsEvent::sampleImported, "sample_imported"},
    {AnalyticsEvent::sampleUploaded, "sample_uploaded"},
    {AnalyticsEvent::sampleSaved, "sample_saved"},
    {AnalyticsEvent::libraryOpened, "library_opened"},
    {AnalyticsEvent::extractionCompleted, "extraction_completed"},
    {AnalyticsEvent::profileViewed, "profile_viewed"},
    {AnalyticsEvent::portfolioItemUploaded, "portfolio_item_uploaded"},
    {AnalyticsEvent::designRated, "design_rated"},
    {AnalyticsEvent::ratingSaveFailed, "rating_save_failed"},
    {AnalyticsEvent::vorlaJudgmentStarted, "vorla_judgment_started"},
    {AnalyticsEvent::vorlaJudgmentAnswerSaved, "vorla_judgment_answer_saved"},
    {AnalyticsEvent::vorlaJudgmentEvidenceAdded, "vorla_judgment_evidence_added"},
    {AnalyticsEvent::vorlaJudgmentCompleted, "vorla_judgment_completed"},
    {AnalyticsEvent::vorlaJudgmentPaused, "vorla_judgment_paused"},
    {AnalyticsEvent::vorlaJudgmentSaveFailed, "vorla_judgment_save_failed"},
    {AnalyticsEvent::vorlaJudgmentPromptCopied, "vorla_judgment_prompt_copied"},
    {AnalyticsEvent::vorlaJudgmentFollowupShown, "vorla_judgment_followup_shown"},
    {AnalyticsEvent::vorlaJudgmentNudgeShown, "vorla_judgment_nudge_shown"},
    {AnalyticsEvent::vorlaJudgmentNudgeTapped, "vorla_judgment_nudge_tapped"},
    {AnalyticsEvent::vorlaJudgmentFollowupAnswered, "vorla_judgment_followup_answered"},
    {AnalyticsEvent::vorlaJudgmentFollowupSkipped, "vorla_judgment_followup_skipped"},
    {AnalyticsEvent::mcpConnectClicked, "mcp_connect_clicked"},
    {AnalyticsEvent::mcpManageClicked, "mcp_manage_clicked"},
    {AnalyticsEvent::mcpPromptCopied, "mcp_prompt_copied"},
    {AnalyticsEvent::profileFeedbackSubmitted, "profile_feedback_submitted"},
    {AnalyticsEvent::referenceOpened, "reference_opened"},
    {AnalyticsEvent::commentPosted, "comment_posted"},
    {AnalyticsEvent::designAnnotationSaved, "design_annotation_saved"},
    {AnalyticsEvent::designAnnotationStarted, "design_annotation_started"},
    {AnalyticsEvent::referenceMcpRequestCopied, "reference_mcp_request_copied"},
    {AnalyticsEvent::screenRecordingOpened, "screen_recording_opened"},
    {AnalyticsEvent::screenRecordingStarted, "screen_recording_started"},
    {AnalyticsEvent::screenRecordingDeviceStep, "screen_recording_device_step"},
    {AnalyticsEvent::screenRecordingCancelled, "screen_recording_cancelled"},
    {AnalyticsEvent::screenRecordingFailed, "screen_recording_failed"},
    {AnalyticsEvent::screenRecordingFinished, "screen_recording_finished"},
    {AnalyticsEvent::screenRecordingTrimmed, "screen_recording_trimmed"},
    {AnalyticsEvent::screenRecordingDiscarded, "screen_recording_discarded"},
    {AnalyticsEvent::screenRecordingSavedToFile, "screen_recording_saved_to_file"},
    {AnalyticsEvent::uploadFlowStarted, "upload_flow_started"},
    {AnalyticsEvent::uploadFlowSaved, "upload_flow_saved"},
    {AnalyticsEvent::uploadShared, "upload_shared"},
    {AnalyticsEvent::motionUploadStarted, "motion_upload_started"},
    {AnalyticsEvent::motionUploadFailed, "motion_upload_failed"},
    {AnalyticsEvent::motionUploadHidden, "motion_upload_hidden"},
    {AnalyticsEvent::downloadAppClicked, "download_app_clicked"},
    {AnalyticsEvent::downloadAppPromptViewed, "download_app_prompt_viewed"},
    {AnalyticsEvent::downloadAppPromptDismissed, "download_app_prompt_dismissed"},}};

} // namespace

QString wireName(AnalyticsEvent event)
{
    for (const auto &[e, name] : eventNames) {
        if (e == event)
            return QString::fromLatin1(name);
    }
    return {};
}

const QList<AnalyticsEvent> &allAnalyticsEvents()
{
    static const QList<AnalyticsEvent> events = [] {
        QList<AnalyticsEvent> list;
        for (const auto &entry : eventNames)
            list.append(entry.first);
        return list;
    }();
    return events;
}
