import QtQuick
import Vorla.Recording

// The reading status of an analysed upload: the status's current text on one line; the caller
// gives font and colour.
Text {
    required property RecordingReadingStatus status

    textFormat: Text.PlainText
    text: status.text
    elide: Text.ElideRight
    maximumLineCount: 1
}
