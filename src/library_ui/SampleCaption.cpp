#include "SampleCaption.h"

#include "ShellDateFormat.h"

SampleCaption::SampleCaption(QObject *parent)
    : SampleImageFollower(parent)
{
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

void SampleCaption::show(const Sample &sample)
{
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
