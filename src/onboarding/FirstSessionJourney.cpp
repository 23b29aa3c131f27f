#include "FirstSessionJourney.h"

#include "UserDefaults.h"

#include <algorithm>

FirstSessionJourney::FirstSessionJourney(UserDefaults *defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

void FirstSessionJourney::setProgress(const std::optional<FirstSessionProgress> &progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

QString FirstSessionJourney::userIDText() const
{
    return m_userID ? m_userID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

QString FirstSessionJourney::storageKey(const QUuid &userID)
{
    return QLatin1String(keyPrefix) + userID.toString(QUuid::WithoutBraces).toUpper();
}

void FirstSessionJourney::setUser(const std::optional<QUuid> &userID)
{
    if (m_userID == userID)
        return;
    m_userID = userID;
    Q_EMIT userIDChanged();
    setProgress(userID ? loadProgress(*userID) : std::nullopt);
}

std::optional<FirstSessionProgress> FirstSessionJourney::loadProgress(const QUuid &userID) const
{
    if (!m_defaults)
        return std::nullopt;
    const std::optional<QJsonValue> stored = m_defaults->value(storageKey(userID));
    if (!stored || !stored->isString())
        return std::nullopt;
    return FirstSessionProgress::fromJson(stored->toString().toUtf8());
}

void FirstSessionJourney::save()
{
    if (!m_defaults || !m_userID || !m_progress)
        return;
    m_defaults->setString(storageKey(*m_userID), QString::fromUtf8(m_progress->toJson()));
}

void FirstSessionJourney::modifyProgress(const std::function<void(FirstSessionProgress &)> &change)
{
    if (!m_progress)
        return;
    FirstSessionProgress progress = *m_progress;
    change(progress);
    setProgress(progress);
}

void FirstSessionJourney::recordRating()
{
    changeSwipingCount(+1);
}

void FirstSessionJourney::undoRating()
{
    changeSwipingCount(-1);
}

void FirstSessionJourney::changeSwipingCount(qint64 step)
{
    modifyProgress([step](FirstSessionProgress &progress) {
        if (progress.stage == FirstSessionProgress::Stage::swiping)
            progress.ratingCount = step > 0 ? std::min<qint64>(progress.ratingCount + step, introductionLength)
                                            : std::max<qint64>(progress.ratingCount + step, 0);
    });
    save();
}

std::optional<qint64> FirstSessionJourney::introductionRatingCount() const
{
    return m_progress ? std::optional<qint64>(m_progress->ratingCount) : std::nullopt;
}

QMetaObject::Connection FirstSessionJourney::observeProgress(const QObject *context, std::function<void()> changed)
{
    return connect(this, &FirstSessionJourney::progressChanged, context, std::move(changed));
}
