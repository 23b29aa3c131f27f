import QtQuick
import Vorla.UiKit

// The card surface of the profile sections: white at 4 % in a rounded rectangle of radius 16,
// laid behind a card's content (fill the content's area with it). No padding, border or shadow.
Rectangle {
    radius: 16
    color: ShellPalette.white4
}
