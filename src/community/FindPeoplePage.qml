import QtQuick
import QtQuick.Controls
import Vorla.UiKit
import Vorla.Community

// Finding members to follow: a search by name or username, or the suggestions by why they are
// suggested. Each page has its own people store.
Rectangle {
    id: root

    // A controller of its own unless one is given (tests).
    property FindPeopleController controller: FindPeopleController {}

    color: "#181818"
    objectName: "FindPeoplePage"

    Component.onCompleted: controller.shown()

    component PeopleCard: Rectangle {
        id: card

        property var rows: []

        width: parent ? parent.width : 0
        height: cardColumn.implicitHeight
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.04)
        clip: true

        Column {
            id: cardColumn
            width: parent.width

            Repeater {
                model: card.rows

                Column {
                    required property var modelData
                    required property int index
                    width: cardColumn.width

                    Rectangle { visible: index > 0; width: parent.width; height: 1; color: "#282828" }
                    PersonRow { width: parent.width; row: modelData }
                }
            }
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            x: (parent.width - width) / 2
            width: Math.min(760, root.width) - 80
            topPadding: 34
            bottomPadding: 64
            spacing: 0

            ShellPageIntro {
                width: parent.width
                title: "Find people"
                description: "Good vorla is better together. Find your people."
                actions: [
                    ShellButton {
                        text: "Refresh"
                        systemImage: "arrow.clockwise"
                        kind: ShellButtonStyle.Secondary
                        onClicked: root.controller.refresh()
                    }
                ]
            }

            ShellSearchField {
                objectName: "peopleSearch"
                width: parent.width
                placeholder: "Search by name or username"
                text: root.controller.query
                onTextChanged: root.controller.query = text
            }

            Item { width: 1; height: 30 }

            Text {
                objectName: "peopleError"
                visible: text !== ""
                width: parent.width
                bottomPadding: 14
                textFormat: Text.PlainText
                text: root.controller.error
                color: "#ff8a80"
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }

            // The search.
            Item {
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Search
                         && root.controller.searchState === FindPeopleController.SearchState.Searching
                width: parent.width
                height: visible ? 96 : 0
                Rectangle { anchors.fill: parent; radius: 16; color: Qt.rgba(1, 1, 1, 0.04) }
                ShellSpinner { anchors.centerIn: parent }
            }
            ShellEmptyState {
                objectName: "searchUnavailable"
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Search
                         && root.controller.searchState === FindPeopleController.SearchState.Failed
                width: parent.width
                icon: "magnifyingglass"
                title: "Search isn’t available right now"
                message: "Try again in a moment."
            }
            ShellEmptyState {
                objectName: "noPeopleFound"
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Search
                         && root.controller.searchState === FindPeopleController.SearchState.NoResults
                width: parent.width
                icon: "magnifyingglass"
                title: root.controller.noResultsTitle
                message: "Check the spelling or try their @username."
            }
            PeopleCard {
                objectName: "searchResults"
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Search
                         && root.controller.searchState === FindPeopleController.SearchState.Results
                rows: root.controller.results
            }

            // The suggestions.
            Item {
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Suggestions
                         && root.controller.suggestionsState === FindPeopleController.SuggestionsState.Loading
                width: parent.width
                height: visible ? 160 : 0
                ShellSpinner { anchors.centerIn: parent }
            }
            Column {
                objectName: "suggestionSections"
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Suggestions
                         && root.controller.suggestionsState === FindPeopleController.SuggestionsState.Sections
                width: parent.width
                spacing: 36

                Repeater {
                    model: root.controller.sections

                    Column {
                        required property var modelData
                        width: parent.width
                        spacing: 10

                        Text {
                            objectName: "section-" + modelData.key
                            textFormat: Text.PlainText
                            text: modelData.title
                            color: "#f8f8f8"
                            font: ShellFont.font(15, Font.DemiBold)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.description
                            color: "#888888"
                            font: ShellFont.font(12.5)
                        }
                        PeopleCard { rows: modelData.rows }
                    }
                }
            }
            ShellEmptyState {
                objectName: "noSuggestions"
                visible: root.controller.bodyMode === FindPeopleController.BodyMode.Suggestions
                         && root.controller.suggestionsState === FindPeopleController.SuggestionsState.NoSuggestions
                width: parent.width
                icon: "person.2"
                title: "No suggestions yet"
                message: "As you save and rate more designs, Vorla will surface people whose vorla lines up with yours."
                actions: [
                    ShellButton {
                        text: "Explore Discover"
                        kind: ShellButtonStyle.Secondary
                        onClicked: root.controller.exploreDiscover()
                    }
                ]
            }
        }
    }
}
