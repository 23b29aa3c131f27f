#pragma once

#include <QEvent>

class QThread;

// Work done on a picture thread, on its way back to the interface's thread as an event.
//
// The event is made on the interface's thread before the work starts, so that handling and
// freeing it there frees the interface's own memory. An event the picture thread made itself
// (a queued call) was freed from the picture thread's heap, whose lock that thread may hold
// while it has lost its core to another: the interface then waited for it, once 10 ms of a
// frame.
class ImageWorkDelivery : public QEvent
{
public:
    static QEvent::Type deliveryType();

    ImageWorkDelivery();
    ~ImageWorkDelivery() override;

    // Hands the work's result to whoever waits for it, on the interface's thread.
    virtual void deliver() = 0;

    // The thread that made the event.
    QThread *madeOn() const { return m_madeOn; }

private:
    QThread *const m_madeOn;
};
