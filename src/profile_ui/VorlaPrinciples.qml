import QtQuick
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// The statements the AI tools read: the principles to lean into and the patterns to steer away
// from, each with the designs it comes from, and the full profile behind "Read full profile".
// "Copy profile" emits copyRequested; the page copies.
Column {
    id: section

    // The statements (VorlaProfilePoint), in profile order.
    property var points: []
    property string full
    property bool showsFull: false

    signal copyRequested()

    readonly property alias model: principlesModel

    spacing: 0

    VorlaPrinciplesModel {
        id: principlesModel
        points: section.points
    }

    VorlaSectionHeader {
        width: section.width
        title: qsTr("Principles")
        description: principlesModel.description

        ShellGhostButton {
            objectName: "copyProfileButton"
            text: qsTr("Copy profile")
            systemImage: "doc.on.doc"
            onClicked: section.copyRequested()
        }
    }

    Column {
        width: section.width
        spacing: 10

        VorlaPrincipleGroup {
            objectName: "leanGroup"
            width: parent.width
            visible: principlesModel.leanRows.length > 0
            title: principlesModel.leanTitle
            symbol: "checkmark"
            rows: principlesModel.leanRows
        }

        VorlaPrincipleGroup {
            objectName: "steerGroup"
            width: parent.width
            visible: principlesModel.steerRows.length > 0
            title: principlesModel.steerTitle
            symbol: "minus"
            rows: principlesModel.steerRows
        }
    }

    T.AbstractButton {
        id: toggle
        objectName: "fullProfileToggle"
        topPadding: 6
        implicitWidth: toggleLabel.implicitWidth
        implicitHeight: Math.max(32, toggleLabel.implicitHeight) + topPadding
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: toggleText.text
        onClicked: section.showsFull = !section.showsFull

        contentItem: Item {
            Row {
                id: toggleLabel
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    id: toggleText
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: section.showsFull ? qsTr("Hide full profile") : qsTr("Read full profile")
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12.5, Font.Medium)
                }

                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 9.5
                    weight: Font.DemiBold
                    color: ShellPalette.mutedText
                    rotation: section.showsFull ? 90 : 0
                }
            }

            ShellFocusRing {
                shown: toggle.visualFocus
            }
        }
    }

    Item { width: 1; height: 4; visible: fullText.visible }

    VorlaSelectableText {
        id: fullText
        objectName: "fullProfileText"
        visible: section.showsFull
        width: Math.min(720, section.width)
        text: section.full
        color: ShellPalette.mutedText
        font: ShellFont.font(14)
    }
}
