import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// One axis with a clear lean: its title with the verdict and confidence, a bar whose lean
// grows from the centre towards the leaning side, and the two poles under it.
Item {
    id: axisRow

    // {key, title, verdict, confidence, value, strength, leftPole, rightPole}.
    property var axis
    // The section's presenter: it places the lean on the bar.
    property VorlaSpectrumModel presenter

    implicitHeight: column.implicitHeight + 30

    Column {
        id: column
        x: 18
        y: 15
        width: axisRow.width - 36

        RowLayout {
            width: column.width

            Text {
                objectName: "axisTitle"
                Layout.alignment: Qt.AlignBaseline
                text: axisRow.axis.title
                textFormat: Text.PlainText
                color: ShellPalette.titleText
                font: ShellFont.font(13.5, Font.Medium)
            }

            Item { Layout.fillWidth: true }

            Text {
                objectName: "axisVerdict"
                Layout.alignment: Qt.AlignBaseline
                textFormat: Text.StyledText
                text: VorlaTextRuns.styled([[axisRow.axis.verdict, ShellPalette.bodyText],
                                            [qsTr(" · ") + axisRow.axis.confidence, ShellPalette.mutedText]])
                font: ShellFont.font(12.5)
            }
        }

        Item { width: 1; height: 12 }

        Item {
            id: bar
            width: column.width
            height: 6

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.07)
            }

            Rectangle {
                objectName: "axisLean"
                x: axisRow.presenter.leanX(axisRow.axis.value, axisRow.axis.strength, bar.width)
                width: axisRow.presenter.leanWidth(axisRow.axis.strength, bar.width)
                height: bar.height
                radius: height / 2
                color: ShellPalette.titleText
            }

            Rectangle {
                x: bar.width / 2 - 0.5
                y: (bar.height - height) / 2
                width: 1
                height: 12
                color: Qt.rgba(1, 1, 1, 0.25)
            }
        }

        Item { width: 1; height: 8 }

        RowLayout {
            width: column.width

            Text {
                text: axisRow.axis.leftPole
                textFormat: Text.PlainText
                color: ShellPalette.mutedText
                font: ShellFont.font(11.5)
            }

            Item { Layout.fillWidth: true }

            Text {
                text: axisRow.axis.rightPole
                textFormat: Text.PlainText
                color: ShellPalette.mutedText
                font: ShellFont.font(11.5)
            }
        }
    }
}
