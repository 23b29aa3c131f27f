import QtQuick
import QtQuick.Layouts
import Vorla.UiKit

// One rated design in the rating history: thumbnail, name, rating badge and day, then Save,
// Judge and Remove. The row holds no state; it reads the model's row and calls its actions.
Item {
    id: row

    required property int index
    required property string ratingID
    required property string name
    required property url screenshotURL
    required property bool saved
    required property bool busy
    required property string badgeTitle
    required property string badgeSymbol
    required property string dateText
    property var model

    implicitHeight: content.implicitHeight + 24 + 1
    implicitWidth: 612

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12
        spacing: 16

        RatingControlStyle {
            objectName: "inspectButton"
            Layout.fillWidth: true
            help: qsTr("Inspect design")
            text: row.name
            background: null
            onClicked: row.model.inspect(row.ratingID)

            contentItem: RowLayout {
                spacing: 16

                Rectangle {
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 72
                    radius: 6
                    color: Qt.rgba(1, 1, 1, 0.03)

                    StorageAsyncImage {
                        id: thumbnail
                        anchors.fill: parent
                        url: row.screenshotURL
                        maxPixelSize: 216
                        fillMode: StorageAsyncImage.PreserveAspectFit
                        cornerRadius: 6
                        visible: url.toString() !== ""
                    }

                    ShellGlyph {
                        anchors.centerIn: parent
                        name: "photo"
                        size: 18
                        color: ShellPalette.tertiaryText
                        visible: thumbnail.phase !== StorageAsyncImage.Success
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    Text {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: row.name
                        color: ShellPalette.titleText
                        font: ShellFont.font(13, Font.Medium)
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }

                    RowLayout {
                        spacing: 8

                        ShellGlyph {
                            name: row.badgeSymbol
                            size: 11
                            color: ShellPalette.secondaryText
                        }
                        Text {
                            objectName: "badgeTitle"
                            textFormat: Text.PlainText
                            text: row.badgeTitle
                            color: ShellPalette.secondaryText
                            font: ShellFont.font(11)
                        }
                        Text {
                            text: "·"
                            color: ShellPalette.secondaryText
                            font: ShellFont.font(11)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: row.dateText
                            color: ShellPalette.secondaryText
                            font: ShellFont.font(11)
                        }
                    }
                }
            }
        }

        RatingControlStyle {
            objectName: "saveButton"
            Layout.preferredWidth: 72
            Layout.preferredHeight: Math.max(32, saveLabel.implicitHeight + 12)
            enabled: !row.busy
            text: row.saved ? qsTr("Bookmarked") : qsTr("Bookmark design")
            help: row.saved ? qsTr("Saved to your library") : qsTr("Bookmark design")
            onClicked: row.model.bookmark(row.ratingID)

            contentItem: Item {
                RowLayout {
                    anchors.centerIn: parent
                    spacing: 5

                    ShellGlyph {
                        name: row.saved ? "bookmark.fill" : "bookmark"
                        size: 11
                        color: row.saved ? ShellPalette.titleText : ShellPalette.secondaryText
                    }
                    Text {
                        id: saveLabel
                        textFormat: Text.PlainText
                        text: row.saved ? qsTr("Saved") : qsTr("Save")
                        color: row.saved ? ShellPalette.titleText : ShellPalette.secondaryText
                        font: ShellFont.font(12, Font.Medium)
                    }
                }
            }
        }

        RatingControlStyle {
            objectName: "judgeButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 32
            enabled: !row.busy
            text: qsTr("Judge ") + row.name
            help: qsTr("Judge this design: say what works and what you’d change")
            onClicked: row.model.judge(row.ratingID)

            contentItem: Item {
                ShellGlyph {
                    anchors.centerIn: parent
                    name: "text.bubble"
                    size: 13
                    color: ShellPalette.secondaryText
                }
            }
        }

        RatingControlStyle {
            objectName: "removeButton"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 32
            enabled: !row.busy
            text: qsTr("Remove your rating of ") + row.name
            help: qsTr("Remove this rating; the design can come back to rate again")
            onClicked: row.model.remove(row.ratingID)

            contentItem: Item {
                ShellProgressIndicator {
                    objectName: "removeProgress"
                    anchors.centerIn: parent
                    size: 16
                    visible: row.busy
                }
                ShellGlyph {
                    anchors.centerIn: parent
                    visible: !row.busy
                    name: "arrow.uturn.backward"
                    size: 13
                    color: ShellPalette.secondaryText
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: 88
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: ShellPalette.separator
        opacity: 0.4
    }
}
