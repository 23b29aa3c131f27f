import QtQuick
import Vorla.UiKit

// One of the library's empty states, centred in the space it is given: icon, title,
// message (at most `messageWidth` wide) and, with an `actionTitle`, one primary button. Given
// no height (in a column, under a header) it is as tall as the state with a margin around it.
Item {
    id: slot

    implicitWidth: emptyState.implicitWidth + 48
    implicitHeight: emptyState.implicitHeight + 48

    property string icon
    property string title
    property string message
    property real messageWidth: 380
    property string actionTitle
    signal action()

    ShellEmptyState {
        id: emptyState
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        icon: slot.icon
        title: slot.title
        message: slot.message
        messageWidth: slot.messageWidth
        actions: Repeater {
            model: slot.actionTitle !== "" ? 1 : 0
            ShellButton {
                objectName: "emptyStateAction"
                text: slot.actionTitle
                kind: ShellButtonStyle.Primary
                onClicked: slot.action()
            }
        }
    }
}
