import QtQuick
import QtQuick.Dialogs
import QtQuick.Shapes
import QtQuick.Templates as T
import Vorla.CaptureFlow
import Vorla.UiKit

// The colours of the token card. Collapsed: the first six swatches and "+N" for the rest.
// Expanded: every colour with its hex and role fields, by position, and "Add", which appends
// black and opens the colour picker on it; a click on a swatch opens the picker on that colour.
Column {
    id: root

    required property TokenReviewModel review

    ReviewSectionHeader {
        objectName: "colorsHeader"
        width: root.width
        label: qsTr("Colors")
        expanded: root.review.colorsExpanded
        onClicked: root.review.toggleColors()

        Row {
            visible: !root.review.colorsExpanded
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Repeater {
                model: root.review.swatches
                ReviewSwatch {
                    required property color modelData
                    side: 20
                    color: modelData
                }
            }

            Text {
                objectName: "moreColors"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                textFormat: Text.PlainText
                text: root.review.moreColorsText
                color: ShellPalette.tertiaryText
                font: ShellFont.font(10)
            }
        }
    }

    Flickable {
        id: strip
        objectName: "colorStrip"
        visible: root.review.colorsExpanded
        x: 16
        width: root.width - 32
        height: visible ? stripRow.implicitHeight + 12 : 0
        contentWidth: stripRow.implicitWidth
        contentHeight: stripRow.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: stripRow
            spacing: 12

            Repeater {
                model: root.review.colorCount

                Column {
                    id: entry
                    required property int index
                    readonly property var token: root.review.colors[index]
                    spacing: 4

                    ReviewSwatch {
                        objectName: "swatch-" + entry.index
                        anchors.horizontalCenter: parent.horizontalCenter
                        side: 36
                        color: entry.token ? entry.token.color : "black"

                        MouseArea {
                            anchors.fill: parent
                            enabled: root.enabled
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.pickColor(entry.index)
                        }
                    }

                    ShellTextField {
                        objectName: "hexField-" + entry.index
                        width: 56
                        horizontalAlignment: TextInput.AlignHCenter
                        font: ShellFont.monospaced(10)
                        color: ShellPalette.bodyText
                        text: entry.token ? entry.token.hex : ""
                        onTextEdited: root.review.setColorHex(entry.index, text)
                        Accessible.name: qsTr("Hex color %1").arg(entry.index + 1)
                    }

                    ShellTextField {
                        objectName: "roleField-" + entry.index
                        width: 56
                        horizontalAlignment: TextInput.AlignHCenter
                        placeholderText: qsTr("role")
                        font: ShellFont.font(10)
                        color: ShellPalette.secondaryText
                        text: entry.token ? entry.token.role : ""
                        onTextEdited: root.review.setColorRole(entry.index, text)
                        Accessible.name: qsTr("Role of color %1").arg(entry.index + 1)
                    }
                }
            }

            T.AbstractButton {
                id: addButton
                objectName: "addColorButton"
                text: qsTr("Add")
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                opacity: hovered ? 0.85 : 1
                implicitWidth: addContent.implicitWidth
                implicitHeight: addContent.implicitHeight
                onClicked: root.pickColor(root.review.addColor())

                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Add color")

                contentItem: Column {
                    id: addContent
                    spacing: 4

                    Item {
                        width: 36
                        height: 36
                        anchors.horizontalCenter: parent.horizontalCenter

                        Shape {
                            anchors.fill: parent
                            ShapePath {
                                strokeColor: ShellPalette.white6
                                strokeWidth: 1
                                fillColor: "transparent"
                                strokeStyle: ShapePath.DashLine
                                dashPattern: [4, 4]
                                PathAngleArc {
                                    centerX: 18
                                    centerY: 18
                                    radiusX: 17.5
                                    radiusY: 17.5
                                    startAngle: 0
                                    sweepAngle: 360
                                }
                            }
                        }

                        ShellGlyph {
                            anchors.centerIn: parent
                            name: "plus"
                            size: 10
                            color: ShellPalette.secondaryText
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: addButton.text
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(10)
                    }
                }

                background: Item {
                    ShellFocusRing {
                        shown: addButton.visualFocus
                        cornerRadius: 8
                    }
                }
            }
        }
    }

    // The desktop's colour picker for one palette entry.
    ColorDialog {
        id: colorDialog
        property int index: -1
        title: qsTr("Choose a color")
        onAccepted: root.review.setColorHex(index, root.hexText(selectedColor))
    }

    function pickColor(index) {
        const token = review.colors[index]
        if (!token)
            return
        colorDialog.index = index
        colorDialog.selectedColor = token.color
        colorDialog.open()
    }

    function hexText(color) {
        const channel = value => ("0" + Math.round(value * 255).toString(16)).slice(-2)
        return ("#" + channel(color.r) + channel(color.g) + channel(color.b)).toUpperCase()
    }
}
