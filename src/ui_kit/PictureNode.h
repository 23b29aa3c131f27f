#pragma once

#include <QImage>

class QQuickWindow;
class QSGImageNode;
class QSGNode;

// The scene graph node of an item that shows one picture drawn on the CPU.
namespace PictureNode {

// An image node holding `picture`: `oldNode` kept, or one made with the picture's texture when
// there is none or `pictureChanged` (a new node owns, and later frees, the new texture); none
// without a picture or a window. The caller places it.
QSGImageNode *node(QQuickWindow *window, QSGNode *oldNode, const QImage &picture, bool pictureChanged);

// The same node at exactly the picture's size in pixels (a texture drawn at another size is
// scaled on every frame).
QSGNode *update(QQuickWindow *window, QSGNode *oldNode, const QImage &picture, bool pictureChanged);

} // namespace PictureNode
