import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Vorla.AiTools
import Vorla.StepControls
import Vorla.UiKit

// The last onboarding step: pick an AI client and connect it to Vorla, or finish without.
// Shows example prompts until a client is picked, then that client's setup card, between the
// onboarding's top band and step bar. The onboarding window places it.
Rectangle {
    id: root

    property bool isPreview: false
    property string collectionName // empty: the user has no collection yet
    property string primaryTitle: qsTr("Open Vorla")
    // Tests hand in a model with their own clock, installer folders, clipboard and browser.
    property OnboardingConnectStepModel model: OnboardingConnectStepModel {}

    signal back()
    signal finish()

    color: ShellPalette.pageBackground

    Binding {
        target: root.model
        property: "isPreview"
        value: root.isPreview
    }
    Binding {
        target: root.model
        property: "collectionName"
        value: root.collectionName
    }

    Component.onCompleted: model.stepShown()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Top band: no skip action on this step.
        OnboardingTopBand {
            Layout.fillWidth: true
            isPreview: root.isPreview
            skipTitle: qsTr("Skip for now")
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: content.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Basic.ScrollBar.vertical: Basic.ScrollBar {
                policy: scroller.contentHeight > scroller.height ? Basic.ScrollBar.AlwaysOn : Basic.ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: content
                width: Math.min(scroller.width - 80, 680)
                x: (scroller.width - width) / 2
                spacing: 0

                // Header.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 32
                    spacing: 10

                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Connect Vorla to your AI tool")
                        font: ShellFont.font(28, Font.DemiBold, -0.4)
                        color: ShellPalette.titleText
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Let your AI find your saved designs and read your comments while helping you design.")
                        font: ShellFont.font(14)
                        color: ShellPalette.mutedText
                        wrapMode: Text.WordWrap
                    }
                }

                // Picker: four tiles and the more tile.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: root.model.primaryGuides

                        ConnectPickerTile {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            Layout.preferredHeight: 100
                            guide: modelData
                            label: modelData.shortName
                            isSelected: root.model.selectedID === modelData.id
                            onClicked: root.model.toggle(modelData.id)
                        }
                    }

                    ConnectPickerTile {
                        id: moreTile
                        objectName: "moreTile"
                        readonly property bool hasGuide: root.model.moreTile.id !== undefined
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.preferredHeight: 100
                        guide: root.model.moreTile
                        label: hasGuide ? root.model.moreTile.shortName : qsTr("Other")
                        isSelected: hasGuide
                        showsChevron: true
                        onClicked: moreMenu.popup(moreTile, 0, moreTile.height + 4)

                        ShellMenu {
                            id: moreMenu

                            Repeater {
                                model: root.model.moreGuides

                                ShellMenuItem {
                                    required property var modelData
                                    text: modelData.name
                                    onTriggered: root.model.choose(modelData.id)
                                }
                            }
                        }
                    }
                }

                // Example prompts until a guide is picked, then the guide's card.
                Rectangle {
                    objectName: "promptsCard"
                    visible: root.model.selectedID === ""
                    Layout.fillWidth: true
                    Layout.topMargin: 22
                    implicitHeight: prompts.implicitHeight + 40
                    radius: 14
                    color: ShellPalette.panelFill
                    border.width: 1
                    border.color: ShellPalette.rowSeparator

                    ColumnLayout {
                        id: prompts
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 12

                        Text {
                            text: qsTr("Once connected, ask things like")
                            font: ShellFont.font(12, Font.Medium)
                            color: ShellPalette.mutedText
                        }
                        Repeater {
                            model: root.model.examplePrompts

                            RowLayout {
                                required property string modelData
                                Layout.fillWidth: true
                                spacing: 10

                                ShellGlyph {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 2
                                    name: "text.bubble"
                                    size: 12
                                    color: ShellPalette.mutedText
                                }
                                Text {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: modelData
                                    font: ShellFont.font(13.5)
                                    color: ShellPalette.bodyText
                                    wrapMode: Text.WordWrap
                                }
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            text: qsTr("Pick your tool to see the setup steps. It’s optional, and you can connect later.")
                            font: ShellFont.font(12)
                            color: ShellPalette.mutedText
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                // One card per guide: picking another guide replaces the card.
                Repeater {
                    model: root.model.selectedID === "" ? [] : [root.model.selectedID]

                    ConnectGuideCard {
                        objectName: "guideCard"
                        Layout.fillWidth: true
                        Layout.topMargin: 22
                        connectModel: root.model
                    }
                }
            }
        }

        // Step bar: back, the step's place (the second of two), its status and the primary button.
        OnboardingStepBar {
            Layout.fillWidth: true
            stepIndex: 1
            stepCount: 2
            hasBack: true
            onBack: root.back()
            status: Component {
                Column {
                    spacing: 3

                    Text {
                        text: qsTr("Last step")
                        font: ShellFont.font(13.5, Font.DemiBold)
                        color: ShellPalette.titleText
                    }
                    Text {
                        text: qsTr("Connecting is optional")
                        font: ShellFont.font(12)
                        color: ShellPalette.mutedText
                    }
                }
            }
            primary: Component {
                OnboardingPrimaryButton {
                    objectName: "primaryButton"
                    width: 132
                    height: 36
                    title: root.primaryTitle
                    onClicked: root.finish()
                }
            }
        }
    }
}
