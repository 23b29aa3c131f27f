#include "VorlaSpectrumModel.h"

#include "LibraryNotifications.h"
#include "NotificationCenter.h"

#include <QStringList>

VorlaSpectrumModel::VorlaSpectrumModel(QObject *parent)
    : QObject(parent)
{
}

void VorlaSpectrumModel::setSpectrum(const QVariant &spectrum)
{
    setSpectrum(spectrum.value<VorlaSpectrum>());
}

void VorlaSpectrumModel::setSpectrum(const VorlaSpectrum &spectrum)
{
    // Axes compare by key, value and confidence only: compare what is shown too.
    m_spectrum = spectrum;
    Q_EMIT changed();
}

void VorlaSpectrumModel::setLearnedFrom(int count)
{
    if (count == m_learnedFrom)
        return;
    m_learnedFrom = count;
    Q_EMIT changed();
}

void VorlaSpectrumModel::setTotalSwipes(int count)
{
    if (count == m_totalSwipes)
        return;
    m_totalSwipes = count;
    Q_EMIT changed();
}

bool VorlaSpectrumModel::isShown() const
{
    return !m_spectrum.clear.isEmpty() || !m_spectrum.balanced.isEmpty() || !m_spectrum.weak.isEmpty();
}

QString VorlaSpectrumModel::description() const
{
    if (m_learnedFrom == m_totalSwipes)
        return QStringLiteral("Learned from your %1 swipes.").arg(m_learnedFrom);
    return QStringLiteral("Learned from %1 of your %2 swipes, the ones on analyzed designs.")
        .arg(m_learnedFrom)
        .arg(m_totalSwipes);
}

QVariantList VorlaSpectrumModel::clearRows() const
{
    QVariantList rows;
    for (const VorlaSpectrum::Axis &axis : m_spectrum.clear) {
        rows.append(QVariantMap{
            {QStringLiteral("key"), axis.key},
            {QStringLiteral("title"), axis.title},
            {QStringLiteral("verdict"), axis.verdict},
            {QStringLiteral("confidence"), confidenceWord(axis.confidence)},
            {QStringLiteral("value"), axis.value},
            {QStringLiteral("strength"), axis.strength},
            {QStringLiteral("leftPole"), axis.poles.first},
            {QStringLiteral("rightPole"), axis.poles.second},
        });
    }
    return rows;
}

QString VorlaSpectrumModel::balancedLead() const
{
    return tr("No clear lean yet");
}

QString VorlaSpectrumModel::balancedTail() const
{
    QStringList pairs;
    for (const VorlaSpectrum::Axis &axis : m_spectrum.balanced)
        pairs.append(axis.poles.first.toLower() + QStringLiteral(" vs. ") + axis.poles.second.toLower());
    return tr(" on ") + pairs.join(QStringLiteral(", ")) + u'.';
}

QString VorlaSpectrumModel::weakLead() const
{
    const int needed = m_spectrum.swipesNeeded;
    return tr("Swipe %1 more design%2").arg(needed).arg(needed == 1 ? QString() : QStringLiteral("s"));
}

QString VorlaSpectrumModel::weakTail() const
{
    QStringList titles;
    for (const VorlaSpectrum::Axis &axis : m_spectrum.weak)
        titles.append(axis.title.toLower());
    return tr(" to sharpen ") + titles.join(QStringLiteral(", ")) + u'.';
}

QString VorlaSpectrumModel::confidenceWord(double confidence)
{
    return confidence >= highConfidence ? tr("High confidence") : tr("Medium confidence");
}

qreal VorlaSpectrumModel::leanWidth(qreal strength, qreal barWidth)
{
    return strength * barWidth / 2;
}

qreal VorlaSpectrumModel::leanX(qreal value, qreal strength, qreal barWidth)
{
    const qreal half = barWidth / 2;
    return value >= 0 ? half : half - leanWidth(strength, barWidth);
}

void VorlaSpectrumModel::openRateView()
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openRateView);
}
