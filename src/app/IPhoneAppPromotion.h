#pragma once

#include <QObject>
#include <QUrl>
#include <qqmlintegration.h>

// The companion iPhone app's store page for the promotion's views: the address the QR code
// encodes, and "Open in the App Store", which records the click and opens the page in the
// browser.
class IPhoneAppPromotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl appStoreURL READ appStoreURL CONSTANT)

public:
    static constexpr auto qrCardSurface = "qr_card";

    explicit IPhoneAppPromotion(QObject *parent = nullptr);

    static QUrl appStoreURL();
    // The QR card's button: records "download_app_clicked" (surface "qr_card"), then opens the page.
    Q_INVOKABLE static void openAppStore();
};
