#include "SampleCaption.h"

#include "CloudSampleImageLoader.h"
#include "ShellDateFormat.h"

#include <QQmlProperty>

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

void SampleCaption::setTile(QObject *tile)
{
    if (m_tile == tile)
        return;
    m_tile = tile;
    Q_EMIT tileChanged();
    write("title", m_title);
    write("subtitle", m_subtitle);
    write("isFavorite", m_isFavorite);
}

void SampleCaption::write(const char *name, const QVariant &value) const
{
    if (m_tile)
        QQmlProperty::write(m_tile, QString::fromLatin1(name), value);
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
        write("title", m_title);
        Q_EMIT titleChanged();
    }
    if (m_subtitle != subtitle) {
        m_subtitle = subtitle;
        write("subtitle", m_subtitle);
        Q_EMIT subtitleChanged();
    }
    if (m_isFavorite != sample.isFavorite) {
        m_isFavorite = sample.isFavorite;
        write("isFavorite", m_isFavorite);
        Q_EMIT isFavoriteChanged();
    }
}
