import QtQuick
import Vorla.UiKit
import Vorla.ReferenceUi

// A person as a circle `size` across: their picture, or their initials on the avatar green
// while there is none (no path, loading, failed).
Item {
    id: root

    // A ReferencePerson; an empty value shows the fallback label's initials.
    property var person
    property real size: 28

    readonly property string label: root.person && root.person.displayLabel !== undefined
                                    ? root.person.displayLabel : "Vorla member"

    implicitWidth: size
    implicitHeight: size

    ShellAvatar {
        anchors.fill: parent
        size: root.size
        url: root.person && root.person.avatarURL ? root.person.avatarURL : ""
        initials: ReferenceAvatarInitials.of(root.label)
    }
}
