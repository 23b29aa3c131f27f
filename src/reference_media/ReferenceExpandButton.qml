import QtQuick
import Vorla.UiKit
import Vorla.Reference
import Vorla.ReferenceMedia

// "Expand": opens the design over the whole page (the expanded view).
ShellPillButton {
    id: button

    property ReferenceStore store

    objectName: "expandButton"
    text: "Expand"
    systemImage: "arrow.up.left.and.arrow.down.right"
    glyphSize: 11
    onClicked: if (store) store.layout.isExpanded = true

    ReferenceStageModel {
        id: texts
        store: button.store
    }
    ShellTooltip {
        text: texts.expandHelp
        isHovered: button.hovered
    }
}
