#include "VorlaPrinciplesModel.h"

#include "ProfileValueLists.h"

#include <algorithm>

namespace {

QList<VorlaProfilePoint> pointsWhere(const QList<VorlaProfilePoint> &points, bool avoid)
{
    QList<VorlaProfilePoint> picked;
    std::copy_if(points.begin(), points.end(), std::back_inserter(picked),
                 [avoid](const VorlaProfilePoint &point) { return point.avoid == avoid; });
    return picked;
}

QVariantList rows(const QList<VorlaProfilePoint> &points)
{
    QVariantList list;
    for (const VorlaProfilePoint &point : points) {
        list.append(QVariantMap{
            {QStringLiteral("text"), point.text},
            {QStringLiteral("fromFeedback"), point.fromFeedback},
            {QStringLiteral("evidence"),
             profileVariantList(point.evidence.first(std::min<qsizetype>(point.evidence.size(),
                                                                         VorlaPrinciplesModel::tilesPerRow)))},
        });
    }
    return list;
}

} // namespace

VorlaPrinciplesModel::VorlaPrinciplesModel(QObject *parent)
    : QObject(parent)
{
}

void VorlaPrinciplesModel::setPoints(const QVariant &points)
{
    setPoints(profileValueList<VorlaProfilePoint>(points));
}

void VorlaPrinciplesModel::setPoints(const QList<VorlaProfilePoint> &points)
{
    if (points == m_points)
        return;
    m_points = points;
    Q_EMIT pointsChanged();
}

QList<VorlaProfilePoint> VorlaPrinciplesModel::lean() const
{
    return pointsWhere(m_points, false);
}

QList<VorlaProfilePoint> VorlaPrinciplesModel::steer() const
{
    return pointsWhere(m_points, true);
}

QVariantList VorlaPrinciplesModel::leanRows() const
{
    return rows(lean());
}

QVariantList VorlaPrinciplesModel::steerRows() const
{
    return rows(steer());
}

QString VorlaPrinciplesModel::leanTitle() const
{
    // Only a lean group shown beside a steer group carries a title.
    return steer().isEmpty() || lean().isEmpty() ? QString() : tr("Lean into");
}

QString VorlaPrinciplesModel::steerTitle() const
{
    return tr("Steer away from");
}

bool VorlaPrinciplesModel::hasEvidence() const
{
    return std::any_of(m_points.begin(), m_points.end(),
                       [](const VorlaProfilePoint &point) { return !point.evidence.isEmpty(); });
}

QString VorlaPrinciplesModel::description() const
{
    return hasEvidence() ? tr("What your AI tools read, with the designs each point comes from.")
                         : tr("What your AI tools read from your latest profile.");
}
