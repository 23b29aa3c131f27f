#pragma once

#include "VorlaProfilePoint.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// The principles section's split of the profile's statements: the ones to lean into and the
// ones to steer away from (each group in profile order), the group titles, the header line, and
// up to three designs per statement.
class VorlaPrinciplesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The statements: a list of VorlaProfilePoint.
    Q_PROPERTY(QVariant points READ points WRITE setPoints NOTIFY pointsChanged)
    // Rows {text, fromFeedback, evidence (up to three VorlaEvidence)} of each group.
    Q_PROPERTY(QVariantList leanRows READ leanRows NOTIFY pointsChanged)
    Q_PROPERTY(QVariantList steerRows READ steerRows NOTIFY pointsChanged)
    // "Lean into" when both groups show; the lean group is untitled on its own.
    Q_PROPERTY(QString leanTitle READ leanTitle NOTIFY pointsChanged)
    Q_PROPERTY(QString steerTitle READ steerTitle CONSTANT)
    Q_PROPERTY(bool hasEvidence READ hasEvidence NOTIFY pointsChanged)
    Q_PROPERTY(QString description READ description NOTIFY pointsChanged)

public:
    static constexpr int tilesPerRow = 3;

    explicit VorlaPrinciplesModel(QObject *parent = nullptr);

    QVariant points() const { return QVariant::fromValue(m_points); }
    void setPoints(const QVariant &points);
    void setPoints(const QList<VorlaProfilePoint> &points);

    QList<VorlaProfilePoint> lean() const;
    QList<VorlaProfilePoint> steer() const;
    QVariantList leanRows() const;
    QVariantList steerRows() const;
    QString leanTitle() const;
    QString steerTitle() const;
    bool hasEvidence() const;
    QString description() const;

Q_SIGNALS:
    void pointsChanged();

private:
    QList<VorlaProfilePoint> m_points;
};
