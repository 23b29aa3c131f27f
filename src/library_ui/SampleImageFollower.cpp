#include "SampleImageFollower.h"

#include "CloudSampleImageLoader.h"

SampleImageFollower::SampleImageFollower(QObject *parent)
    : QObject(parent)
{
}

CloudSampleImageLoader *SampleImageFollower::image() const
{
    return m_image;
}

void SampleImageFollower::setImage(CloudSampleImageLoader *image)
{
    if (m_image == image)
        return;
    disconnect(m_connection);
    m_image = image;
    if (image)
        m_connection = connect(image, &CloudSampleImageLoader::sampleChanged, this, &SampleImageFollower::follow);
    Q_EMIT imageChanged();
    follow();
}

void SampleImageFollower::follow()
{
    show(m_image ? m_image->sample() : Sample{});
}
