import QtQuick

// The tongue logo alone, `size` square, hidden from assistive technology.
Image {
    id: root

    property real size: 40

    width: size
    height: size
    source: Qt.resolvedUrl("tongue-logo.svg")
    sourceSize: Qt.size(size * 2, size * 2)
    smooth: true
    mipmap: true
    Accessible.ignored: true
}
