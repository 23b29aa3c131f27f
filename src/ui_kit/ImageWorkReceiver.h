#pragma once

#include <QObject>

// The object on the interface's thread that work done for it is handed to: it delivers each
// ImageWorkDelivery it receives. Deliveries still waiting when it goes are freed unhandled,
// which finishes their futures as cancelled.
class ImageWorkReceiver final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool event(QEvent *event) override;
};
