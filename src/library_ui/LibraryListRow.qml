import QtQuick
import QtQuick.Layouts
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// One of the user's own designs as a list row: thumbnail, name (with the favourite star) and
// note, category pill, the first four palette colours and the age. The pane around it adds
// padding, selection, clicks and the context menu. The design goes straight to the
// thumbnail, and the texts and dots follow it in C++ (`fields`): a list that hands the row
// another design evaluates no binding that reads the design.
Item {
    id: row

    property alias sample: thumbnail.sample
    // What follows the design in C++ (TileSampleFeed) hands it to the row here.
    readonly property alias loader: thumbnail.loader
    // The design's name, for the row's accessible name.
    readonly property alias name: rowFields.name

    implicitWidth: 560
    implicitHeight: Math.max(48, texts.implicitHeight) + 4

    SampleRowFields {
        id: rowFields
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
                    visible: rowFields.isFavorite
                    name: "star.fill"
                    size: 10
                    color: ShellPalette.favorite
                }
                Text {
                    objectName: "rowName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (rowFields.isFavorite ? 14 : 0))
                    textFormat: Text.PlainText
                    text: rowFields.name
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
                text: rowFields.note
                color: ShellPalette.secondaryText
                font: ShellFont.font(10)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
            }
        }

        // The category in its capsule, drawn as one picture.
        LibraryListRowPill {
            id: categoryPill
            objectName: "categoryPill"
            Layout.alignment: Qt.AlignVCenter
            visible: categoryPill.text !== ""
            fields: rowFields
            font: ShellFont.font(10)
            color: ShellPalette.secondaryText
            fillColor: ShellPalette.raisedSurface
        }

        // The first four palette colours, drawn as one picture.
        LibraryListRowDots {
            objectName: "paletteDots"
            Layout.alignment: Qt.AlignVCenter
            fields: rowFields
        }

        Text {
            objectName: "rowDate"
            // 50 wide, wider for a longer text: an age is never cut.
            Layout.preferredWidth: Math.max(50, implicitWidth)
            Layout.alignment: Qt.AlignVCenter
            textFormat: Text.PlainText
            // Moves on with the time while the page is open.
            text: rowFields.age
            color: ShellPalette.tertiaryText
            font: ShellFont.font(10)
            horizontalAlignment: Text.AlignRight
        }
    }
}
