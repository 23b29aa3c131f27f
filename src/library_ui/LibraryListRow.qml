import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// One of the user's own designs as a list row: thumbnail, name (with the favourite star) and
// note, category pill, the first four palette colours and the age. The pane around it adds
// padding, selection, clicks and the context menu.
Item {
    id: row

    required property sample sample
    readonly property var paletteHex: sample.colorsHex.slice(0, 4)

    implicitWidth: 560
    implicitHeight: Math.max(48, texts.implicitHeight) + 4

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        spacing: 12

        // A thumbnail sized to its frame (72 pt, twice over for sharp screens), never the
        // full screenshot.
        CloudSampleImage {
            objectName: "rowThumbnail"
            Layout.preferredWidth: 72
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignVCenter
            clip: true
            sample: row.sample
            contentMode: CloudSampleImageLoader.PreserveAspectCrop
            cornerRadius: 6
            showsRetry: false
            maxPixelSize: 144
        }

        Column {
            id: texts
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Row {
                width: parent.width
                spacing: 4

                ShellGlyph {
                    objectName: "favoriteStar"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.sample.isFavorite
                    name: "star.fill"
                    size: 10
                    color: ShellPalette.favorite
                }
                Text {
                    objectName: "rowName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (row.sample.isFavorite ? 14 : 0))
                    text: row.sample.name
                    color: ShellPalette.primaryText
                    font: ShellFont.font(13)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Text {
                objectName: "rowNote"
                width: parent.width
                visible: row.sample.note !== ""
                text: row.sample.note
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
            }
        }

        Rectangle {
            objectName: "categoryPill"
            Layout.alignment: Qt.AlignVCenter
            visible: row.sample.categoryName !== ""
            implicitWidth: category.implicitWidth + 16
            implicitHeight: category.implicitHeight + 6
            radius: height / 2
            color: ShellPalette.raisedSurface

            Text {
                id: category
                anchors.centerIn: parent
                text: row.sample.categoryName
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
            }
        }

        Row {
            objectName: "paletteDots"
            Layout.alignment: Qt.AlignVCenter
            spacing: 3

            Repeater {
                model: row.paletteHex

                Rectangle {
                    required property string modelData
                    width: 9
                    height: 9
                    radius: 4.5
                    color: ShellColor.fromHex(modelData)
                }
            }
        }

        Text {
            objectName: "rowDate"
            // 50 wide, wider for a longer text: an age is never cut.
            Layout.preferredWidth: Math.max(50, implicitWidth)
            Layout.alignment: Qt.AlignVCenter
            // Moves on with the time while the page is open.
            text: {
                ShellDateFormat.now
                return ShellDateFormat.abbreviated(row.sample.createdAt)
            }
            color: ShellPalette.tertiaryText
            font: ShellFont.font(10)
            horizontalAlignment: Text.AlignRight
        }
    }
}
