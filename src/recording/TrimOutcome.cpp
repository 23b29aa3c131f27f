#include "TrimOutcome.h"

#include "Clock.h"
#include "TrimClipDetails.h"
#include "TrimCollectionChoice.h"
#include "UuidText.h"
#include "WebHostLink.h"

#include <QFileInfo>

TrimOutcome::TrimOutcome(Clock *clock, QUrl webHost, const TrimClipDetails *details,
                         const TrimCollectionChoice *collections, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_webHost(std::move(webHost))
    , m_details(details)
    , m_collections(collections)
{
    connect(details, &TrimClipDetails::isPublicChanged, this, &TrimOutcome::doneChanged);
    connect(collections, &TrimCollectionChoice::changed, this, &TrimOutcome::doneChanged);
}

TrimOutcome::~TrimOutcome()
{
    m_checkTask.cancel();
}

void TrimOutcome::setUsername(const QString &username)
{
    if (m_username == username)
        return;
    m_username = username;
    Q_EMIT doneChanged();
}

void TrimOutcome::setSavedPath(const QString &path)
{
    if (m_savedPath == path)
        return;
    m_savedPath = path;
    Q_EMIT savedChanged();
}

QString TrimOutcome::savedFileName() const
{
    return QFileInfo(m_savedPath).fileName();
}

void TrimOutcome::showResult(const MotionUploadResult &result)
{
    m_result = result;
    Q_EMIT doneChanged();
    m_checkTask.cancel();
    m_checkTask = TaskHandle::start([outcome = QPointer<TrimOutcome>(this), clock = m_clock](CancelToken token) {
        return revealCheckLater(outcome, clock, token);
    });
}

QCoro::Task<> TrimOutcome::revealCheckLater(QPointer<TrimOutcome> outcome, Clock *clock, CancelToken token)
{
    const std::chrono::milliseconds delay(checkDelayMs);
    const bool slept = co_await clock->sleep(delay, token);
    Q_UNUSED(slept) // a cancelled wait shows the check all the same
    if (outcome)
        outcome->setShowsCheck(true);
}

void TrimOutcome::setShowsCheck(bool shows)
{
    if (m_showsCheck == shows)
        return;
    m_showsCheck = shows;
    Q_EMIT showsCheckChanged();
}

QString TrimOutcome::doneTitle() const
{
    const QStringList names = m_collections->chosenNames();
    if (names.size() == 1)
        return QStringLiteral("Uploaded and saved to “") + names.first() + QStringLiteral("”");
    return QStringLiteral("Uploaded and saved");
}

QString TrimOutcome::doneText() const
{
    if (m_details->isPublic())
        return QStringLiteral("Vorla pulled out the colors, type and motion. Once it’s reviewed, it shows in "
                              "Discover and your link opens for anyone.");
    return QStringLiteral("Vorla pulled out the colors, type and motion. It’s private, so only you can see it.");
}

QUrl TrimOutcome::shareUrl() const
{
    if (!m_result || m_username.isEmpty())
        return {};
    const QByteArray path = "/" + QUrl::toPercentEncoding(m_username) + "/"
                            + UuidText::lower(m_result->id).toUtf8();
    return WebHostLink::page(m_webHost, path);
}
