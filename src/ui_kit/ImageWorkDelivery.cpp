#include "ImageWorkDelivery.h"

#include <QThread>

QEvent::Type ImageWorkDelivery::deliveryType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

ImageWorkDelivery::ImageWorkDelivery()
    : QEvent(deliveryType())
    , m_madeOn(QThread::currentThread())
{
}

ImageWorkDelivery::~ImageWorkDelivery() = default;
