#pragma once

#include "FirstSessionProgress.h"
#include "RatingJourney.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class UserDefaults;

// The first-session guide of a newcomer (rate five designs, then upload one), remembered per
// account in the user defaults under "firstSession.v1.<upper-case user id>". The application
// owns one instance; it never talks to the backend. The rate screen counts its introduction
// reactions through RatingJourney.
class FirstSessionJourney : public QObject, public RatingJourney
{
    Q_OBJECT
    Q_INTERFACES(RatingJourney)
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the first-session journey")
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY progressChanged)
    // The progress's reaction count; 0 without progress.
    Q_PROPERTY(int ratingCount READ ratingCount NOTIFY progressChanged)
    Q_PROPERTY(QString userID READ userIDText NOTIFY userIDChanged)

public:
    static constexpr auto keyPrefix = "firstSession.v1.";
    // The reactions of the rating introduction.
    static constexpr qint64 introductionLength = 5;

    explicit FirstSessionJourney(UserDefaults *defaults, QObject *parent = nullptr);

    const std::optional<FirstSessionProgress> &progress() const { return m_progress; }
    bool hasProgress() const { return m_progress.has_value(); }
    // Notifies only of a real change.
    void setProgress(const std::optional<FirstSessionProgress> &progress);
    int ratingCount() const { return m_progress ? int(m_progress->ratingCount) : 0; }

    // Changes the present progress in place, one notification for the whole change; nothing
    // without a progress. Nothing is stored.
    void modifyProgress(const std::function<void(FirstSessionProgress &)> &change);

    // While the stage is swiping: one reaction more (at most 5) or one fewer (never below
    // 0). Either way the progress is stored.
    void recordRating() override;
    void undoRating() override;
    std::optional<qint64> introductionRatingCount() const override;
    QMetaObject::Connection observeProgress(const QObject *context, std::function<void()> changed) override;

    const std::optional<QUuid> &userID() const { return m_userID; }
    QString userIDText() const;

    static QString storageKey(const QUuid &userID);

    // Binds the journey to an account (or none) and loads that account's progress; the same
    // account changes nothing.
    void setUser(const std::optional<QUuid> &userID);
    std::optional<FirstSessionProgress> loadProgress(const QUuid &userID) const;
    // Stores the progress of the bound account; nothing without an account or a progress.
    void save();

Q_SIGNALS:
    void progressChanged();
    void userIDChanged();

private:
    void changeSwipingCount(qint64 step);

    QPointer<UserDefaults> m_defaults;
    std::optional<FirstSessionProgress> m_progress;
    std::optional<QUuid> m_userID;
};
