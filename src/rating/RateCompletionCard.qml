import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.Rating
import Vorla.UiKit

// In place of the deck once the introduction has its five reactions: the way on to the first
// upload.
Item {
    id: root

    signal continueIntroduction()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 520)
        spacing: 16

        ShellGlyph {
            Layout.alignment: Qt.AlignHCenter
            name: "checkmark.circle.fill"
            size: 40
            weight: Font.Light
            color: RateColors.ratingGreen
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Your vorla starts here")
            color: "white"
            font: ShellFont.font(26, Font.Bold)
            Accessible.role: Accessible.Heading
        }
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: qsTr("Your five reactions are saved.") + "\n" + qsTr("Now add a design that feels like you.")
            color: ShellPalette.secondaryText
            font: ShellFont.font(14)
            horizontalAlignment: Text.AlignHCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: ShellFont.font(14).pixelSize * 1.2 + 3
            wrapMode: Text.Wrap
        }
        T.Button {
            objectName: "addFirstReferenceButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            implicitWidth: 280
            implicitHeight: addLabel.implicitHeight + 24
            text: qsTr("Add your first reference")
            Accessible.name: text
            onClicked: root.continueIntroduction()
            contentItem: Text {
                id: addLabel
                textFormat: Text.PlainText
                text: parent.text
                color: "white"
                font: ShellFont.font(14, Font.DemiBold)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 10
                color: RateColors.ratingGreen
                opacity: parent.down ? 0.85 : 1
            }
        }
    }
}
