import QtQuick
import Vorla.StepControls

// Every onboarding control and piece of step chrome in its states, on the onboarding's dark
// background.
Rectangle {
    id: root

    property int clicks: 0

    width: 1000
    height: 760
    color: OnboardingPalette.windowBackground

    Column {
        x: 24
        y: 24
        width: 400
        spacing: 14

        OnboardingPrimaryButton { objectName: "primary"; width: parent.width; title: "Continue"; onClicked: root.clicks++ }
        OnboardingPrimaryButton {
            objectName: "primaryBusyDimmed"
            width: parent.width
            height: 40
            title: "Creating account…"
            isBusy: true
            isDimmed: true
            onClicked: root.clicks++
        }
        OnboardingSecondaryButton { objectName: "secondary"; width: parent.width; title: "Continue with email" }
        OnboardingField { objectName: "emptyField"; width: parent.width; placeholder: "Email address" }
        OnboardingField { objectName: "focusedField"; width: parent.width; placeholder: "Email"; text: "ana@example.com"; isFocused: true }
        OnboardingField {
            objectName: "errorField"
            width: parent.width
            placeholder: "Username"
            text: "Admin"
            isFocused: true
            hasError: true
        }
        OnboardingField { objectName: "secureField"; width: parent.width; placeholder: "Password"; text: "hunter22"; isSecure: true }
        OnboardingMessage {
            objectName: "errorMessage"
            width: parent.width
            text: "We couldn’t sign you in. Check your email and password, or create an account with this email. This sentence runs on to a second line."
        }
        OnboardingMessage {
            objectName: "infoMessage"
            width: parent.width
            tone: OnboardingMessage.Tone.Info
            text: "Check your inbox to confirm your email."
        }
        OnboardingBrand { size: 28 }
    }

    Column {
        x: 448
        y: 24
        width: 528
        spacing: 14

        OnboardingTopBand { objectName: "bandWithSkip"; width: parent.width; hasSkip: true }
        OnboardingTopBand { objectName: "bandPreview"; width: parent.width; isPreview: true }
        OnboardingStepBar {
            objectName: "barFirst"
            width: parent.width
            stepIndex: 0
            stepCount: 6
            hasBack: true
            status: Component { Text { text: "3 of 10 saved"; color: OnboardingPalette.primaryText } }
            primary: Component { OnboardingPrimaryButton { width: 110; height: 36; title: "Continue" } }
        }
        OnboardingStepBar { objectName: "barLast"; width: parent.width; stepIndex: 5; stepCount: 6 }
        OnboardingStepBar { objectName: "barEmpty"; width: parent.width; stepIndex: 0; stepCount: 0 }
        Rectangle {
            objectName: "shaken"
            width: 120
            height: 28
            radius: 14
            color: OnboardingPalette.chipFill
            transform: Shake { amount: 1; animatableData: 0.125 }
        }
    }
}
