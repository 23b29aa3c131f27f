import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// Where the swipes place the user on the profile's axes: a bar per axis with a clear lean, one
// sentence for the balanced axes, and a prompt to swipe more for the weak ones. "Swipe more" and
// the prompt post "openRateView". Hidden, header included, when there is no axis at all.
Column {
    id: section

    // A VorlaSpectrum.
    property var spectrum
    property int learnedFrom: 0
    property int totalSwipes: 0

    readonly property alias model: spectrumModel

    visible: spectrumModel.shown
    spacing: 0

    VorlaSpectrumModel {
        id: spectrumModel
        spectrum: section.spectrum
        learnedFrom: section.learnedFrom
        totalSwipes: section.totalSwipes
    }

    VorlaSectionHeader {
        width: section.width
        title: qsTr("Spectrum")
        description: spectrumModel.description

        ShellGhostButton {
            objectName: "swipeMoreButton"
            text: qsTr("Swipe more")
            onClicked: spectrumModel.openRateView()
        }
    }

    Item {
        width: section.width
        implicitHeight: card.implicitHeight
        height: implicitHeight

        VorlaSurface {
            anchors.fill: parent
        }

        Column {
            id: card
            width: parent.width

            Repeater {
                model: spectrumModel.clearRows

                Column {
                    id: clearEntry

                    required property var modelData
                    required property int index

                    width: card.width

                    Rectangle {
                        visible: clearEntry.index > 0
                        width: card.width
                        height: 1
                        color: ShellPalette.ruleLine
                    }

                    VorlaSpectrumRow {
                        width: card.width
                        height: implicitHeight
                        axis: clearEntry.modelData
                        presenter: spectrumModel
                    }
                }
            }

            Rectangle {
                visible: spectrumModel.hasBalanced && spectrumModel.clearRows.length > 0
                width: card.width
                height: 1
                color: ShellPalette.ruleLine
            }

            Item {
                visible: spectrumModel.hasBalanced
                width: card.width
                height: balancedText.implicitHeight + 26

                Text {
                    id: balancedText
                    objectName: "balancedText"
                    x: 18
                    y: 13
                    width: parent.width - 36
                    textFormat: Text.StyledText
                    text: VorlaTextRuns.styled([[spectrumModel.balancedLead, ShellPalette.bodyText],
                                                [spectrumModel.balancedTail, ShellPalette.mutedText]])
                    font: ShellFont.font(12.5)
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                visible: spectrumModel.hasWeak && (spectrumModel.clearRows.length > 0 || spectrumModel.hasBalanced)
                width: card.width
                height: 1
                color: ShellPalette.ruleLine
            }

            T.AbstractButton {
                id: weakButton
                objectName: "weakPrompt"
                visible: spectrumModel.hasWeak
                width: card.width
                implicitHeight: weakLine.implicitHeight + 26
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: spectrumModel.weakLead + spectrumModel.weakTail
                onClicked: spectrumModel.openRateView()

                contentItem: Item {
                    RowLayout {
                        id: weakLine
                        anchors.fill: parent
                        anchors.leftMargin: 18
                        anchors.rightMargin: 18
                        anchors.topMargin: 13
                        anchors.bottomMargin: 13
                        spacing: 10

                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.StyledText
                            text: VorlaTextRuns.styled([[spectrumModel.weakLead, ShellPalette.bodyText],
                                                        [spectrumModel.weakTail, ShellPalette.mutedText]])
                            font: ShellFont.font(12.5)
                            wrapMode: Text.Wrap
                        }

                        ShellGlyph {
                            Layout.leftMargin: 8 + weakLine.spacing // the spacer of at least 8
                            Layout.alignment: Qt.AlignVCenter
                            name: "chevron.right"
                            size: 10
                            weight: Font.DemiBold
                            color: ShellPalette.mutedText
                        }
                    }

                    ShellFocusRing {
                        shown: weakButton.visualFocus
                    }
                }
            }
        }
    }
}
