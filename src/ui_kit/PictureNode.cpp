#include "PictureNode.h"

#include <QQuickWindow>
#include <QSGImageNode>

QSGImageNode *PictureNode::node(QQuickWindow *window, QSGNode *oldNode, const QImage &picture, bool pictureChanged)
{
    if (picture.isNull() || !window) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    if (pictureChanged) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = window->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window->createTextureFromImage(picture));
    }
    return node;
}

QSGNode *PictureNode::update(QQuickWindow *window, QSGNode *oldNode, const QImage &picture, bool pictureChanged)
{
    QSGImageNode *imageNode = node(window, oldNode, picture, pictureChanged);
    if (!imageNode)
        return nullptr;
    imageNode->setFiltering(QSGTexture::Nearest);
    const qreal ratio = picture.devicePixelRatio();
    imageNode->setRect(QRectF(0, 0, picture.width() / ratio, picture.height() / ratio));
    return imageNode;
}
