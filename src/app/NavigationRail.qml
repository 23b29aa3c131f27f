import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Account
import Vorla.App
import Vorla.UiKit

// The navigation rail at the window's leading edge: six page buttons, a gap, the update
// button while an update waits, and the account avatar that opens the account menu. It only
// reads and writes the window's model.
Item {
    id: rail

    property LibraryViewModel viewModel
    property AuthManager authManager

    implicitWidth: 47

    component PageButton: ShellRailButton {
        property string caseName
        Layout.alignment: Qt.AlignHCenter
        objectName: "rail-" + caseName
        isSelected: rail.viewModel && rail.viewModel.rail.highlight === caseName
        onClicked: rail.viewModel.selectCase(caseName)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 7.2
        anchors.bottomMargin: 11.5
        spacing: 8.2

        PageButton { caseName: "myVorla"; systemImage: "house"; selectedImage: "house.fill"; help: "My Vorla" }
        PageButton { caseName: "discover"; systemImage: "vorla-discover"; help: "Discover" }
        PageButton {
            caseName: "aiTools"
            systemImage: "vorla-connect-ai"
            help: rail.viewModel ? rail.viewModel.rail.aiToolsText : "AI Tools"
            badge: rail.viewModel && rail.viewModel.rail.aiToolsBadge
        }
        PageButton { caseName: "rate"; systemImage: "vorla-swipe"; help: "Swipe to rate" }
        PageButton { caseName: "judgment"; systemImage: "vorla-critique"; help: "Design Judgment" }
        PageButton {
            caseName: "notifications"
            systemImage: "bell"
            selectedImage: "bell.fill"
            help: rail.viewModel ? rail.viewModel.rail.notificationsText : "Notifications"
            badge: rail.viewModel && rail.viewModel.rail.notificationsBadge
        }

        Item { Layout.fillHeight: true }

        ShellRailUpdateButton {
            objectName: "railUpdateButton"
            Layout.alignment: Qt.AlignHCenter
            visible: rail.viewModel && rail.viewModel.rail.updateButtonVersion !== ""
            version: rail.viewModel ? rail.viewModel.rail.updateButtonVersion : ""
            onClicked: rail.viewModel.rail.checkForUpdates()
        }

        T.AbstractButton {
            id: avatarButton
            objectName: "railAvatar"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 31
            implicitHeight: 31
            padding: 0
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Account"
            onHoveredChanged: rail.viewModel.rail.isAvatarHovered = hovered
            onClicked: rail.viewModel.rail.toggleAccountMenu()

            contentItem: Item {
                ShellAvatar {
                    anchors.centerIn: parent
                    url: rail.authManager ? rail.authManager.avatarURL : ""
                    initials: rail.authManager ? rail.authManager.initials : ""
                    size: 23
                }
            }
            background: Rectangle {
                radius: 8
                color: rail.viewModel && rail.viewModel.rail.showAccountMenu ? "#2c2c2c" : "transparent"
                ShellFocusRing {
                    shown: avatarButton.visualFocus
                    cornerRadius: 8
                }
            }

            ShellTooltip {
                text: "Account"
                placement: ShellTooltipPlacement.Trailing
                isHovered: rail.viewModel !== null && (rail.viewModel.rail.isAvatarHovered || avatarButton.visualFocus)
                           && !rail.viewModel.rail.showAccountMenu
            }
        }
    }
}
