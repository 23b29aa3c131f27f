#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>

// The first-session journey as the rate screen sees it while it runs as the introduction: the
// number of reactions counted so far, and counting one up or down. The onboarding's journey
// object implements it; the rate screen reaches it through qobject_cast.
class RatingJourney
{
public:
    virtual ~RatingJourney() = default;

    // The journey's reaction count; none while the journey has no progress.
    virtual std::optional<qint64> introductionRatingCount() const = 0;
    // One reaction more (at most five) or one fewer (never below 0) while the journey is at
    // its rating stage; nothing otherwise.
    virtual void recordRating() = 0;
    virtual void undoRating() = 0;
    // Calls `changed` after every change of the progress while `context` lives.
    virtual QMetaObject::Connection observeProgress(const QObject *context, std::function<void()> changed) = 0;
};

#define RatingJourney_iid "org.vorla.RatingJourney"
Q_DECLARE_INTERFACE(RatingJourney, RatingJourney_iid)
