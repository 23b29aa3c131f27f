#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <qqmlintegration.h>

// Draws a URL as a QR code (error correction level M), stretched to the item's size with sharp
// module edges. Nothing is drawn when no code can be made.
class QRCodeImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)

public:
    explicit QRCodeImage(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    // The code of `text`'s UTF-8 bytes: one pixel per module, black on white, no quiet zone.
    // A null image when no code could be made (too long, out of memory).
    static QImage makeImage(const QString &text);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void urlChanged();

private:
    QUrl m_url;
};
