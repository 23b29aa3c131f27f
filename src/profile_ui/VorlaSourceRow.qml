import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// One input of the profile: its icon, the title line (label, count, "+3 new", badge) and a
// one-line detail, clickable when the row opens something (a faint highlight under the
// pointer then), and its action button.
Item {
    id: sourceRow

    // A row of VorlaSourcesListModel.rows.
    property var source

    signal openRequested()
    signal actionTriggered()

    readonly property bool isHovered: hover.hovered

    implicitHeight: Math.max(openArea.implicitHeight, actionButton.implicitHeight)

    HoverHandler {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        color: sourceRow.isHovered && sourceRow.source.opens ? Qt.rgba(1, 1, 1, 0.02) : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        T.AbstractButton {
            id: openArea
            objectName: "sourceOpen-" + sourceRow.source.id
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: sourceRow.source.opens
            leftPadding: 16
            topPadding: 13
            bottomPadding: 13
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: sourceRow.source.label
            onClicked: sourceRow.openRequested()

            contentItem: RowLayout {
                spacing: 14

                Rectangle {
                    Layout.preferredWidth: 38
                    Layout.preferredHeight: 38
                    Layout.alignment: Qt.AlignVCenter
                    radius: 11
                    color: ShellPalette.white6

                    ShellGlyph {
                        anchors.centerIn: parent
                        visible: sourceRow.source.iconImage.toString() === ""
                        name: sourceRow.source.icon
                        size: sourceRow.source.iconSize
                        color: ShellPalette.mutedText
                    }

                    StorageAsyncImage {
                        anchors.fill: parent
                        visible: sourceRow.source.iconImage.toString() !== ""
                        url: sourceRow.source.iconImage
                        maxPixelSize: 120
                        fillMode: StorageAsyncImage.PreserveAspectCropTop
                        cornerRadius: 11
                    }
                }

                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 2

                    Row {
                        spacing: 7

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sourceRow.source.label
                            textFormat: Text.PlainText
                            color: ShellPalette.titleText
                            font: ShellFont.font(14, Font.Medium)
                        }

                        Text {
                            objectName: "sourceCount"
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: sourceRow.source.countText
                            color: ShellPalette.mutedText
                            font: ShellFont.font(14, Font.Medium)
                        }

                        Text {
                            objectName: "sourceFresh"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: text !== ""
                            textFormat: Text.PlainText
                            text: sourceRow.source.freshText
                            color: ProfileColors.profileGreen
                            font: ShellFont.font(11.5, Font.Medium)
                        }

                        Rectangle {
                            objectName: "sourceBadge"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: sourceRow.source.badge !== ""
                            width: badgeText.implicitWidth + 14
                            height: Math.max(18, badgeText.implicitHeight + 4)
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.07)

                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: sourceRow.source.badge
                                textFormat: Text.PlainText
                                color: ShellPalette.bodyText
                                font: ShellFont.font(10.5, Font.Medium)
                            }
                        }
                    }

                    Text {
                        width: parent.width
                        text: sourceRow.source.detail
                        textFormat: Text.PlainText
                        color: ShellPalette.mutedText
                        font: ShellFont.font(12.5)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }

        ShellButton {
            id: actionButton
            objectName: "sourceAction-" + sourceRow.source.id
            Layout.rightMargin: 16
            Layout.alignment: Qt.AlignVCenter
            kind: ShellButtonStyle.Secondary
            text: sourceRow.source.actionTitle
            onClicked: sourceRow.actionTriggered()
        }
    }
}
