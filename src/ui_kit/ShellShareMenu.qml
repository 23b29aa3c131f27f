import QtQuick
import Vorla.UiKit

// The share menu that stands in for a system share picker: "Copy link", "Open in browser" and
// "Email…" for `url`. The mail has `subject` and, as its body, `message` followed by the link.
// `linkCopied` lets the owner confirm the copy (ShellToast "Link copied").
ShellMenu {
    id: menu

    property url url
    property string subject
    property string message

    signal linkCopied()

    function copyLink() {
        DesktopActions.copyText(url.toString())
        linkCopied()
    }
    function openInBrowser() {
        DesktopActions.openUrl(url)
    }
    function email() {
        DesktopActions.emailLink(url, subject, message)
    }

    ShellMenuItem { objectName: "copyLinkItem"; text: qsTr("Copy link"); systemImage: "doc.on.doc"; onTriggered: menu.copyLink() }
    ShellMenuItem { objectName: "openInBrowserItem"; text: qsTr("Open in browser"); systemImage: "globe"; onTriggered: menu.openInBrowser() }
    ShellMenuItem { objectName: "emailItem"; text: qsTr("Email…"); systemImage: "envelope"; onTriggered: menu.email() }
}
