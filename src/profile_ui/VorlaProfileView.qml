import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vorla.AiTools
import Vorla.UiKit
import Vorla.ProfileUi

// The profile page. Before the first profile it shows the first-profile guide; with a profile,
// the header and the profile: a main column (hero, update banner and retry banner, principles,
// timeline, spectrum, design language, sources) and the agents card, beside it on a wide page
// (measured width 980 and more) or below it on a narrow one. The library's count error and the
// companion-phone banner (handed in by the main window) stand above either form; a toast
// confirms copies.
Rectangle {
    id: page

    required property ProfilePageStore store
    // The main window's companion-phone banner; none: no banner.
    property Component phoneBanner

    readonly property alias inputs: viewModel

    color: ShellPalette.pageBackground

    VorlaProfileViewModel {
        id: viewModel
        store: page.store
    }

    Component.onCompleted: page.store.appear()
    Component.onDestruction: page.store.disappear()

    Flickable {
        id: scroller
        objectName: "profileScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Scrolled by whole pixels, the page's pictures on whole pixels too: the software renderer
        // draws a picture off the pixel grid by filtering each of its pixels.
        pixelAligned: true

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        // The full-width frame whose width the layout follows.
        Item {
            id: frame
            width: scroller.width
            height: 1
            onWidthChanged: if (width > 0) page.store.contentWidth = width
            Component.onCompleted: if (width > 0) page.store.contentWidth = width
        }

        Column {
            id: column
            objectName: "profileColumn"
            width: Math.min(frame.width, 1180) - 80
            x: Math.round((frame.width - width) / 2)
            y: 34
            spacing: 0

            // The library's count error.
            RowLayout {
                objectName: "countsErrorLine"
                visible: page.store.countsError !== ""
                width: parent.width
                spacing: 8

                Text {
                    Layout.fillWidth: false
                    Layout.maximumWidth: column.width - retryButton.width - 30
                    text: page.store.countsError
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: ShellPalette.mutedText
                    font: ShellFont.font(12.5)
                }
                ShellGlyph {
                    name: "icloud.slash"
                    size: 12.5
                    color: ShellPalette.mutedText
                }
                ShellGhostButton {
                    id: retryButton
                    objectName: "countsRetryButton"
                    text: qsTr("Retry")
                    onClicked: page.store.reloadSavesAndCounts()
                }
                Item { Layout.fillWidth: true }
            }
            Item { width: 1; height: 16; visible: page.store.countsError !== "" }

            Loader {
                objectName: "phoneBannerSlot"
                width: parent.width
                active: page.phoneBanner !== null
                sourceComponent: page.phoneBanner
            }

            Loader {
                objectName: "profileForm"
                width: parent.width
                active: page.store.hasProfileText
                visible: active
                sourceComponent: profileForm
            }

            Loader {
                objectName: "guideForm"
                width: parent.width
                active: !page.store.hasProfileText
                visible: active
                sourceComponent: guideForm
            }
        }
    }

    ShellToast {
        objectName: "copiedToast"
        text: page.store.copiedNotice
    }
    ShellToast {
        id: linkToast
        objectName: "linkToast"
    }

    Component {
        id: guideForm

        Column {
            spacing: 0

            VorlaFirstProfileGuide {
                objectName: "firstProfileGuide"
                width: parent.width
                references: page.store.referenceCount
                thumbnails: viewModel.guideThumbnails
                swipesDone: viewModel.swipesDone
                ready: viewModel.ready
                creating: page.store.isGenerating
                connectionName: page.store.connectionName
                hasConnection: viewModel.hasConnection
                note: viewModel.guideNote
                canCreate: page.store.canUpdate
                onUploadRequested: viewModel.openLibraryUpload()
                onCreateRequested: page.store.updateProfile()
                onSwipeRequested: viewModel.openRateView()
            }
            Item { width: 1; height: 20; visible: guideRetry.visible }
            VorlaSaveRetryBanner {
                id: guideRetry
                objectName: "guideRetryBanner"
                width: parent.width
                store: page.store
            }
        }
    }

    Component {
        id: profileForm

        Column {
            spacing: 0

            VorlaProfileHeader {
                width: parent.width
                store: page.store
                onLinkCopied: linkToast.show(qsTr("Link copied"), 2000)
            }
            Item { width: 1; height: 34 }

            GridLayout {
                objectName: "profileBlock"
                width: parent.width
                flow: viewModel.wideLayout ? GridLayout.LeftToRight : GridLayout.TopToBottom
                columns: viewModel.wideLayout ? 2 : 1
                rows: viewModel.wideLayout ? 1 : 2
                columnSpacing: 44
                rowSpacing: 44

                Column {
                    id: mainColumn
                    objectName: "mainColumn"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: viewModel.wideLayout ? -1 : parent.width
                    spacing: 44

                    Column {
                        objectName: "heroGroup"
                        width: parent.width
                        spacing: 22

                        VorlaProfileHero {
                            objectName: "profileHero"
                            width: parent.width
                            headline: viewModel.headline
                            traits: viewModel.traits
                            evidence: viewModel.heroEvidence
                            evidenceLabel: viewModel.evidenceLabel
                            change: viewModel.change
                        }
                        VorlaUpdateBanner {
                            objectName: "updateBanner"
                            width: parent.width
                            fresh: page.store.freshCount
                            isStale: page.store.isProfileStale
                            isUpdating: page.store.isGenerating
                            canUpdate: page.store.canUpdate
                            nextIn: viewModel.nextIn
                            onUpdateRequested: page.store.updateProfile()
                        }
                        VorlaSaveRetryBanner {
                            objectName: "profileRetryBanner"
                            width: parent.width
                            store: page.store
                        }
                    }

                    VorlaPrinciples {
                        objectName: "principles"
                        width: parent.width
                        points: viewModel.points
                        full: viewModel.fullText
                        onCopyRequested: page.store.copyProfile()
                    }

                    Loader {
                        objectName: "timelineSlot"
                        width: parent.width
                        active: page.store.hasHistory
                        visible: active && item !== null && item.model.shown
                        sourceComponent: VorlaTimelineSection {
                            objectName: "timeline"
                            history: viewModel.history
                            viewport: scroller
                        }
                    }

                    VorlaSpectrumSection {
                        objectName: "spectrum"
                        width: parent.width
                        spectrum: viewModel.spectrum
                        learnedFrom: viewModel.learnedFrom
                        totalSwipes: viewModel.totalSwipes
                    }

                    VorlaDesignLanguage {
                        objectName: "designLanguage"
                        width: parent.width
                        insights: viewModel.insights
                    }

                    VorlaSourcesList {
                        objectName: "sourcesList"
                        width: parent.width
                        sources: page.store.sources
                        upToDate: page.store.upToDate
                        onOpenRequested: id => page.store.openSource(id)
                        onActionTriggered: id => page.store.triggerSourceAction(id)
                    }
                }

                // The side column: exactly 300 wide beside, at most 420 below (centred).
                Item {
                    objectName: "sideFrame"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: viewModel.wideLayout ? 300 : parent.width
                    Layout.fillWidth: !viewModel.wideLayout
                    implicitHeight: sideColumn.implicitHeight

                    Column {
                        id: sideColumn
                        objectName: "sideColumn"
                        width: Math.min(parent.width, viewModel.wideLayout ? 300 : 420)
                        x: (parent.width - width) / 2
                        spacing: 14

                        VorlaAgentsCard {
                            objectName: "agentsCard"
                            width: parent.width
                            mcp: page.store.mcpStatus
                            onCopyRequested: page.store.copyPrompt()
                            onToolsRequested: viewModel.openAITools()
                        }
                    }
                }
            }
        }
    }
}
