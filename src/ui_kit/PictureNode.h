#pragma once

#include <QImage>

class QQuickWindow;
class QSGNode;

// The scene graph node of an item that shows one picture drawn on the CPU: an image node of
// exactly the picture's size in pixels (a texture drawn at another size is scaled on every
// frame), its texture made anew when `pictureChanged`, none without a picture or a window.
namespace PictureNode {

QSGNode *update(QQuickWindow *window, QSGNode *oldNode, const QImage &picture, bool pictureChanged);

} // namespace PictureNode
