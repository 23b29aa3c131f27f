import QtQuick
import Vorla.UiKit
import Vorla.Judgment
import Vorla.JudgmentUi

// The hub's history tab: "From all your devices" with the search field, then the past
// judgments that match the search (or the load failure, the first load, the empty and the
// no-match states). A click on a row reports `inspect(recordID)`.
Column {
    id: root

    required property JudgmentStore store
    property alias search: filter.search

    signal inspect(string recordID)

    spacing: 18

    JudgmentHistoryFilterModel {
        id: filter
        store: root.store
    }

    Item {
        width: parent.width
        height: searchField.height
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "From all your devices"
            color: ShellPalette.titleText
            font: ShellFont.font(17, Font.DemiBold)
        }
        ShellSearchField {
            id: searchField
            objectName: "judgmentHistorySearch"
            anchors.right: parent.right
            width: Math.min(250, parent.width / 2)
            placeholder: "Search judgments"
            text: filter.search
            onTextChanged: filter.search = text
        }
    }

    LibraryLoadError {
        objectName: "judgmentHistoryError"
        width: parent.width
        visible: root.store.historyError.length > 0
        message: root.store.historyError
        onRetry: root.store.requestHistory()
    }

    Column {
        width: parent.width
        spacing: 8
        visible: root.store.historyError.length === 0 && root.store.isLoading && filter.totalCount === 0
        height: visible ? Math.max(180, implicitHeight) : 0
        ShellSpinner { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Loading history…"
            color: ShellPalette.secondaryText
            font: ShellFont.font(12)
        }
    }

    ShellEmptyState {
        objectName: "judgmentHistoryEmpty"
        width: parent.width
        visible: root.store.historyError.length === 0 && !root.store.isLoading && filter.totalCount === 0
        icon: "text.book.closed"
        title: "Your perspective, collected"
        message: "Judgments you choose to keep will appear here, including those made on iPhone."
    }

    ShellEmptyState {
        objectName: "judgmentHistoryNoMatch"
        width: parent.width
        visible: root.store.historyError.length === 0 && filter.totalCount > 0 && filter.count === 0
        icon: "magnifyingglass"
        title: "No Results for “" + filter.search + "”"
        message: "Check the spelling or try a new search."
    }

    Repeater {
        model: root.store.historyError.length === 0 ? filter : null
        delegate: Rectangle {
            id: row
            required property string recordID
            required property string name
            required property string insight
            required property var startedAt
            required property string verdictLabel
            required property string screenshotPath
            objectName: "judgmentHistoryRow"
            width: root.width
            height: 76 + 32
            radius: 12
            color: Qt.rgba(0.118, 0.118, 0.118, 1)
            Accessible.role: Accessible.Button
            Accessible.name: row.name

            Row {
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 18
                JudgmentThumbnail {
                    width: 96
                    height: 76
                    screenshotPath: row.screenshotPath
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 96 - 18 - trailing.width - 18
                    spacing: 6
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.name
                        elide: Text.ElideRight
                        color: ShellPalette.titleText
                        font: ShellFont.font(13, Font.DemiBold)
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: row.insight
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(12)
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: ShellDateFormat.mediumDate(row.startedAt)
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(11)
                    }
                }
                Row {
                    id: trailing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        visible: row.verdictLabel.length > 0
                        textFormat: Text.PlainText
                        text: row.verdictLabel
                        color: ShellPalette.secondaryText
                        font: ShellFont.font(11, Font.Medium)
                    }
                    ShellGlyph {
                        name: "chevron.right"
                        size: 11
                        color: ShellPalette.secondaryText
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.inspect(row.recordID)
            }
        }
    }
}
