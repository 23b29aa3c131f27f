import QtQuick
import Vorla.UiKit
import Vorla.ProfileUi

// The top of the profile: the caption, the headline, how the profile moved since the last
// version, the descriptor chips and a strip of designs that back it up. A value view: the page
// hands every value in.
Column {
    id: hero

    property string headline
    property var traits: []
    // The designs (VorlaEvidence) shown as thumbnails, in order.
    property var evidence: []
    property string evidenceLabel
    // One sentence on how the profile moved; empty when there is none.
    property string change

    readonly property var evidenceItems: VorlaEvidenceList.items(evidence)

    spacing: 0

    Text {
        text: qsTr("Your vorla")
        color: ShellPalette.mutedText
        font: ShellFont.font(12.5, Font.Medium)
    }

    Item { width: 1; height: 8 }

    VorlaSelectableText {
        objectName: "heroHeadline"
        width: Math.min(760, hero.width)
        text: hero.headline
        color: ShellPalette.titleText
        font: ShellFont.font(24, Font.Medium, -0.4)
    }

    Item { width: 1; height: 14; visible: changeRow.visible }

    Row {
        id: changeRow
        objectName: "heroChange"
        visible: hero.change !== ""
        spacing: 9

        ShellGlyph {
            y: Math.max(0, (changeMetrics.height - size) / 2)
            name: "chart.line.uptrend.xyaxis"
            size: 12
            color: ProfileColors.profileGreen
        }

        Text {
            width: Math.min(680, hero.width) - 12 - changeRow.spacing
            text: hero.change
            textFormat: Text.PlainText
            color: ShellPalette.bodyText
            font: ShellFont.font(14)
            wrapMode: Text.Wrap

            FontMetrics {
                id: changeMetrics
                font: ShellFont.font(14)
            }
        }
    }

    Item { width: 1; height: 18; visible: traitsFlow.visible }

    VorlaFlowLayout {
        id: traitsFlow
        objectName: "heroTraits"
        width: hero.width
        visible: hero.traits.length > 0
        spacing: 8

        Repeater {
            model: hero.traits

            Rectangle {
                required property string modelData

                implicitWidth: chipLabel.implicitWidth + 22
                implicitHeight: Math.max(28, chipLabel.implicitHeight + 8)
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.07)

                Text {
                    id: chipLabel
                    anchors.centerIn: parent
                    text: parent.modelData
                    textFormat: Text.PlainText
                    color: ShellPalette.bodyText
                    font: ShellFont.font(12.5, Font.Medium)
                }
            }
        }
    }

    Item { width: 1; height: 26; visible: evidenceCaption.visible }

    Text {
        id: evidenceCaption
        visible: hero.evidenceItems.length > 0
        text: hero.evidenceLabel
        textFormat: Text.PlainText
        color: ShellPalette.mutedText
        font: ShellFont.font(12.5)
    }

    Item { width: 1; height: 10; visible: evidenceStrip.visible }

    Flickable {
        id: evidenceStrip
        objectName: "heroEvidence"
        visible: hero.evidenceItems.length > 0
        width: hero.width
        height: 84
        contentWidth: strip.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: strip
            spacing: 8

            Repeater {
                model: hero.evidenceItems

                VorlaEvidenceTile {
                    required property var modelData

                    width: 112
                    height: 84
                    radius: 10
                    border: ShellPalette.white8
                    design: modelData
                }
            }
        }
    }
}
