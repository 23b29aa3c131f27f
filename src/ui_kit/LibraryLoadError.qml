import QtQuick
import Vorla.UiKit

// Where a library load failed: "Couldn’t load your library", the failure sentence as given,
// and "Try again".
ShellEmptyState {
    id: root

    signal retry()

    icon: "icloud.slash"
    title: "Couldn’t load your library"

    actions: ShellButton {
        objectName: "tryAgainButton"
        text: "Try again"
        kind: ShellButtonStyle.Secondary
        onClicked: root.retry()
    }
}
