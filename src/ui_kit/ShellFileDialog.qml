import QtQuick
import QtQuick.Dialogs

// A file dialog in the app's colours. Where Qt draws the dialog itself (no desktop dialog, or
// FileDialog.DontUseNativeDialog), the style leaves the surface of its folder bar without a
// colour, so the bar shows white under the palette's light text whatever the palette says: it
// takes the colour of the window's fields each time the dialog opens.
//
//   ShellFileDialog { fileMode: FileDialog.SaveFile; currentFolder: … }
FileDialog {
    id: dialog

    function tintFolderBar(item, colour) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.upButtonSpacing !== undefined && child.background) {
                child.background.color = colour
                return true
            }
            if (tintFolderBar(child, colour))
                return true
        }
        return false
    }

    onVisibleChanged: {
        if (visible && parentWindow)
            tintFolderBar(parentWindow.contentItem, parentWindow.palette.base)
    }
}
