#pragma once

#include "ProfilePageStore.h"
#include "VorlaEvidence.h"
#include "VorlaProfilePoint.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// What the profile page hands its sections, worked out from the page's store: the headline
// and points (the stored structured profile, else the profile text parsed), the designs the
// hero shows and its caption, the update banner's "in 5m", the layout for the measured width,
// and the first-profile guide's inputs.
class VorlaProfileViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfilePageStore *store READ store WRITE setStore NOTIFY storeChanged)

    Q_PROPERTY(bool wideLayout READ wideLayout NOTIFY layoutChanged)

    // The profile form.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QVariant points READ pointsValue NOTIFY changed)     // QList<VorlaProfilePoint>
    Q_PROPERTY(QString fullText READ fullText NOTIFY changed)
    Q_PROPERTY(QStringList traits READ traits NOTIFY changed)
    Q_PROPERTY(QVariant heroEvidence READ heroEvidenceValue NOTIFY changed) // QList<VorlaEvidence>
    Q_PROPERTY(QString evidenceLabel READ evidenceLabel NOTIFY changed)
    Q_PROPERTY(QString change READ change NOTIFY changed)
    Q_PROPERTY(QString nextIn READ nextIn NOTIFY changed)
    Q_PROPERTY(QVariant spectrum READ spectrum NOTIFY signalsChanged)
    Q_PROPERTY(int learnedFrom READ learnedFrom NOTIFY changed)
    Q_PROPERTY(int totalSwipes READ totalSwipes NOTIFY changed)
    // Each of these only when it is replaced: the sections rebuild their rows from them.
    Q_PROPERTY(QVariant insights READ insights NOTIFY insightsChanged)
    Q_PROPERTY(QVariant history READ history NOTIFY historyChanged)

    // The first-profile guide.
    Q_PROPERTY(QVariantList guideThumbnails READ guideThumbnailsValue NOTIFY changed)
    Q_PROPERTY(bool swipesDone READ swipesDone NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool hasConnection READ hasConnection NOTIFY changed)
    Q_PROPERTY(QString guideNote READ guideNote NOTIFY changed)

public:
    static constexpr qreal wideBreakpoint = 980;
    static constexpr int heroEvidenceLimit = 6;
    static constexpr int heroCitedMinimum = 3;
    static constexpr int swipesWanted = 20;
    static constexpr int sidesWanted = 3;

    explicit VorlaProfileViewModel(QObject *parent = nullptr);

    ProfilePageStore *store() const { return m_store; }
    void setStore(ProfilePageStore *store);

    bool wideLayout() const;
    QString headline() const { return m_headline; }
    const QList<VorlaProfilePoint> &points() const { return m_points; }
    QVariant pointsValue() const { return QVariant::fromValue(m_points); }
    QString fullText() const { return m_fullText; }
    QStringList traits() const;
    const QList<VorlaEvidence> &heroEvidence() const { return m_heroEvidence; }
    QVariant heroEvidenceValue() const { return QVariant::fromValue(m_heroEvidence); }
    QString evidenceLabel() const { return m_evidenceLabel; }
    QString change() const;
    QString nextIn() const;
    QVariant spectrum() const;
    int learnedFrom() const;
    int totalSwipes() const;
    QVariant insights() const;
    QVariant history() const;

    QList<QUrl> guideThumbnails() const;
    QVariantList guideThumbnailsValue() const;
    bool swipesDone() const;
    bool ready() const;
    bool hasConnection() const;
    QString guideNote() const;

    static bool isWide(qreal contentWidth) { return contentWidth >= wideBreakpoint; }
    // The designs the principles (points that are not to be avoided) cite, in order, each once.
    static QList<VorlaEvidence> citedDesigns(const QList<VorlaProfilePoint> &points);
    // Fewer than three cited designs: the insights' own; else the first six cited.
    static QList<VorlaEvidence> heroEvidence(const QList<VorlaEvidence> &cited, const QList<VorlaEvidence> &insights);
    static QString evidenceLabel(bool structuredPoints);
    // "in 5m" while the pause after an update runs; empty otherwise.
    static QString nextIn(bool pausing, int minutes);
    static bool swipesDone(const VorlaProfileSignals &profile);
    // The still image of each own design with an image path (a video's poster for a "motion/"
    // path), then the screenshot URL of each save that has one.
    static QList<QUrl> guideThumbnails(const QList<Sample> &samples, const QList<SavedSample> &saves,
                                       const QUrl &webHost, const QUrl &projectURL);

    // The pages the profile page asks the main window for, through the store's notification
    // center: "openLibraryUpload", "openRateView", "openAITools".
    Q_INVOKABLE void openLibraryUpload() const;
    Q_INVOKABLE void openRateView() const;
    Q_INVOKABLE void openAITools() const;

Q_SIGNALS:
    void storeChanged();
    void layoutChanged();
    void changed();
    void signalsChanged();
    void insightsChanged();
    void historyChanged();

private:
    void recompute();
    void post(const QString &name) const;

    QPointer<ProfilePageStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QString m_headline;
    QList<VorlaProfilePoint> m_points;
    QString m_fullText;
    QList<VorlaEvidence> m_heroEvidence;
    QString m_evidenceLabel;
};
