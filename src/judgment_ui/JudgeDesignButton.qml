import QtQuick
import Vorla.UiKit
import Vorla.JudgmentUi

// "Judge this design": asks the main window for a judgment of the design `sampleID`, from
// `source` when set (none: the window takes "sample_detail").
ShellButton {
    id: button

    property string sampleID
    property string source

    kind: ShellButtonStyle.Secondary
    text: "Judge this design"
    systemImage: "text.bubble"
    onClicked: DesignJudgmentRequest.open(button.sampleID, button.source)

    ShellTooltip {
        text: "Explain what works and what you would change"
        isHovered: button.hovered
    }
}
