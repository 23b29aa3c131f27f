#include "ImageWorkReceiver.h"

#include "ImageWorkDelivery.h"

bool ImageWorkReceiver::event(QEvent *event)
{
    if (event->type() != ImageWorkDelivery::deliveryType())
        return QObject::event(event);
    static_cast<ImageWorkDelivery *>(event)->deliver();
    return true;
}
