import QtQuick
import Vorla.Account
import Vorla.UiKit
import Vorla.LibraryUi

// The library window's root: its content only while the account is ready, "Signing you in…"
// while the session is restored or the account set up, "Sign in to open your library" while
// nobody is signed in. The content is built afresh each time the account becomes ready and
// dropped, with all its state, when it stops being ready.
//
// A change to signed out closes the library window, then opens the onboarding window, through
// the window actions the owner hands in (`dismissWindow(id)`, `openWindow(id)`). Only a change
// counts: a gate first shown signed out opens and closes nothing.
Item {
    id: gate

    property AuthManager authManager
    property var openWindow: null
    property var dismissWindow: null
    property Component content
    // What is shown follows this; it is the account's phase.
    property int phase: authManager ? authManager.phase : AuthManager.AuthPhase.awaitingInitialSession
    readonly property bool isReady: phase === AuthManager.AuthPhase.ready
    readonly property Item contentItem: isReady ? shown.item : null

    Loader {
        id: shown
        anchors.fill: parent
        sourceComponent: gate.isReady ? gate.content
                         : gate.phase === AuthManager.AuthPhase.signedOut ? signedOutPlaceholder : bootstrapView
    }

    Component {
        id: bootstrapView
        LibraryBootstrapView {}
    }
    Component {
        id: signedOutPlaceholder
        LibrarySignedOutPlaceholder {}
    }

    Connections {
        target: gate.authManager
        function onPhaseChanged() {
            if (gate.authManager.phase !== AuthManager.AuthPhase.signedOut)
                return
            // Close first, then open.
            if (gate.dismissWindow)
                gate.dismissWindow("library")
            if (gate.openWindow)
                gate.openWindow("onboarding")
        }
    }
}
