import QtQuick
import Vorla.Core
import Vorla.UiKit
import Vorla.LibraryUi

// The menu of one of the user's own designs: Star or Unstar, Archive or Unarchive, and
// Delete (at once, without a confirmation). The labels follow the library's copy of the
// design, else the copy the menu was opened for.
ShellMenu {
    id: menu

    property LibraryContentModel model
    property sample sample
    property bool isFavorite: false
    property bool isArchived: false

    function openFor(design) {
        sample = design
        isFavorite = model.isFavorite(design)
        isArchived = model.isArchived(design)
        popup()
    }

    ShellMenuItem {
        objectName: "favoriteMenuItem"
        text: menu.isFavorite ? "Unstar" : "Star"
        systemImage: menu.isFavorite ? "star.slash" : "star"
        onTriggered: menu.model.toggleSampleFavorite(menu.sample)
    }
    ShellMenuItem {
        objectName: "archiveMenuItem"
        text: menu.isArchived ? "Unarchive" : "Archive"
        systemImage: "archivebox"
        onTriggered: menu.model.toggleSampleArchived(menu.sample)
    }
    ShellMenuSeparator {}
    ShellMenuItem {
        objectName: "deleteMenuItem"
        text: "Delete"
        systemImage: "trash"
        isDestructive: true
        onTriggered: menu.model.deleteOwnSample(menu.sample)
    }
}
