import QtQuick
import Vorla.Core
import Vorla.StepControls

// A sideways shake, used as an item's `transform`. Set `animatableData` from a counter (and
// `amount` to the same counter): each step of the counter swings the item right and left
// twice and brings it back to rest. The change animates over `duration` ms, linearly; with
// reduced motion the item stays where it is.
//
//   transform: Shake { amount: nudge; animatableData: nudge }
Translate {
    id: shake

    property int amount: 0
    property real animatableData: 0
    property int duration: 360

    x: ShakeCurve.offset(animatableData)

    Behavior on animatableData {
        enabled: !MotionPreference.reduceMotion
        NumberAnimation { duration: shake.duration; easing.type: Easing.Linear }
    }
}
