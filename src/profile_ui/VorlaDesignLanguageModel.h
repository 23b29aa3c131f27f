#pragma once

#include "VorlaInsights.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

#include <QCoroTask>

#include <utility>

class Clock;

// What the design language section shows of an insights value (palette, type, layout and
// density, structure rows), which of its blocks show, and the swatch copy with its short
// "Copied" caption.
class VorlaDesignLanguageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A VorlaInsights.
    Q_PROPERTY(QVariant insights READ insights WRITE setInsights NOTIFY insightsChanged)
    // The hex whose swatch reads "Copied"; empty when none.
    Q_PROPERTY(QString copiedHex READ copiedHex NOTIFY copiedHexChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY insightsChanged)
    Q_PROPERTY(bool showsPalette READ showsPalette NOTIFY insightsChanged)
    Q_PROPERTY(bool showsType READ showsType NOTIFY insightsChanged)
    Q_PROPERTY(bool showsLayout READ showsLayout NOTIFY insightsChanged)
    Q_PROPERTY(QString description READ description NOTIFY insightsChanged)
    Q_PROPERTY(QString toneLine READ toneLine NOTIFY insightsChanged)
    // Swatches {hex, color, tooltip}, in list order.
    Q_PROPERTY(QVariantList neutrals READ neutrals NOTIFY insightsChanged)
    Q_PROPERTY(QVariantList accents READ accents NOTIFY insightsChanged)
    // Families {label, percent}.
    Q_PROPERTY(QVariantList families READ families NOTIFY insightsChanged)
    // The dominant weight in lower case; empty when there is none.
    Q_PROPERTY(QString weightWord READ weightWord NOTIFY insightsChanged)
    Q_PROPERTY(bool hasDensity READ hasDensity NOTIFY insightsChanged)
    // The density classes' shares, in order (the density bar's input).
    Q_PROPERTY(QList<qreal> densityShares READ densityShares NOTIFY insightsChanged)
    Q_PROPERTY(QString densityLegend READ densityLegend NOTIFY insightsChanged)
    // Rows {label, value}.
    Q_PROPERTY(QVariantList structureRows READ structureRowList NOTIFY insightsChanged)

public:
    static constexpr int minimumAnalyzed = 3;
    static constexpr double segmentGap = 2;

    struct Segment
    {
        qreal x = 0;
        qreal width = 0;
        qreal opacity = 1;

        friend bool operator==(const Segment &, const Segment &) = default;
    };

    explicit VorlaDesignLanguageModel(QObject *parent = nullptr);

    // Times the "Copied" caption (the system clock unless set; null restores it).
    void setClock(Clock *clock);

    // A share 0…1 as a whole percentage, halves rounded away from zero: 0.425 → "43%".
    static QString percentLabel(double share);
    // ("Corners", …), ("Depth", …), ("Structure", …), each when its source is there.
    static QList<std::pair<QString, QString>> structureRows(const VorlaInsights &insights);
    // The density bar's segments in a bar `width` wide, 2 apart, one per share: share × width
    // less the gap (never below 0), in ink at 1, 0.45 and then 0.2.
    static QList<Segment> densitySegments(const QList<qreal> &shares, qreal width);

    QVariant insights() const { return QVariant::fromValue(m_insights); }
    void setInsights(const QVariant &insights);
    void setInsights(const VorlaInsights &insights);
    QString copiedHex() const { return m_copiedHex; }

    bool isShown() const;
    bool showsPalette() const;
    bool showsType() const;
    bool showsLayout() const;
    QString description() const;
    QString toneLine() const;
    QVariantList neutrals() const;
    QVariantList accents() const;
    QVariantList families() const;
    QString weightWord() const;
    bool hasDensity() const { return !m_insights.density.isEmpty(); }
    QList<qreal> densityShares() const;
    QString densityLegend() const;
    QVariantList structureRowList() const;

    // Puts `hex` on the clipboard as it is and lets its swatch read "Copied" for 1.4 s.
    Q_INVOKABLE void copyHex(const QString &hex);

Q_SIGNALS:
    void insightsChanged();
    void copiedHexChanged();

private:
    void setCopiedHex(const QString &hex);
    QCoro::Task<> clearCopiedLater(QString hex);

    Clock *m_clock = nullptr;
    VorlaInsights m_insights;
    QString m_copiedHex;
};
