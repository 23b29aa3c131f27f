#include "SampleRowFields.h"

#include "CloudSampleImageLoader.h"
#include "Color.h"

SampleRowFields::SampleRowFields(QObject *parent)
    : QObject(parent)
{
}

CloudSampleImageLoader *SampleRowFields::image() const
{
    return m_image;
}

void SampleRowFields::setImage(CloudSampleImageLoader *image)
{
    if (m_image == image)
        return;
    disconnect(m_connection);
    m_image = image;
    if (image)
        m_connection = connect(image, &CloudSampleImageLoader::sampleChanged, this, &SampleRowFields::update);
    Q_EMIT imageChanged();
    update();
}

QColor SampleRowFields::paletteColor(int index) const
{
    return index >= 0 && index < m_palette.size() ? m_palette.at(index) : QColor(Qt::transparent);
}

void SampleRowFields::update()
{
    const Sample sample = m_image ? m_image->sample() : Sample{};
    QList<QColor> palette;
    for (const QString &hex : sample.colorsHex().mid(0, maxPaletteDots))
        palette.append(Color::fromHex(hex));
    const QString note = sample.note.value_or(QString());
    if (m_name == sample.name && m_note == note && m_categoryName == sample.categoryName
        && m_isFavorite == sample.isFavorite && m_createdAt == sample.createdAt && m_palette == palette)
        return;
    m_name = sample.name;
    m_note = note;
    m_categoryName = sample.categoryName;
    m_isFavorite = sample.isFavorite;
    m_createdAt = sample.createdAt;
    m_palette = palette;
    Q_EMIT fieldsChanged();
}
