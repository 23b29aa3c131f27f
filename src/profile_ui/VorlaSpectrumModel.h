#pragma once

#include "VorlaSpectrum.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// The spectrum section's wording and bar geometry: where the swipes place the user on the
// axes with a clear lean, one sentence for the balanced axes and a prompt to swipe more for
// the weak ones.
class VorlaSpectrumModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A VorlaSpectrum.
    Q_PROPERTY(QVariant spectrum READ spectrum WRITE setSpectrum NOTIFY changed)
    Q_PROPERTY(int learnedFrom READ learnedFrom WRITE setLearnedFrom NOTIFY changed)
    Q_PROPERTY(int totalSwipes READ totalSwipes WRITE setTotalSwipes NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // Rows {key, title, verdict, confidence (the word), value, strength, leftPole, rightPole}.
    Q_PROPERTY(QVariantList clearRows READ clearRows NOTIFY changed)
    Q_PROPERTY(bool hasBalanced READ hasBalanced NOTIFY changed)
    Q_PROPERTY(QString balancedLead READ balancedLead CONSTANT)
    Q_PROPERTY(QString balancedTail READ balancedTail NOTIFY changed)
    Q_PROPERTY(bool hasWeak READ hasWeak NOTIFY changed)
    Q_PROPERTY(QString weakLead READ weakLead NOTIFY changed)
    Q_PROPERTY(QString weakTail READ weakTail NOTIFY changed)

public:
    static constexpr double highConfidence = 0.8;

    explicit VorlaSpectrumModel(QObject *parent = nullptr);

    QVariant spectrum() const { return QVariant::fromValue(m_spectrum); }
    void setSpectrum(const QVariant &spectrum);
    void setSpectrum(const VorlaSpectrum &spectrum);
    int learnedFrom() const { return m_learnedFrom; }
    void setLearnedFrom(int count);
    int totalSwipes() const { return m_totalSwipes; }
    void setTotalSwipes(int count);

    bool isShown() const;
    QString description() const;
    QVariantList clearRows() const;
    bool hasBalanced() const { return !m_spectrum.balanced.isEmpty(); }
    QString balancedLead() const;
    // " on " and the balanced axes' poles in lower case ("minimal vs. maximal, …"), then ".".
    QString balancedTail() const;
    bool hasWeak() const { return !m_spectrum.weak.isEmpty(); }
    // "Swipe 3 more designs" ("design" for one).
    QString weakLead() const;
    // " to sharpen " and the weak axes' titles in lower case, then ".".
    QString weakTail() const;

    // "High confidence" from 0.8 on, else (a value that is no number too) "Medium confidence".
    static QString confidenceWord(double confidence);
    // The lean of a bar `barWidth` wide: `strength` × half the bar, starting at the centre and
    // growing towards the side of `value` (right for 0 and more).
    Q_INVOKABLE static qreal leanWidth(qreal strength, qreal barWidth);
    Q_INVOKABLE static qreal leanX(qreal value, qreal strength, qreal barWidth);

    // Asks the main window for the rating page ("openRateView").
    Q_INVOKABLE static void openRateView();

Q_SIGNALS:
    void changed();

private:
    VorlaSpectrum m_spectrum;
    int m_learnedFrom = 0;
    int m_totalSwipes = 0;
};
