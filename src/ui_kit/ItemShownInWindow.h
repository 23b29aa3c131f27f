#pragma once

class QQuickItem;

// Whether any of `item` shows in its window: inside the window and inside every item above it
// that clips (a row a scrolling view readies ahead of its edge does not). Where it stands now:
// a view places an item it hands another index after handing it.
bool itemShownInWindow(const QQuickItem &item);
