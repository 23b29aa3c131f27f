import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit
import Vorla.ProfileUi

// The profile page before the first profile: five slots that fill with the user's designs, a
// title and explanation that follow the progress, the action that adds designs or creates the
// profile, the chain from the designs through the profile to the AI tool, and why it matters.
// A value view: the page hands every input in; the actions leave as signals.
Item {
    id: guide

    property int references: 0
    // Image URLs of the counted designs, in slot order.
    property var thumbnails: []
    property bool swipesDone: false
    property bool ready: false
    property bool creating: false
    property string connectionName
    property bool hasConnection: false
    property string note
    property bool canCreate: false

    signal uploadRequested()
    signal createRequested()
    // "or swipe 20 designs instead": the page asks for the rating page.
    signal swipeRequested()

    readonly property alias model: guideModel

    implicitHeight: column.implicitHeight + 28

    VorlaFirstProfileGuideModel {
        id: guideModel
        references: guide.references
        thumbnailCount: guide.thumbnails ? guide.thumbnails.length : 0
        swipesDone: guide.swipesDone
        ready: guide.ready
        creating: guide.creating
        connectionName: guide.connectionName
        hasConnection: guide.hasConnection
        note: guide.note
    }

    component StepCard: Rectangle {
        id: step
        property string title
        property string status
        property color dot
        readonly property bool amber: Qt.colorEqual(dot, ProfileColors.profileAmber)

        implicitWidth: stepRow.implicitWidth + 28
        implicitHeight: stepRow.implicitHeight + 22
        radius: 14
        color: ShellPalette.white4

        Row {
            id: stepRow
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: step.dot
            }

            Column {
                spacing: 1
                Text {
                    objectName: "stepTitle"
                    text: step.title
                    textFormat: Text.PlainText
                    color: ShellPalette.titleText
                    font: ShellFont.font(13, Font.Medium)
                }
                Text {
                    objectName: "stepStatus"
                    text: step.status
                    textFormat: Text.PlainText
                    color: step.amber ? ProfileColors.profileAmber : ShellPalette.mutedText
                    font: ShellFont.font(11.5)
                }
            }
        }
    }

    component Chevron: ShellGlyph {
        name: "chevron.right"
        size: 10
        weight: Font.DemiBold
        color: ShellPalette.mutedText
        opacity: 0.6
    }

    component CompareCard: Rectangle {
        id: card
        property bool positive: false
        property string title
        property string body

        implicitHeight: cardColumn.implicitHeight + 36
        radius: 18
        color: positive ? Qt.rgba(ProfileColors.profileGreen.r, ProfileColors.profileGreen.g,
                                  ProfileColors.profileGreen.b, 0.08) : ShellPalette.white3
        border.width: positive ? 1 : 0
        border.color: Qt.rgba(ProfileColors.profileGreen.r, ProfileColors.profileGreen.g,
                              ProfileColors.profileGreen.b, 0.3)

        Column {
            id: cardColumn
            x: 18
            y: 18
            width: card.width - 36
            spacing: 0

            Row {
                spacing: 5
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.positive ? "checkmark" : "minus"
                    size: 10
                    weight: Font.Bold
                    color: card.positive ? ProfileColors.profileGreen : ShellPalette.mutedText
                }
                Text {
                    textFormat: Text.PlainText
                    text: card.title
                    color: card.positive ? ProfileColors.profileGreen : ShellPalette.mutedText
                    font: ShellFont.font(11.5, Font.Medium)
                }
            }

            Item { width: 1; height: 14 }

            Rectangle {
                width: Math.min(cardColumn.width, promptText.implicitWidth + 22)
                height: promptText.implicitHeight + 12
                color: "transparent"

                // Rounded on three corners, nearly square at the bottom right.
                Rectangle {
                    anchors.fill: parent
                    radius: 13
                    color: Qt.rgba(1, 1, 1, 0.07)
                }

                Text {
                    id: promptText
                    x: 11
                    y: 6
                    width: parent.width - 22
                    text: qsTr("Design a pricing page for my app")
                    color: ShellPalette.bodyText
                    font: ShellFont.font(13)
                    wrapMode: Text.Wrap
                }
            }

            Item { width: 1; height: 11 }

            Text {
                width: cardColumn.width
                textFormat: Text.PlainText
                text: card.body
                color: card.positive ? ShellPalette.bodyText : ShellPalette.mutedText
                font: ShellFont.font(13.5)
                lineHeightMode: Text.FixedHeight
                lineHeight: fontMetrics.height + 3
                wrapMode: Text.Wrap

                FontMetrics {
                    id: fontMetrics
                    font: ShellFont.font(13.5)
                }
            }
        }
    }

    Column {
        id: column
        width: Math.min(680, guide.width)
        x: (guide.width - width) / 2
        y: 28
        spacing: 0

        // 1. The five slots.
        Row {
            objectName: "guideSlots"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Repeater {
                model: guideModel.slotStates

                T.AbstractButton {
                    id: slot
                    required property var modelData
                    required property int index

                    objectName: "guideSlot" + index
                    width: 72
                    height: 72
                    enabled: modelData.next
                    hoverEnabled: modelData.next
                    padding: 0
                    opacity: guide.creating ? 0.6 : 1
                    onClicked: guide.uploadRequested()
                    Accessible.name: modelData.next ? qsTr("Add a design") : ""

                    contentItem: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: slot.modelData.filled ? ShellPalette.white8 : ShellPalette.white5
                        }

                        StorageAsyncImage {
                            objectName: "slotPicture"
                            anchors.fill: parent
                            visible: slot.modelData.picture
                            url: visible ? guide.thumbnails[slot.index] : ""
                            maxPixelSize: 220
                            fillMode: StorageAsyncImage.PreserveAspectCropTop
                            cornerRadius: 16
                        }

                        Rectangle {
                            objectName: "slotCheck"
                            visible: slot.modelData.filled
                            x: parent.width - width - 6
                            y: parent.height - height - 6
                            width: 18
                            height: 18
                            radius: 9
                            color: ProfileColors.profileGreen

                            ShellGlyph {
                                anchors.centerIn: parent
                                name: "checkmark"
                                size: 9
                                weight: Font.Black
                                color: "white"
                            }
                        }

                        ShellGlyph {
                            objectName: "slotPlus"
                            anchors.centerIn: parent
                            visible: slot.modelData.next
                            name: "plus"
                            size: 17
                            color: ShellPalette.mutedText
                        }

                        Rectangle {
                            anchors.fill: parent
                            visible: slot.modelData.next
                            radius: 16
                            color: "transparent"
                            border.width: 1.5
                            border.color: ProfileColors.profileAmber
                        }
                    }

                    ShellTooltip {
                        text: qsTr("Add a design")
                        isHovered: slot.modelData.next && slot.hovered
                    }
                }
            }
        }

        // 2. Title and 3. explanation.
        Item { width: 1; height: 34 }
        Text {
            objectName: "guideTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: guideModel.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: ShellPalette.titleText
            font: ShellFont.font(30, Font.DemiBold, -0.6)
        }
        Item { width: 1; height: 12 }
        Text {
            objectName: "guideExplanation"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(480, parent.width)
            textFormat: Text.PlainText
            text: guideModel.explanation
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: ShellPalette.mutedText
            font: ShellFont.font(15)
            lineHeightMode: Text.FixedHeight
            lineHeight: explanationMetrics.height + 4

            FontMetrics {
                id: explanationMetrics
                font: ShellFont.font(15)
            }
        }

        // 4. The action block.
        Item { width: 1; height: 26; visible: actions.visible }
        Column {
            id: actions
            objectName: "guideActions"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: guideModel.showsActions
            spacing: 12

            ShellButton {
                objectName: "createButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: guide.ready
                enabled: guide.canCreate
                kind: ShellButtonStyle.Primary
                controlSize: ShellButtonStyle.Large
                systemImage: "arrow.triangle.2.circlepath"
                text: qsTr("Create vorla profile")
                onClicked: guide.createRequested()
            }

            Text {
                objectName: "readyCaption"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: guide.ready
                text: guideModel.readyCaption
                textFormat: Text.PlainText
                color: ShellPalette.mutedText
                font: ShellFont.font(12.5)
            }

            ShellButton {
                objectName: "uploadButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !guide.ready
                kind: ShellButtonStyle.Primary
                systemImage: "plus"
                text: qsTr("Upload designs")
                onClicked: guide.uploadRequested()
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !guide.ready
                spacing: 4

                Text {
                    objectName: "addedLine"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: guideModel.addedLine
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12.5)
                }

                T.AbstractButton {
                    id: swipeLink
                    objectName: "swipeInstead"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    hoverEnabled: true
                    padding: 0
                    onClicked: guide.swipeRequested()
                    Accessible.name: swipeText.text
                    contentItem: Text {
                        id: swipeText
                        text: qsTr("or swipe 20 designs instead")
                        color: ShellPalette.bodyText
                        font.family: ShellFont.font(12.5).family
                        font.pixelSize: ShellFont.font(12.5).pixelSize
                        font.underline: swipeLink.hovered
                    }
                }
            }
        }

        // 5. The chain.
        Item { width: 1; height: 52 }
        RowLayout {
            objectName: "guideChain"
            width: parent.width
            spacing: 10

            StepCard {
                objectName: "designsStep"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: qsTr("Your designs")
                status: guideModel.designsStatus
                dot: guide.ready ? ProfileColors.profileGreen : ShellPalette.titleText
            }
            Chevron {}
            StepCard {
                objectName: "profileStep"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: qsTr("Vorla profile")
                status: guideModel.profileStatus
                dot: guide.creating ? ShellPalette.titleText : Qt.rgba(0.533, 0.533, 0.533, 0.5)
            }
            Chevron {}
            StepCard {
                objectName: "toolStep"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: guideModel.toolTitle
                status: guideModel.toolStatus
                dot: guide.hasConnection ? ProfileColors.profileAmber : Qt.rgba(0.533, 0.533, 0.533, 0.5)
            }
        }

        // 6. Why it matters.
        Item { width: 1; height: 64 }
        Column {
            width: parent.width
            spacing: 6

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Why it matters")
                color: ShellPalette.titleText
                font: ShellFont.font(18, Font.DemiBold)
            }
            Text {
                width: parent.width
                text: qsTr("Without your profile, AI reaches for the same safe defaults it gives everyone.")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: ShellPalette.mutedText
                font: ShellFont.font(14)
            }
        }

        // 7. The comparison.
        Item { width: 1; height: 22 }
        RowLayout {
            width: parent.width
            spacing: 10

            CompareCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                title: qsTr("Without a vorla profile")
                body: qsTr("A purple gradient hero, three identical cards and a “Most popular” badge. Like every "
                           + "other page.")
            }
            CompareCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                positive: true
                title: qsTr("With your vorla profile")
                body: qsTr("Your spacing, your type, your colors, because it knows what you save and like.")
            }
        }
    }
}
