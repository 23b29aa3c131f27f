import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vorla.UiKit

// Every kit component in its states, one section at a time (`section`), with fixture data.
// The gallery test renders each section to a PNG; dates are measured against 2026-01-01 12:00 UTC. Items named "hoverTarget" get the pointer
// and items named "focusTarget" keyboard focus before the picture is taken.
Window {
    id: gallery

    property string section: sections[0]
    readonly property var sections: ["palette", "glyphs", "buttons", "forms", "lists", "pages", "tooltips", "dialog",
                                     "images", "rail", "chrome", "feedback"]
    // Where the test serves the gallery's remote images from.
    property string imageBase: ""
    readonly property Item page: loader.item

    width: 960
    height: Math.max(200, loader.implicitHeight + 48)
    color: ShellPalette.pageBackground
    title: "Kit gallery – " + section

    component Caption: Text {
        color: ShellPalette.mutedText
        font: ShellFont.font(11)
    }

    component Heading: Text {
        color: ShellPalette.titleText
        font: ShellFont.font(15, Font.DemiBold)
    }

    component Swatch: Column {
        property color swatch
        property string label
        spacing: 4
        Rectangle {
            width: 96; height: 40; radius: 6
            color: parent.swatch
            border.width: 1
            border.color: ShellPalette.white12
        }
        Caption { text: parent.label; width: 96; elide: Text.ElideRight }
    }

    Loader {
        id: loader
        x: 24
        y: 24
        width: gallery.width - 48
        sourceComponent: {
            switch (gallery.section) {
            case "palette": return paletteSection
            case "glyphs": return glyphSection
            case "buttons": return buttonSection
            case "forms": return formSection
            case "lists": return listSection
            case "pages": return pageSection
            case "dialog": return dialogSection
            case "tooltips": return tooltipSection
            case "images": return imageSection
            case "rail": return railSection
            case "chrome": return chromeSection
            case "feedback": return feedbackSection
            }
            return null
        }
    }

    Component {
        id: paletteSection

        Column {
            spacing: 18

            Heading { text: "Palette" }
            Flow {
                width: parent.width
                spacing: 12
                Swatch { swatch: ShellPalette.background; label: "background" }
                Swatch { swatch: ShellPalette.raisedSurface; label: "raisedSurface" }
                Swatch { swatch: ShellPalette.tertiaryText; label: "tertiaryText" }
                Swatch { swatch: ShellPalette.secondaryText; label: "secondaryText" }
                Swatch { swatch: ShellPalette.primaryText; label: "primaryText" }
                Swatch { swatch: ShellPalette.panelFill; label: "panelFill" }
                Swatch { swatch: ShellPalette.tilePanelFill; label: "tilePanelFill" }
                Swatch { swatch: ShellPalette.sidebarFill; label: "sidebarFill" }
                Swatch { swatch: ShellPalette.overlayCardFill; label: "overlayCardFill" }
                Swatch { swatch: ShellPalette.overlayCardBorder; label: "overlayCardBorder" }
                Swatch { swatch: ShellPalette.tileFill; label: "tileFill" }
                Swatch { swatch: ShellPalette.rowSeparator; label: "rowSeparator" }
                Swatch { swatch: ShellPalette.ruleLine; label: "ruleLine" }
                Swatch { swatch: ShellPalette.imagePlaceholder; label: "imagePlaceholder" }
                Swatch { swatch: ShellPalette.avatarPlaceholder; label: "avatarPlaceholder" }
                Swatch { swatch: ShellPalette.titleText; label: "titleText" }
                Swatch { swatch: ShellPalette.bodyText; label: "bodyText" }
                Swatch { swatch: ShellPalette.mutedText; label: "mutedText" }
                Swatch { swatch: ShellPalette.iconGlyph; label: "iconGlyph" }
                Swatch { swatch: ShellPalette.iconGlyphDisabled; label: "iconGlyphDisabled" }
                Swatch { swatch: ShellPalette.accent; label: "accent" }
                Swatch { swatch: ShellPalette.coral; label: "coral" }
                Swatch { swatch: ShellPalette.destructive; label: "destructive" }
                Swatch { swatch: ShellPalette.favorite; label: "favorite" }
                Swatch { swatch: ShellPalette.avatarFill; label: "avatarFill" }
                Swatch { swatch: ShellPalette.white5; label: "white5" }
                Swatch { swatch: ShellPalette.white8; label: "white8" }
                Swatch { swatch: ShellPalette.white12; label: "white12" }
                Swatch { swatch: ShellPalette.separator; label: "separator" }
            }

            Heading { text: "Styles" }
            Row {
                spacing: 24

                Column {
                    spacing: 6
                    ThumbnailStyle {
                        cornerRadius: 10
                        Image { width: 96; height: 72; source: "qrc:/gallery/thumbnail.png"; fillMode: Image.Stretch }
                    }
                    Caption { text: "ThumbnailStyle 10" }
                }

                Column {
                    spacing: 6
                    Row {
                        spacing: 6
                        TagPillStyle { id: pill; Text { text: "onboarding"; color: ShellPalette.bodyText; font: pill.font } }
                        TagPillStyle { id: pill2; Text { text: "dark mode"; color: ShellPalette.bodyText; font: pill2.font } }
                    }
                    Caption { text: "TagPillStyle" }
                }

                Column {
                    spacing: 6
                    GroupedSectionStyle {
                        width: 260
                        Column {
                            width: parent.width
                            Repeater {
                                model: ["Launch at login", "Show menu bar icon"]
                                Item {
                                    required property string modelData
                                    width: parent.width; height: 40
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: parent.modelData
                                        color: ShellPalette.titleText
                                        font: ShellFont.font(13)
                                    }
                                }
                            }
                        }
                    }
                    Caption { text: "GroupedSectionStyle" }
                }

                Column {
                    spacing: 10
                    Rectangle {
                        width: 200; height: 30; radius: 8; color: ShellPalette.white5
                        SheetFieldBorder { focused: false }
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Unfocused"; color: ShellPalette.bodyText; font: ShellFont.font(13) }
                    }
                    Rectangle {
                        width: 200; height: 30; radius: 8; color: ShellPalette.white5
                        SheetFieldBorder { focused: true }
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Focused"; color: ShellPalette.bodyText; font: ShellFont.font(13) }
                    }
                    Caption { text: "SheetFieldBorder" }
                }
            }
        }
    }

    Component {
        id: glyphSection

        Column {
            spacing: 14

            Heading { text: "Glyphs (" + GlyphSource.knownNames().length + ")" }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: GlyphSource.knownNames()
                    Column {
                        required property string modelData
                        width: 100
                        spacing: 3
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 34; height: 34; radius: 6
                            color: ShellPalette.white4
                            ShellGlyph {
                                anchors.centerIn: parent
                                name: parent.parent.modelData
                                size: 18
                                color: ShellPalette.titleText
                            }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: parent.modelData
                            color: ShellPalette.mutedText
                            font: ShellFont.font(9)
                            elide: Text.ElideMiddle
                        }
                    }
                }
            }

            Heading { text: "Sizes, weights and tints" }
            Row {
                spacing: 18
                Repeater {
                    model: [9, 11, 13, 15, 20, 26]
                    ShellGlyph { required property real modelData; name: "vorla-upload"; size: modelData; color: ShellPalette.titleText }
                }
                ShellGlyph { name: "magnifyingglass"; size: 20; weight: Font.Light; color: ShellPalette.tertiaryText }
                ShellGlyph { name: "magnifyingglass"; size: 20; weight: Font.DemiBold; color: ShellPalette.titleText }
                ShellGlyph { name: "star.fill"; size: 20; color: ShellPalette.favorite }
                ShellGlyph { name: "checkmark.circle.fill"; size: 20; color: ShellPalette.accent }
                ShellGlyph { name: "xmark.circle.fill"; size: 20; color: ShellPalette.coral }
                ShellGlyph { name: "globe"; size: 20; color: Qt.rgba(1, 1, 1, 0.4) }
                ShellGlyph { name: "not.a.symbol"; size: 20; color: ShellPalette.mutedText }
            }
        }
    }

    Component {
        id: buttonSection

        Column {
            spacing: 16

            Heading { text: "ShellButton" }
            GridLayout {
                columns: 5
                columnSpacing: 14
                rowSpacing: 10

                Caption { text: "" }
                Caption { text: "normal" }
                Caption { text: "pressed" }
                Caption { text: "disabled" }
                Caption { text: "keyboard focus" }

                Caption { text: "primary" }
                ShellButton { kind: ShellButtonStyle.Primary; text: "Update profile" }
                ShellButton { kind: ShellButtonStyle.Primary; text: "Update profile"; down: true }
                ShellButton { kind: ShellButtonStyle.Primary; text: "Update profile"; enabled: false }
                ShellButton { objectName: "focusTarget"; kind: ShellButtonStyle.Primary; text: "Update profile" }

                Caption { text: "secondary" }
                ShellButton { kind: ShellButtonStyle.Secondary; text: "Share"; systemImage: "square.and.arrow.up" }
                ShellButton { kind: ShellButtonStyle.Secondary; text: "Share"; systemImage: "square.and.arrow.up"; down: true }
                ShellButton { kind: ShellButtonStyle.Secondary; text: "Share"; systemImage: "square.and.arrow.up"; enabled: false }
                Item { width: 1; height: 1 }

                Caption { text: "destructive" }
                ShellButton { kind: ShellButtonStyle.Destructive; text: "Delete"; systemImage: "trash" }
                ShellButton { kind: ShellButtonStyle.Destructive; text: "Delete"; systemImage: "trash"; down: true }
                ShellButton { kind: ShellButtonStyle.Destructive; text: "Delete"; systemImage: "trash"; enabled: false }
                Item { width: 1; height: 1 }
            }

            Row {
                spacing: 12
                ShellButton { kind: ShellButtonStyle.Secondary; controlSize: ShellButtonStyle.Small; text: "Save" }
                ShellButton { kind: ShellButtonStyle.Secondary; text: "Regular" }
                ShellButton { kind: ShellButtonStyle.Primary; controlSize: ShellButtonStyle.Large; text: "Create your profile" }
            }

            Heading { text: "Ghost and danger" }
            Row {
                spacing: 12
                ShellGhostButton { text: "Copy profile" }
                ShellGhostButton { objectName: "hoverTarget"; text: "Swipe more (hovered)" }
                ShellGhostButton { text: "Manage tools"; enabled: false }
                ShellDangerButton { text: "Delete collection" }
                ShellDangerButton { text: "Pressed"; down: true }
                ShellDangerButton { text: "Disabled"; enabled: false }
            }

            Heading { text: "ShellIconButton" }
            Row {
                spacing: 12
                ShellIconButton { systemImage: "xmark"; help: "Dismiss"; size: 10.5 }
                ShellIconButton { systemImage: "plus"; help: "New collection"; size: 12 }
                ShellIconButton { systemImage: "vorla-sidebar"; help: "Toggle sidebar"; size: 13 }
                ShellIconButton { systemImage: "trash"; help: "Delete"; size: 12; isEnabled: false }
                ShellIconButton { systemImage: "power"; help: "Quit Vorla"; size: 12 }
            }
        }
    }

    Component {
        id: formSection

        Row {
            spacing: 28

            Column {
                width: 420
                spacing: 16

                Heading { text: "Fields and groups" }
                ShellFormField {
                    width: parent.width
                    label: "Name"
                    Rectangle {
                        width: parent.width; height: 32; radius: 8
                        color: ShellPalette.white5
                        SheetFieldBorder { focused: nameInput.activeFocus }
                        TextInput {
                            id: nameInput
                            objectName: "focusTarget"
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            verticalAlignment: TextInput.AlignVCenter
                            text: "Checkout flows"
                            color: ShellPalette.bodyText
                            font: ShellFont.font(13)
                        }
                    }
                }
                ShellFormGroup {
                    width: parent.width
                    ShellFormRow {
                        title: "Visibility"
                        detail: "Public collections appear on your profile"
                        ShellVisibilityMenu { isPublic: true }
                    }
                    ShellFormRow {
                        title: "Cover"
                        ShellButton { text: "Choose…" }
                    }
                    ShellFormRow { title: "Items"; ShellCount { value: 1204 } }
                }
                ShellFormError { message: "A collection with this name already exists. Choose another name and try again." }
            }

            Column {
                spacing: 16

                Heading { text: "Menus and search" }
                Row {
                    spacing: 10
                    ShellMenuLabel { title: "Newest first"; icon: "arrow.up.arrow.down" }
                    ShellMenuLabel { title: "No icon" }
                }
                Row {
                    spacing: 10
                    ShellVisibilityMenu { isPublic: true }
                    ShellVisibilityMenu { isPublic: false }
                    ShellVisibilityMenu { isPublic: false; enabled: false }
                }
                ShellSearchField { width: 300; placeholder: "Search designs" }
                ShellSearchField { width: 300; placeholder: "Search designs"; text: "onboarding" }
            }
        }
    }

    Component {
        id: listSection

        Row {
            spacing: 40

            Rectangle {
                width: 260
                height: list.implicitHeight + 16
                color: ShellPalette.sidebarFill
                radius: 8

                Column {
                    id: list
                    x: 8; y: 8
                    width: parent.width - 16
                    spacing: 1

                    ShellSectionLabel { width: parent.width; title: "Library" }
                    ShellRow { width: parent.width; title: "All Designs"; icon: "square.grid.2x2"; isSelected: true; trailing: [ShellCount { value: 1204 }] }
                    ShellRow { objectName: "hoverTarget"; width: parent.width; title: "Hovered row"; icon: "star"; trailing: [ShellCount { value: 12 }] }
                    ShellRow { width: parent.width; title: "Buttons"; icon: "hand.tap"; titleColor: "#d8d8d8"; trailing: [ShellCount { value: 87 }] }
                    ShellRow { width: parent.width; title: "Disabled row"; icon: "archivebox"; enabled: false }
                    ShellRow { objectName: "focusTarget"; width: parent.width; title: "Keyboard focus"; icon: "folder" }
                    ShellSectionLabel {
                        width: parent.width
                        title: "Collections"
                        accessory: [ShellIconButton { systemImage: "plus"; help: "New collection"; size: 12; tooltipPlacement: ShellTooltipPlacement.BelowTrailing }]
                    }
                    ShellRow { width: parent.width; title: "Checkout flows"; icon: "vorla-collections"; thumbnailURL: gallery.imageBase + "/thumbnail.png"; trailing: [ShellCount { value: 9 }] }
                    ShellRow { width: parent.width; title: "A very long collection name that does not fit the row"; icon: "vorla-collections"; trailing: [ShellCount { value: 3 }] }
                }
            }

            Column {
                spacing: 16
                Heading { text: "ShellChips" }
                ShellChips { options: ["All", "Buttons", "Forms", "Onboarding"]; selection: "Buttons" }
                ShellChips { options: ["All", "Cards"]; selection: "Nothing selected" }
                Heading { text: "ShellCount" }
                Row {
                    spacing: 16
                    ShellCount { value: 0 }
                    ShellCount { value: 7 }
                    ShellCount { value: 1204 }
                    ShellCount { value: 2500000 }
                }
            }
        }
    }

    Component {
        id: pageSection

        Column {
            spacing: 24

            ShellPageIntro {
                width: parent.width
                title: "Collections"
                description: "Group designs you want to keep together."
                actions: [
                    ShellGhostButton { text: "Manage" },
                    ShellButton { kind: ShellButtonStyle.Primary; text: "New collection"; systemImage: "plus" }
                ]
            }
            ShellPageIntro { width: parent.width; title: "No description or actions" }
            ShellEmptyState {
                width: parent.width
                icon: "magnifyingglass"
                title: "No matching notes"
                message: "Try a different search, or clear the search to see every note on this design."
                actions: [ShellButton { text: "Clear search" }]
            }
            ShellEmptyState {
                width: parent.width
                icon: "vorla-collections"
                title: "No collections yet"
                message: "Collections you make show up here."
            }
        }
    }

    Component {
        id: dialogSection

        Item {
            implicitHeight: 640

            ShellDialog {
                id: dialog
                width: 460
                title: "New collection"
                subtitle: "Collections group designs you want to keep together."
                leading: [ShellGhostButton { text: "Cancel"; onClicked: dialog.close() }]
                trailing: [
                    ShellDangerButton { text: "Delete" },
                    ShellButton { kind: ShellButtonStyle.Primary; text: "Create" }
                ]

                ShellFormField {
                    width: parent.width
                    label: "Name"
                    Rectangle {
                        width: parent.width; height: 32; radius: 8
                        color: ShellPalette.white5
                        SheetFieldBorder { focused: true }
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Checkout flows"; color: ShellPalette.bodyText; font: ShellFont.font(13) }
                    }
                }
                ShellFormGroup {
                    width: parent.width
                    ShellFormRow { title: "Visibility"; detail: "Anyone with the link can see it"; ShellVisibilityMenu { isPublic: true } }
                    ShellFormRow { title: "Add selected designs"; ShellChips { options: ["Yes", "No"]; selection: "Yes" } }
                }
                ShellFormError { message: "The name cannot be empty." }
            }

            Component.onCompleted: dialog.open()
        }
    }

    component TooltipDemo: Rectangle {
        property string label
        property int placement
        y: 30
        width: 26; height: 26; radius: 6
        color: ShellPalette.iconButtonHover

        ShellGlyph { anchors.centerIn: parent; name: "vorla-sidebar"; size: 13; color: ShellPalette.iconGlyph }
        Caption { y: -18; text: parent.label }

        ShellTooltip {
            text: "Close  esc"
            placement: parent.placement
            delay: 0
            isHovered: true
        }
    }

    Component {
        id: tooltipSection

        Item {
            implicitHeight: 160

            TooltipDemo { x: 40; label: "below"; placement: ShellTooltipPlacement.Below }
            TooltipDemo { x: 340; label: "belowTrailing"; placement: ShellTooltipPlacement.BelowTrailing }
            TooltipDemo { x: 560; label: "trailing"; placement: ShellTooltipPlacement.Trailing }
        }
    }

    component Placeholder: Rectangle {
        anchors.fill: parent
        property Item image: parent
        visible: image.phase !== StorageAsyncImage.Success
        color: ShellPalette.imagePlaceholder
        ShellGlyph {
            anchors.centerIn: parent
            name: parent.image.phase === StorageAsyncImage.Failure ? "photo.badge.exclamationmark" : "photo"
            size: 16
            color: ShellPalette.tertiaryText
        }
    }

    Component {
        id: imageSection

        Column {
            spacing: 18

            Heading { text: "StorageAsyncImage" }
            Row {
                spacing: 16
                Column {
                    spacing: 6
                    StorageAsyncImage { width: 120; height: 80; Placeholder {} }
                    Caption { text: "empty (no URL)" }
                }
                Column {
                    spacing: 6
                    StorageAsyncImage { width: 120; height: 80; maxPixelSize: 360; url: gallery.imageBase + "/thumbnail.png"; Placeholder {} }
                    Caption { text: "success, crop" }
                }
                Column {
                    spacing: 6
                    StorageAsyncImage { width: 120; height: 80; fillMode: StorageAsyncImage.PreserveAspectFit; url: gallery.imageBase + "/thumbnail.png"; Placeholder {} }
                    Caption { text: "success, fit" }
                }
                Column {
                    spacing: 6
                    StorageAsyncImage { width: 120; height: 80; url: gallery.imageBase + "/missing.png"; Placeholder {} }
                    Caption { text: "failure" }
                }
            }

            Heading { text: "ShellAvatar" }
            Row {
                spacing: 14
                ShellAvatar { initials: "AL"; size: 22 }
                ShellAvatar { initials: "MK"; size: 28 }
                ShellAvatar { initials: "?"; size: 40; url: gallery.imageBase + "/missing.png" }
                ShellAvatar { initials: "JD"; size: 40; url: gallery.imageBase + "/thumbnail.png" }
                ShellAvatar { initials: "ZY"; size: 64 }
            }

            Heading { text: "DesignTile and ProfileLink" }
            Row {
                spacing: 18
                DesignTile {
                    width: 200
                    title: "Checkout"
                    subtitle: "Forms"
                    StorageAsyncImage { anchors.fill: parent; maxPixelSize: 600; url: gallery.imageBase + "/thumbnail.png"; Placeholder {} }
                    leading: [ShellAvatar { initials: "AL"; size: 18 }]
                }
                DesignTile {
                    objectName: "hoverTarget"
                    width: 200
                    title: "Onboarding carousel with a long name"
                    subtitle: "Motion"
                    isSelected: true
                    isFavorite: true
                    badge: "0:12"
                    StorageAsyncImage { anchors.fill: parent; url: gallery.imageBase + "/thumbnail.png"; Placeholder {} }
                    accessory: [ShellIconButton { systemImage: "ellipsis"; help: "More" }]
                }
                DesignTile {
                    width: 200
                    title: "No artwork"
                    subtitle: "Cards"
                    isFavorite: true
                }
                Column {
                    spacing: 10
                    ProfileLink { name: "Ana Lima"; username: "ana" }
                    ProfileLink { name: "Without a username" }
                }
            }
        }
    }

    Component {
        id: railSection

        Row {
            spacing: 40

            Rectangle {
                width: 52
                height: rail.implicitHeight + 20
                radius: 10
                color: "#242424"

                Column {
                    id: rail
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    spacing: 8
                    ShellRailButton { systemImage: "house"; selectedImage: "house.fill"; help: "Home"; isSelected: true }
                    ShellRailButton { objectName: "hoverTarget"; systemImage: "vorla-swipe"; help: "Rate designs" }
                    ShellRailButton { systemImage: "bell"; help: "Notifications"; badge: true }
                    ShellRailButton { systemImage: "vorla-collections"; help: "Library"; isSelected: true; badge: true }
                    ShellRailUpdateButton { version: "1.4.0" }
                    ShellAvatar { anchors.horizontalCenter: parent.horizontalCenter; initials: "AL"; size: 26 }
                }
            }

            Column {
                spacing: 16
                Heading { text: "ShellUploadButton" }
                ShellUploadButton { title: "Upload" }
                Heading { text: "AccountMenu" }
                AccountMenu {}
            }
        }
    }

    Component {
        id: chromeSection

        Column {
            spacing: 18

            Heading { text: "TrafficLightPositioner (window buttons as the desktop lays them out)" }
            Rectangle {
                width: 420
                height: 140
                radius: 10
                color: ShellPalette.pageBackground
                border.width: 1
                border.color: ShellPalette.white12

                TrafficLightPositioner { anchors.fill: parent; frameless: false; resizable: false }
                Caption { anchors.centerIn: parent; text: "window content" }
            }

            Heading { text: "LickSweep and MotionPlayerView" }
            Row {
                spacing: 24
                LickSweep { width: 96; height: 40; delay: 0 }
                LickSweep { width: 96; height: 40; tongue: false; repeats: true }
                LickSweep { width: 96; height: 40; reduceMotion: true }
                Rectangle {
                    width: 200; height: 112; radius: 8
                    color: ShellPalette.imagePlaceholder
                    MotionPlayerView { anchors.fill: parent }
                    Caption { anchors.centerIn: parent; text: "MotionPlayerView (no video)" }
                }
            }
        }
    }

    Component {
        id: feedbackSection

        Column {
            spacing: 18

            Heading { text: "ShellToast" }
            Rectangle {
                width: 420
                height: 90
                radius: 10
                color: ShellPalette.pageBackground
                border.width: 1
                border.color: ShellPalette.white12
                ShellToast { text: "Link copied" }
            }

            Heading { text: "ShellShareMenu" }
            Item {
                width: 420
                height: 110
                ShellGhostButton {
                    id: shareButton
                    text: "Share"
                }
                ShellShareMenu {
                    id: shareMenu
                    url: "https://vorla.example/ana/checkout"
                    subject: "Checkout flow"
                }
                Component.onCompleted: shareMenu.popup(shareButton, 0, shareButton.height + 4)
            }

            Heading { text: "ShortcutText and ShellDateFormat" }
            Grid {
                columns: 2
                columnSpacing: 24
                rowSpacing: 6
                Caption { text: "⌘⇧U" }
                Text { text: ShortcutText.label("⌘⇧U"); color: ShellPalette.bodyText; font: ShellFont.font(12) }
                Caption { text: "Or paste one with ⌘V" }
                Text { text: ShortcutText.inText("Or paste one with ⌘V"); color: ShellPalette.bodyText; font: ShellFont.font(12) }
                Caption { text: "abbreviated, 3 hours before" }
                Text { text: ShellDateFormat.abbreviated(new Date(Date.UTC(2026, 0, 1, 9, 0))); color: ShellPalette.bodyText; font: ShellFont.font(12) }
                Caption { text: "named, a day before" }
                Text { text: ShellDateFormat.named(new Date(Date.UTC(2025, 11, 31, 10, 0))); color: ShellPalette.bodyText; font: ShellFont.font(12) }
                Caption { text: "compact, last year" }
                Text { text: ShellDateFormat.compact(new Date(Date.UTC(2024, 2, 4, 12, 0))); color: ShellPalette.bodyText; font: ShellFont.font(12) }
            }
        }
    }
}
