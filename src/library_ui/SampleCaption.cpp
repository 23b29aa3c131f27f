#include "SampleCaption.h"

#include "CloudSampleImageLoader.h"
#include "ShellDateFormat.h"

SampleCaption::SampleCaption(QObject *parent)
    : QObject(parent)
{
}

CloudSampleImageLoader *SampleCaption::image() const
{
    return m_image;
}

void SampleCaption::setImage(CloudSampleImageLoader *image)
{
    if (m_image == image)
        return;
    disconnect(m_connection);
    m_image = image;
    if (image)
        m_connection = connect(image, &CloudSampleImageLoader::sampleChanged, this, &SampleCaption::update);
    Q_EMIT imageChanged();
    update();
}

DesignTileFace *SampleCaption::face() const
{
    return m_face;
}

void SampleCaption::setFace(DesignTileFace *face)
{
    if (m_face == face)
        return;
    m_face = face;
    Q_EMIT faceChanged();
    if (face) {
        face->setTitle(m_title);
        face->setSubtitle(m_subtitle);
    }
}

void SampleCaption::update()
{
    const Sample sample = m_image ? m_image->sample() : Sample{};
    const QString age = ShellDateFormat::abbreviated(sample.createdAt);
    const QString &category = sample.categoryName;
    const QString subtitle = category.isEmpty() ? age
                             : age.isEmpty()    ? category
                                                : category + QStringLiteral(" · ") + age;
    if (m_title != sample.name) {
        m_title = sample.name;
        if (m_face)
            m_face->setTitle(m_title);
        Q_EMIT titleChanged();
    }
    if (m_subtitle != subtitle) {
        m_subtitle = subtitle;
        if (m_face)
            m_face->setSubtitle(m_subtitle);
        Q_EMIT subtitleChanged();
    }
    if (m_isFavorite != sample.isFavorite) {
        m_isFavorite = sample.isFavorite;
        Q_EMIT isFavoriteChanged();
    }
}
