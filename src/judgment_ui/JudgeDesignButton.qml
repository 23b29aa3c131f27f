import QtQuick
import Vorla.UiKit
import Vorla.JudgmentUi

// "Judge this design": asks the main window for a judgment of the design `sampleID`.
ShellButton {
    id: button

    property string sampleID

    kind: ShellButtonStyle.Secondary
    text: "Judge this design"
    systemImage: "text.bubble"
    onClicked: DesignJudgmentRequest.open(button.sampleID)

    ShellTooltip {
        text: "Explain what works and what you would change"
        isHovered: button.hovered
    }
}
