#include "SampleRowFields.h"

#include "Color.h"

#include <QCache>

namespace {

// The dots of a design's tokens, decoded once for each text of tokens the rows were handed
// lately: a list scrolled back over rows it showed hands them the same designs again, and the
// tokens (which may carry a long analysis) are a whole JSON document to decode for four colours.
QList<QColor> rowFieldsPalette(const QByteArray &tokensData)
{
    static QCache<QByteArray, QList<QColor>> palettes(256);
    if (const QList<QColor> *known = palettes.object(tokensData))
        return *known;
    Sample tokensOnly;
    tokensOnly.tokensData = tokensData;
    auto *palette = new QList<QColor>;
    for (const QString &hex : tokensOnly.colorsHex().mid(0, SampleRowFields::maxPaletteDots))
        palette->append(Color::fromHex(hex));
    const QList<QColor> colors = *palette;
    palettes.insert(tokensData, palette);
    return colors;
}

} // namespace

SampleRowFields::SampleRowFields(QObject *parent)
    : SampleImageFollower(parent)
{
    connect(&m_dates, &ShellDateFormat::nowChanged, this, &SampleRowFields::updateAge);
    m_dates.now(); // the time ticks on from here
}

void SampleRowFields::show(const Sample &sample)
{
    const QList<QColor> palette = rowFieldsPalette(sample.tokensData);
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
    updateAge();
}

void SampleRowFields::updateAge()
{
    const QString age = ShellDateFormat::abbreviated(m_createdAt);
    if (age == m_age)
        return;
    m_age = age;
    Q_EMIT ageChanged();
}
