import QtQuick
import Vorla.Onboarding
import Vorla.Onboarding.Controls
import Vorla.UiKit

// Stands in for a step view that is still to be built: its name, what it was given and one
// button per callback, so that the flow can be walked. `actions` lists { title, name, run }.
Item {
    id: root

    property string name
    property string detail
    property var actions: []

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.width, 360)
        spacing: 12

        OnboardingBrand { size: 24 }

        Text {
            width: parent.width
            text: root.name
            color: OnboardingPalette.primaryText
            font: ShellFont.font(22, Font.DemiBold)
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: root.detail
            color: OnboardingPalette.mutedText
            font: ShellFont.font(13)
            wrapMode: Text.Wrap
        }
        Repeater {
            model: root.actions
            OnboardingSecondaryButton {
                required property var modelData
                objectName: modelData.name
                width: column.width
                title: modelData.title
                onClicked: modelData.run()
            }
        }
    }
}
