import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// One of the user's own designs as a list row: thumbnail, name (with the favourite star) and
// note, category pill, the first four palette colours and the age. The pane around it adds
// padding, selection, clicks and the context menu. The design goes straight to the
// thumbnail, and the texts and dots follow it in C++ (`fields`): a list that hands the row
// another design evaluates no binding that reads the design, and keeps the row's dots.
Item {
    id: row

    property alias sample: thumbnail.sample

    implicitWidth: 560
    implicitHeight: Math.max(48, texts.implicitHeight) + 4

    SampleRowFields {
        id: fields
        image: thumbnail.loader
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        spacing: 12

        // A thumbnail sized to its frame (72 pt, twice over for sharp screens), never the
        // full screenshot.
        CloudSampleImage {
            id: thumbnail
            objectName: "rowThumbnail"
            Layout.preferredWidth: 72
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignVCenter
            clip: true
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
                    visible: fields.isFavorite
                    name: "star.fill"
                    size: 10
                    color: ShellPalette.favorite
                }
                Text {
                    objectName: "rowName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (fields.isFavorite ? 14 : 0))
                    text: fields.name
                    color: ShellPalette.primaryText
                    font: ShellFont.font(13)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Text {
                objectName: "rowNote"
                width: parent.width
                visible: text !== ""
                text: fields.note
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
            visible: category.text !== ""
            implicitWidth: category.implicitWidth + 16
            implicitHeight: category.implicitHeight + 6
            radius: height / 2
            color: ShellPalette.raisedSurface

            Text {
                id: category
                anchors.centerIn: parent
                text: fields.categoryName
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
            }
        }

        Row {
            objectName: "paletteDots"
            Layout.alignment: Qt.AlignVCenter
            spacing: 3

            // A count for a model: a row handed a design with as many colours keeps its dots.
            Repeater {
                model: fields.paletteCount

                Rectangle {
                    required property int index
                    width: 9
                    height: 9
                    radius: 4.5
                    // Reading the count also follows the design the row is handed.
                    color: index < fields.paletteCount ? fields.paletteColor(index) : "transparent"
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
                return ShellDateFormat.abbreviated(fields.createdAt)
            }
            color: ShellPalette.tertiaryText
            font: ShellFont.font(10)
            horizontalAlignment: Text.AlignRight
        }
    }
}
