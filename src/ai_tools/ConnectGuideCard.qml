import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.UiKit
import Vorla.AiTools

// The card of the selected client guide: title and subtitle, the action that fits (a
// one-click install, an open-settings button, a deep link or a copy button), the numbered
// steps and the footnote.
Rectangle {
    id: root

    required property OnboardingConnectStepModel connectModel
    readonly property var card: connectModel.card
    readonly property var action: card.action !== undefined ? card.action : ({})

    readonly property color successColor: "#4ade80"
    readonly property color failureColor: "#ff8a8a"

    implicitHeight: column.implicitHeight + 44
    radius: 14
    color: ShellPalette.panelFill
    border.width: 1
    border.color: ShellPalette.rowSeparator

    // The guide's own action: a deep link, or a copy button for its command or the address.
    component OwnAction: ShellButton {
        id: ownButton
        property var buttonAction: ({})
        kind: ShellButtonStyle.Primary
        text: buttonAction.label !== undefined ? buttonAction.label : ""
        systemImage: buttonAction.symbol !== undefined ? buttonAction.symbol : ""
        onClicked: {
            if (buttonAction.kind === OnboardingConnectStepModel.ActionKind.Deeplink)
                root.connectModel.openDeeplink(root.card.id)
            else
                root.connectModel.copy(buttonAction.text, root.card.id)
        }
        // Beside the button, where it hides none of the steps below.
        ShellTooltip {
            objectName: "ownActionTooltip"
            text: ownButton.buttonAction.kind === OnboardingConnectStepModel.ActionKind.Copy ? ownButton.buttonAction.text : ""
            placement: ShellTooltipPlacement.Trailing
            isHovered: ownButton.hovered
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 22
        spacing: 0

        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: root.card.title
            font: ShellFont.font(17, Font.DemiBold)
            color: ShellPalette.titleText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 6
            textFormat: Text.PlainText
            text: root.card.subtitle
            font: ShellFont.font(13)
            color: ShellPalette.mutedText
            wrapMode: Text.WordWrap
        }

        // Action area.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: root.action.kind === OnboardingConnectStepModel.ActionKind.Install ? 10 : 8

            // One-click install, not run yet.
            ShellButton {
                id: installButton
                objectName: "installButton"
                visible: root.action.kind === OnboardingConnectStepModel.ActionKind.Install && root.action.state === OnboardingConnectStepModel.InstallState.None
                kind: ShellButtonStyle.Primary
                text: root.action.label !== undefined ? root.action.label : ""
                enabled: root.action.enabled === true
                onClicked: root.connectModel.install(root.card.id)

                contentItem: Row {
                    spacing: 6

                    // A small progress indicator while this guide's install runs.
                    ShellGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.action.busy === true
                        name: "arrow.triangle.2.circlepath"
                        size: 12
                        weight: Font.DemiBold
                        color: installButton.labelColor

                        RotationAnimator on rotation {
                            running: root.action.busy === true && !MotionPreference.reduceMotion
                            from: 0
                            to: 360
                            duration: 900
                            loops: Animation.Infinite
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: installButton.text
                        font: installButton.font
                        color: installButton.labelColor
                    }
                }
            }

            // Added, or already there.
            Row {
                objectName: "installDone"
                visible: root.action.kind === OnboardingConnectStepModel.ActionKind.Install
                         && (root.action.state === OnboardingConnectStepModel.InstallState.Added
                             || root.action.state === OnboardingConnectStepModel.InstallState.AlreadyAdded)
                spacing: 6

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark.circle.fill"
                    size: 13
                    color: root.successColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.action.label !== undefined ? root.action.label : ""
                    font: ShellFont.font(13, Font.Medium)
                    color: root.successColor
                }
            }
            Text {
                Layout.fillWidth: true
                visible: root.action.hint !== undefined
                textFormat: Text.PlainText
                text: root.action.hint !== undefined ? root.action.hint : ""
                font: ShellFont.font(12.5)
                color: ShellPalette.bodyText
                wrapMode: Text.WordWrap
            }
            ShellButton {
                visible: root.action.showOpenCodex === true
                kind: ShellButtonStyle.Secondary
                text: qsTr("Open Codex")
                onClicked: root.connectModel.openCodex()
            }

            // Failed: the sentence, then the guide's own action.
            Text {
                objectName: "installFailure"
                Layout.fillWidth: true
                visible: root.action.state === OnboardingConnectStepModel.InstallState.Failed
                textFormat: Text.PlainText
                text: root.action.message !== undefined ? root.action.message : ""
                font: ShellFont.font(12.5)
                color: root.failureColor
                wrapMode: Text.WordWrap
            }
            OwnAction {
                objectName: "fallbackAction"
                visible: root.action.state === OnboardingConnectStepModel.InstallState.Failed
                buttonAction: root.action.fallback !== undefined ? root.action.fallback : ({})
            }

            // Claude Desktop and ChatGPT web: copy the address and open the settings page.
            ShellButton {
                objectName: "openSettingsButton"
                visible: root.action.kind === OnboardingConnectStepModel.ActionKind.OpenSettings
                kind: ShellButtonStyle.Primary
                text: visible ? root.action.label : ""
                systemImage: "arrow.up.right"
                onClicked: root.connectModel.openSettings(root.card.id)
            }
            Text {
                Layout.fillWidth: true
                visible: root.action.kind === OnboardingConnectStepModel.ActionKind.OpenSettings
                textFormat: Text.PlainText
                text: visible ? root.action.note : ""
                font: ShellFont.font(12)
                color: ShellPalette.mutedText
                wrapMode: Text.WordWrap
            }

            OwnAction {
                objectName: "ownAction"
                visible: root.action.kind === OnboardingConnectStepModel.ActionKind.Deeplink
                         || root.action.kind === OnboardingConnectStepModel.ActionKind.Copy
                buttonAction: visible ? root.action : ({})
            }
        }

        // Steps.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 20
            spacing: 14

            Repeater {
                model: root.card.steps

                ConnectStepRow {
                    required property var modelData
                    objectName: "stepRow-" + modelData.number
                    Layout.fillWidth: true
                    step: modelData
                    connectModel: root.connectModel
                }
            }
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 18
            visible: root.card.footnote !== undefined && root.card.footnote !== ""
            textFormat: Text.PlainText
            text: visible ? root.card.footnote : ""
            font: ShellFont.font(11.5)
            color: ShellPalette.mutedText
            wrapMode: Text.WordWrap
        }
    }
}
