import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Vorla.AiTools
import Vorla.CollectionsUi
import Vorla.Library
import Vorla.Reference
import Vorla.ReferenceUi
import Vorla.Sync
import Vorla.UiKit

// The reference page's controls in the window's title band, left to right: "Use with agents",
// the side-panel toggle, "Open on the web", the clip download, share, and the split save
// control with its "More ways to save" menu. The popovers and sheets it opens are its own
// view state, made afresh for each presentation.
Item {
    id: root

    property ReferenceStore store
    property SavedSamplesService savedSamplesService
    property MCPStatusService mcp
    property LibraryStore libraryStore
    property CloudSyncService cloudSync
    property CollectionService collectionService
    property AlertPresenter alerts

    property bool showsCollections: false
    property bool showsEditor: false

    readonly property ReferenceBarController controller: bar

    implicitWidth: row.implicitWidth
    implicitHeight: 28

    ReferenceBarController {
        id: bar
        store: root.store
        savedSamplesService: root.savedSamplesService
    }

    function primary() {
        if (bar.primaryAction())
            root.showsEditor = true
    }

    Shortcut {
        sequences: ["Ctrl+S"]
        context: Qt.WindowShortcut
        enabled: bar.primaryEnabled
        onActivated: root.primary()
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        // 1. Use with agents
        T.AbstractButton {
            id: agentsButton
            objectName: "agentsButton"
            anchors.verticalCenter: parent.verticalCenter
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            leftPadding: 9
            rightPadding: 9
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: 26
            Accessible.role: Accessible.Button
            Accessible.name: "Use with agents"
            onClicked: agentsPopover.open()
            background: Rectangle {
                radius: 7
                color: agentsButton.hovered || agentsButton.pressed ? "#262626" : "transparent"
                ShellFocusRing { shown: agentsButton.visualFocus; cornerRadius: 7 }
            }
            contentItem: Row {
                spacing: 6
                ShellGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "vorla-connect-ai"
                    size: 12
                    color: "#d8d8d8"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Use with agents"
                    color: "#d8d8d8"
                    font: ShellFont.font(12.5, Font.Medium)
                }
            }
            // Not over the popover it opens.
            ShellTooltip {
                objectName: "agentsTooltip"
                text: "Use this reference in Claude Code, Codex or Cursor"
                isHovered: agentsButton.hovered && !agentsPopover.visible
            }

            ReferenceAgentsPopover {
                id: agentsPopover
                objectName: "agentsPopover"
                y: agentsButton.height + 4
                store: root.store
                mcp: root.mcp
            }
        }

        // 2. Side-panel toggle
        ShellIconButton {
            objectName: "panelToggle"
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "sidebar.right"
            help: bar.panelToggleHelp
            size: 12.5
            isEnabled: root.store ? !root.store.layout.isExpanded : false
            onClicked: bar.togglePanel()
        }

        // 3. Open on the web
        ShellIconButton {
            objectName: "openOnWebButton"
            visible: bar.hasShareLink
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "arrow.up.right"
            help: "Open on the web"
            size: 12
            onClicked: bar.openOnWeb()
        }

        // 4. Download clip
        ShellIconButton {
            objectName: "downloadButton"
            visible: bar.isMotion
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "arrow.down.to.line"
            help: bar.downloadHelp
            size: 12
            isEnabled: !bar.isDownloading
            onClicked: saveDialog.active = true
        }
        // 5. Share: the share menu for a public design, the private-share notice otherwise.
        ReferenceShareButton {
            objectName: "shareButton"
            visible: bar.shareMode === ReferenceBarController.ShareMode.Public
            anchors.verticalCenter: parent.verticalCenter
            url: bar.shareURL
            title: bar.title
            onLinkCopied: linkToast.show("Link copied", 1800)
        }
        ShellIconButton {
            id: privateShareButton
            objectName: "privateShareButton"
            visible: bar.shareMode === ReferenceBarController.ShareMode.Private
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "square.and.arrow.up"
            help: "Share"
            size: 12
            onClicked: privateSharePopover.open()

            ReferencePrivateSharePopover {
                id: privateSharePopover
                objectName: "privateSharePopover"
                y: privateShareButton.height + 4
                url: bar.shareURL
                isOwner: bar.isOwn
                onChangeVisibility: {
                    close()
                    root.showsEditor = true
                }
            }
        }

        // 6. The save control
        Item { width: 2; height: 1 }
        Rectangle {
            objectName: "saveControl"
            anchors.verticalCenter: parent.verticalCenter
            width: saveRow.width
            height: 28
            radius: height / 2
            color: "#f2f2f2"
            opacity: root.store && root.store.hasDetail ? 1 : 0.6

            Row {
                id: saveRow
                T.AbstractButton {
                    id: primaryButton
                    objectName: "primaryButton"
                    enabled: bar.primaryEnabled
                    leftPadding: 12
                    rightPadding: 8
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: 28
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: bar.primaryTitle
                    onClicked: root.primary()
                    contentItem: Row {
                        spacing: 6
                        ShellGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: bar.primaryIcon
                            size: 11.5
                            color: "#111111"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: bar.primaryTitle
                            color: "#111111"
                            font: ShellFont.font(12.5, Font.Medium)
                        }
                    }
                    background: Item {
                        ShellFocusRing { shown: primaryButton.visualFocus; cornerRadius: 14 }
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 16
                    color: Qt.rgba(0, 0, 0, 0.12)
                }
                T.AbstractButton {
                    id: menuButton
                    objectName: "moreButton"
                    implicitWidth: 24
                    implicitHeight: 28
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.ButtonMenu
                    Accessible.name: "More ways to save"
                    onClicked: {
                        moreMenu.rebuild()
                        moreMenu.popup(menuButton, 0, menuButton.height + 4)
                    }
                    contentItem: Item {
                        ShellGlyph {
                            anchors.centerIn: parent
                            name: "chevron.down"
                            size: 9
                            weight: Font.Bold
                            color: "#111111"
                        }
                    }
                    background: Item {
                        ShellFocusRing { shown: menuButton.visualFocus; cornerRadius: 12 }
                    }
                    // Not over the menu it opens.
                    ShellTooltip {
                        objectName: "moreTooltip"
                        text: "More ways to save"
                        isHovered: menuButton.hovered && !moreMenu.visible
                    }
                }
            }
        }
    }

    Loader {
        id: saveDialog
        active: false
        sourceComponent: ShellFileDialog {
            objectName: "downloadClipDialog"
            title: "Download clip"
            fileMode: FileDialog.SaveFile
            nameFilters: ["MPEG-4 video (*.mp4)"]
            defaultSuffix: "mp4"
            selectedFile: bar.suggestedFile
            Component.onCompleted: open()
            onAccepted: {
                bar.downloadClip(selectedFile)
                Qt.callLater(() => saveDialog.active = false)
            }
            onRejected: Qt.callLater(() => saveDialog.active = false)
        }
    }

    ShellMenu {
        id: moreMenu
        objectName: "moreMenu"

        // The items as the controller lists them when the menu opens. They are made in the
        // menu's list (an item; the menu itself is no item) and the menu takes them from there.
        function rebuild() {
            while (count > 0) {
                const item = takeItem(0)
                item.destroy()
            }
            for (const entry of bar.menuItems) {
                if (entry.action === ReferenceBarController.MenuAction.Divider)
                    addItem(separatorItem.createObject(contentItem))
                else
                    addItem(menuItem.createObject(contentItem, { text: entry.text, entryAction: entry.action,
                                                                 objectName: entry.name + "Item" }))
            }
        }
    }
    Component {
        id: menuItem
        ShellMenuItem {
            // A ReferenceBarController.MenuAction.
            property int entryAction
            onTriggered: {
                if (entryAction === ReferenceBarController.MenuAction.Collection)
                    root.showsCollections = true
                else
                    bar.menuAction(entryAction)
            }
        }
    }
    Component {
        id: separatorItem
        ShellMenuSeparator {}
    }

    ShellToast {
        id: linkToast
        parent: T.Overlay.overlay
    }

    // The sheets, each made afresh while its flag is set; closing one reloads the page.
    Loader {
        objectName: "collectionPickerHost"
        active: root.showsCollections
        sourceComponent: Item {
            CollectionPickerSheet {
                objectName: "collectionPickerSheet"
                sampleId: root.store ? root.store.entryID : ""
                collectionService: root.collectionService
                alerts: root.alerts
                Component.onCompleted: open()
                onDismissed: Qt.callLater(() => {
                    root.showsCollections = false
                    if (root.store)
                        root.store.startLoad()
                })
            }
        }
    }
    Loader {
        objectName: "editSheetHost"
        active: root.showsEditor
        sourceComponent: Item {
            ReferenceEditSheet {
                objectName: "referenceEditSheet"
                sampleID: root.store ? root.store.entryID : ""
                libraryStore: root.libraryStore
                cloudSync: root.cloudSync
                alerts: root.alerts
                Component.onCompleted: open()
                onSaved: if (root.store) root.store.startLoad()
                onDismissed: Qt.callLater(() => root.showsEditor = false)
            }
        }
    }
}
