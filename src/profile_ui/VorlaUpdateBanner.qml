import QtQuick
import QtQuick.Layouts
import Vorla.UiKit
import Vorla.ProfileUi

// Tells that references, swipes or notes arrived since the last profile and offers "Update
// profile", or shows that an update runs. Hidden (taking no space) when there is nothing new,
// the profile is not stale and no update runs.
Item {
    id: banner

    property int fresh: 0
    property bool isStale: false
    property bool isUpdating: false
    // The page can start an update now; "Update profile" then emits updateRequested.
    property bool canUpdate: false
    // When the next update becomes possible, worded by the page ("in 5m"); empty: not known.
    property string nextIn

    signal updateRequested()

    readonly property alias model: bannerModel

    visible: bannerModel.shown
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 28

    VorlaUpdateBannerModel {
        id: bannerModel
        fresh: banner.fresh
        isStale: banner.isStale
        isUpdating: banner.isUpdating
        canUpdate: banner.canUpdate
        nextIn: banner.nextIn
    }

    VorlaSurface {
        anchors.fill: parent
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            Layout.alignment: Qt.AlignVCenter
            radius: 11
            color: Qt.rgba(ProfileColors.profileGreen.r, ProfileColors.profileGreen.g,
                           ProfileColors.profileGreen.b, 0.1)

            ShellSpinner {
                objectName: "bannerSpinner"
                anchors.centerIn: parent
                visible: banner.isUpdating
                color: ProfileColors.profileGreen
            }

            ShellGlyph {
                objectName: "bannerIcon"
                anchors.centerIn: parent
                visible: !banner.isUpdating
                name: "arrow.triangle.2.circlepath"
                size: 15
                weight: Font.Medium
                color: ProfileColors.profileGreen
            }
        }

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "bannerTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: bannerModel.title
                color: ShellPalette.titleText
                font: ShellFont.font(14, Font.Medium)
                wrapMode: Text.Wrap
            }

            Text {
                objectName: "bannerSubtitle"
                width: parent.width
                text: bannerModel.subtitle
                textFormat: Text.PlainText
                color: ShellPalette.mutedText
                font: ShellFont.font(12.5)
                wrapMode: Text.Wrap
            }
        }

        ShellButton {
            objectName: "bannerUpdateButton"
            Layout.leftMargin: 8 + row.spacing // the spacer of at least 8 between two gaps
            Layout.alignment: Qt.AlignVCenter
            visible: bannerModel.showsButton
            kind: ShellButtonStyle.Primary
            text: qsTr("Update profile")
            onClicked: banner.updateRequested()
        }
    }
}
