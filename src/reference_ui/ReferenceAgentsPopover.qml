import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vorla.AiTools
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.UiKit

// "Use with agents": whether the user's AI tools are connected, the prompt that hands them
// this reference, its copy and its preview. A fresh model each time it opens, so "Prompt
// copied" and the preview's state start over; the connection status is asked for again.
Popup {
    id: popover

    property ReferenceStore store
    property MCPStatusService mcp

    width: 380
    padding: 18
    onAboutToShow: content.active = true
    onClosed: content.active = false

    background: Rectangle {
        color: "#2c2c2c"
        radius: 10
        border.color: "#3a3a3a"
    }

    contentItem: Loader {
        id: content
        active: false
        sourceComponent: Column {
            id: column
            spacing: 0

            ReferenceAgentsModel {
                id: agents
                store: popover.store
                mcp: popover.mcp
                Component.onCompleted: refreshStatus()
            }

            Text {
                text: "Use this reference in your AI tool"
                color: "#f8f8f8"
                font: ShellFont.font(14, Font.DemiBold)
            }
            Item { width: 1; height: 2 }
            Text {
                objectName: "agentsDesignName"
                width: popover.availableWidth
                textFormat: Text.PlainText
                text: agents.name
                color: "#888888"
                font: ShellFont.font(12)
                elide: Text.ElideRight
            }
            Item { width: 1; height: 12 }
            Text {
                objectName: "agentsStatus"
                width: popover.availableWidth
                textFormat: Text.PlainText
                text: agents.statusText
                color: "#d8d8d8"
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 14 }
            Row {
                spacing: 8
                // The page's pill buttons: filled for the main action, outlined otherwise.
                ShellPillButton {
                    objectName: "copyPromptButton"
                    text: agents.copied ? "Prompt copied" : "Copy reference prompt"
                    systemImage: agents.copied ? "checkmark" : "doc.on.doc"
                    filled: true
                    onClicked: agents.copyPrompt()
                }
                ShellPillButton {
                    objectName: "connectButton"
                    visible: agents.showsConnect
                    text: "Connect Vorla"
                    systemImage: "arrow.up.right"
                    filled: false
                    onClicked: {
                        agents.connectTools()
                        popover.close()
                    }
                }
            }
            Item { width: 1; height: 14 }
            // The disclosure group: collapsed each time the popover opens.
            Column {
                width: popover.availableWidth
                spacing: 6
                property bool expanded: false
                id: preview

                T.AbstractButton {
                    objectName: "previewToggle"
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: "Preview prompt"
                    onClicked: preview.expanded = !preview.expanded
                    background: Item {}
                    contentItem: Row {
                        spacing: 5
                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: preview.expanded ? "chevron.down" : "chevron.right"
                            size: 9
                            color: "#888888"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Preview prompt"
                            color: "#888888"
                            font: ShellFont.font(12, Font.Medium)
                        }
                    }
                }
                Rectangle {
                    objectName: "promptPreview"
                    visible: preview.expanded
                    width: parent.width
                    height: promptText.implicitHeight + 20
                    radius: 10
                    color: "#262626"
                    TextEdit {
                        id: promptText
                        x: 10
                        y: 10
                        width: parent.width - 20
                        text: agents.prompt
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: "#d8d8d8"
                        font: ShellFont.font(11.5)
                    }
                }
            }
        }
    }
}
