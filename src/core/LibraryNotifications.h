#pragma once

#include <QString>

// The register of the in-process notifications between features: the library's changes and the
// page requests to the main window. They are posted on NotificationCenter::defaultCenter(), with
// no object unless a name says otherwise. Every feature posts and observes them by these names;
// the register sits in core so that any feature may.
namespace LibraryNotifications {

// A sync run has applied the server's library to the LibraryStore.
inline const QString cloudLibraryDidRefresh = QStringLiteral("cloudLibraryDidRefresh");
// Portfolio projects or items changed; views showing them reload.
inline const QString libraryProjectsDidChange = QStringLiteral("libraryProjectsDidChange");
// Collections or their memberships changed; views showing them reload.
inline const QString libraryCollectionsDidChange = QStringLiteral("libraryCollectionsDidChange");
// Saves arrived that the saves' refresh baseline did not hold, or a save was stored.
inline const QString didFetchNewCommunitySaves = QStringLiteral("didFetchNewCommunitySaves");
// A design was saved to the library (posted by the capture and the upload flows).
inline const QString didSaveSample = QStringLiteral("didSaveSample");
// A swipe rating was stored or taken back.
inline const QString didSubmitRating = QStringLiteral("didSubmitRating");
// Page requests to the main window.
inline const QString openAITools = QStringLiteral("openAITools");
inline const QString openDiscover = QStringLiteral("openDiscover"); // object: none, "motion", "search:<query>"
inline const QString openRateView = QStringLiteral("openRateView");
inline const QString openLibraryUpload = QStringLiteral("openLibraryUpload");
inline const QString openLibraryWithFilter = QStringLiteral("openLibraryWithFilter"); // object: a LibraryNavigationRequest
inline const QString openSettings = QStringLiteral("vorlaOpenSettings");
inline const QString openNotifications = QStringLiteral("vorlaOpenNotifications");
inline const QString openFindPeople = QStringLiteral("vorlaOpenFindPeople");
inline const QString openAnnotations = QStringLiteral("vorlaOpenAnnotations");
// object: the design's id (a QUuid); userInfo: "source", the place that asked.
inline const QString openDesignJudgment = QStringLiteral("openDesignJudgment");
inline const QString openReferenceEntry = QStringLiteral("vorlaOpenReferenceEntry"); // object: a ReferenceEntry
inline const QString closeReferenceEntry = QStringLiteral("vorlaCloseReferenceEntry");

// The application's own, posted where the named piece says.
// A kept screen recording asks for the main window again (the screen recorder).
inline const QString reopenLibrary = QStringLiteral("vorlaReopenLibrary");
// A capture needs the onboarding first (the capture manager).
inline const QString shouldOpenOnboarding = QStringLiteral("shouldOpenOnboarding");
// The account's phase changed (the auth manager, and the app's setup once it is done).
inline const QString authPhaseChanged = QStringLiteral("vorlaAuthPhaseChanged");
// The user's OpenAI key was saved or removed (the keychain store).
inline const QString openAIKeyChanged = QStringLiteral("openAIKeyChanged");
// The main window shows the settings of the OpenAI key.
inline const QString openSettingsForAPIKey = QStringLiteral("openSettingsForAPIKey");

} // namespace LibraryNotifications
