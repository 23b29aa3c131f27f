#include "SendOnceBody.h"

#include <cstring>

SendOnceBody::SendOnceBody(QByteArray data, QObject *parent)
    : QIODevice(parent)
    , m_data(std::move(data))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool SendOnceBody::reset()
{
    if (m_readStarted)
        return false;
    return QIODevice::reset();
}

qint64 SendOnceBody::readData(char *data, qint64 maxSize)
{
    m_readStarted = true;
    const qint64 available = std::min<qint64>(maxSize, m_data.size() - pos());
    if (available <= 0)
        return 0;
    std::memcpy(data, m_data.constData() + pos(), size_t(available));
    return available;
}

qint64 SendOnceBody::writeData(const char *, qint64)
{
    return -1;
}
