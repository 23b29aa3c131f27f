import QtQuick
import Vorla.Account
import Vorla.App
import Vorla.Onboarding
import Vorla.StepControls
import Vorla.Sync
import Vorla.UiKit

// The "onboarding" window: a frameless dark window that runs the onboarding (OnboardingView).
// At the end of a live run `finished` carries the flow's result to the application.
Window {
    id: root
    objectName: "onboarding"
    title: "Welcome to Vorla"
    width: 1060
    height: 720
    minimumWidth: 880
    minimumHeight: 600
    color: "#181818"

    property OnboardingController onboarding
    property OnboardingServices onboardingServices
    property MacPushService pushService
    property AuthManager authManager
    property CloudSyncService cloudSync
    // The local service the app runs, when it runs one.
    property LocalServiceLauncher localService
    // Why the local service did not start, or that it keeps stopping (with its log's path);
    // empty when all is well.
    property string serviceProblem: localService ? localService.problem : ""

    // The flow has finished; true starts the first-session guide of a new account.
    signal finished(bool startFirstSession)

    // The window shows while the application starts its backend: the first step is drawn at
    // once and takes input once the application's objects are here.
    OnboardingView {
        objectName: "onboardingView"
        anchors.fill: parent
        enabled: root.onboarding !== null
        controller: root.onboarding
        services: root.onboardingServices
        authManager: root.authManager
        pushService: root.pushService
        onFinish: startFirstSession => root.finished(startFirstSession)
    }

    OnboardingMessage {
        objectName: "serviceProblem"
        visible: root.serviceProblem.length > 0
        text: root.serviceProblem
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 48, 640)
    }

    // A link no web browser could open, from any step: shown at the top of the window, made the
    // first time there is one.
    UnopenedLinkNotice {
        id: unopenedLinks
        window: root
    }
    Loader {
        objectName: "unopenedLinkBannerLoader"
        anchors.fill: parent
        active: unopenedLinks.link !== ""
        source: "qrc:/qt/qml/Vorla/UiKit/ShellUnopenedLinkBanner.qml"
        onLoaded: item.notice = unopenedLinks
    }
}
