#include "VorlaDesignLanguageModel.h"

#include "Clock.h"
#include "Color.h"
#include "Pasteboard.h"

#include <QPointer>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr auto copiedFor = 1400ms;
const QString separator = QStringLiteral(" · ");

QVariantList swatchRows(const QList<VorlaInsights::Swatch> &swatches)
{
    QVariantList rows;
    for (const VorlaInsights::Swatch &swatch : swatches) {
        rows.append(QVariantMap{
            {QStringLiteral("hex"), swatch.hex},
            {QStringLiteral("color"), Color::fromHex(swatch.hex)},
            {QStringLiteral("tooltip"),
             VorlaDesignLanguageModel::tr("Copy %1 · in %2 of references")
                 .arg(swatch.hex, VorlaDesignLanguageModel::percentLabel(swatch.share))},
        });
    }
    return rows;
}

QString capitalized(const QString &label)
{
    return label.left(1).toUpper() + label.mid(1);
}

} // namespace

VorlaDesignLanguageModel::VorlaDesignLanguageModel(QObject *parent)
    : QObject(parent)
    , m_clock(Clock::system())
{
}

void VorlaDesignLanguageModel::setClock(Clock *clock)
{
    m_clock = clock ? clock : Clock::system();
}

QString VorlaDesignLanguageModel::percentLabel(double share)
{
    return QString::number(std::lround(share * 100)) + u'%';
}

QList<std::pair<QString, QString>> VorlaDesignLanguageModel::structureRows(const VorlaInsights &insights)
{
    QList<std::pair<QString, QString>> rows;
    if (insights.radius) {
        const double radius = *insights.radius;
        rows.append({tr("Corners"),
                     radius == 0 ? tr("Square") : tr("%1px typical").arg(std::lround(radius))});
    }
    if (insights.flatShare) {
        const double flat = *insights.flatShare;
        rows.append({tr("Depth"), flat >= 0.5 ? tr("%1 flat").arg(percentLabel(flat))
                                              : tr("%1 use shadows").arg(percentLabel(1 - flat))});
    }
    if (!insights.layouts.isEmpty())
        rows.append({tr("Structure"), insights.layouts.join(QStringLiteral(", "))});
    return rows;
}

QList<VorlaDesignLanguageModel::Segment> VorlaDesignLanguageModel::densitySegments(const QList<qreal> &shares,
                                                                                  qreal width)
{
    QList<Segment> segments;
    qreal x = 0;
    for (int i = 0; i < shares.size(); ++i) {
        const qreal segmentWidth = std::max<qreal>(0, width * shares.at(i) - segmentGap);
        segments.append({x, segmentWidth, i == 0 ? 1.0 : i == 1 ? 0.45 : 0.2});
        x += segmentWidth + segmentGap;
    }
    return segments;
}

void VorlaDesignLanguageModel::setInsights(const QVariant &insights)
{
    setInsights(insights.value<VorlaInsights>());
}

void VorlaDesignLanguageModel::setInsights(const VorlaInsights &insights)
{
    if (insights == m_insights)
        return;
    m_insights = insights;
    Q_EMIT insightsChanged();
}

bool VorlaDesignLanguageModel::showsPalette() const
{
    return !m_insights.neutrals.isEmpty() || !m_insights.accents.isEmpty();
}

bool VorlaDesignLanguageModel::showsType() const
{
    return !m_insights.families.isEmpty() || m_insights.weight.has_value();
}

bool VorlaDesignLanguageModel::showsLayout() const
{
    return !m_insights.density.isEmpty() || !structureRows(m_insights).isEmpty();
}

bool VorlaDesignLanguageModel::isShown() const
{
    return m_insights.analyzed >= minimumAnalyzed && (showsPalette() || showsType() || showsLayout());
}

QString VorlaDesignLanguageModel::description() const
{
    return tr("Measured across %1 analyzed references.").arg(m_insights.analyzed);
}

QString VorlaDesignLanguageModel::toneLine() const
{
    return m_insights.tone.join(separator);
}

QVariantList VorlaDesignLanguageModel::neutrals() const
{
    return swatchRows(m_insights.neutrals);
}

QVariantList VorlaDesignLanguageModel::accents() const
{
    return swatchRows(m_insights.accents);
}

QVariantList VorlaDesignLanguageModel::families() const
{
    QVariantList rows;
    for (const VorlaInsights::Share &family : m_insights.families)
        rows.append(QVariantMap{{QStringLiteral("label"), family.label},
                                {QStringLiteral("percent"), percentLabel(family.share)}});
    return rows;
}

QString VorlaDesignLanguageModel::weightWord() const
{
    return m_insights.weight.value_or(QString()).toLower();
}

QList<qreal> VorlaDesignLanguageModel::densityShares() const
{
    QList<qreal> shares;
    for (const VorlaInsights::Share &entry : m_insights.density)
        shares.append(entry.share);
    return shares;
}

QString VorlaDesignLanguageModel::densityLegend() const
{
    QStringList entries;
    for (const VorlaInsights::Share &entry : m_insights.density)
        entries.append(capitalized(entry.label) + u' ' + percentLabel(entry.share));
    return entries.join(separator);
}

QVariantList VorlaDesignLanguageModel::structureRowList() const
{
    QVariantList rows;
    for (const auto &[label, value] : structureRows(m_insights))
        rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    return rows;
}

void VorlaDesignLanguageModel::copyHex(const QString &hex)
{
    Pasteboard::shared()->copyText(hex);
    setCopiedHex(hex);
    clearCopiedLater(hex);
}

void VorlaDesignLanguageModel::setCopiedHex(const QString &hex)
{
    if (hex == m_copiedHex)
        return;
    m_copiedHex = hex;
    Q_EMIT copiedHexChanged();
}

QCoro::Task<> VorlaDesignLanguageModel::clearCopiedLater(QString hex)
{
    const QPointer<VorlaDesignLanguageModel> self(this);
    QCoro::Task<bool> waiting = m_clock->sleep(copiedFor, {}, ClockKind::BootTime);
    co_await std::move(waiting);
    if (self && self->m_copiedHex == hex)
        self->setCopiedHex(QString());
}
