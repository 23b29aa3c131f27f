#include "ReferenceBarController.h"

#include "LibraryNotifications.h"
#include "StandardFolder.h"

#include "Analytics.h"
#include "NetworkReplyPtr.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "UrlOpener.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QStandardPaths>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

QVariantMap referenceMenuEntry(ReferenceBarController::MenuAction action, const QString &name = {},
                               const QString &text = {})
{
    return {{QStringLiteral("action"), QVariant::fromValue(action)},
            {QStringLiteral("name"), name},
            {QStringLiteral("text"), text}};
}

} // namespace

ReferenceBarController::ReferenceBarController(QObject *parent)
    : QObject(parent)
{
}

ReferenceBarController::~ReferenceBarController() = default;

void ReferenceBarController::setStore(ReferenceStore *store)
{
    if (store == m_store)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    m_store = store;
    if (store) {
        for (auto signal : {&ReferenceStore::detailChanged, &ReferenceStore::authorChanged,
                            &ReferenceStore::isSavedChanged, &ReferenceStore::isSavingChanged})
            m_storeConnections.append(connect(store, signal, this, &ReferenceBarController::stateChanged));
        m_storeConnections.append(connect(store->layout(), &ReferencePageLayout::isPanelHiddenChanged, this,
                                          &ReferenceBarController::stateChanged));
    }
    Q_EMIT storeChanged();
    Q_EMIT stateChanged();
}

NotificationCenter *ReferenceBarController::notifications() const
{
    return m_notifications ? m_notifications.get() : NotificationCenter::defaultCenter();
}

void ReferenceBarController::setNotifications(NotificationCenter *center)
{
    if (center == m_notifications)
        return;
    m_notifications = center;
    Q_EMIT servicesChanged();
}

// MARK: What the bar shows

bool ReferenceBarController::isOwn() const
{
    return m_store && m_store->hasDetail() && m_store->isOwnedByCurrentUser();
}

ReferenceBarController::ShareMode ReferenceBarController::shareMode(bool hasLink, bool detailLoaded, bool isPublic)
{
    if (!hasLink)
        return ShareMode::None;
    return detailLoaded && !isPublic ? ShareMode::Private : ShareMode::Public;
}

ReferenceBarController::ShareMode ReferenceBarController::shareMode() const
{
    const bool loaded = m_store && m_store->hasDetail();
    return shareMode(hasShareLink(), loaded, loaded && m_store->detail()->isPublic);
}

QString ReferenceBarController::primaryTitle() const
{
    if (isOwn())
        return QStringLiteral("Edit");
    return m_store && m_store->isSaved() ? QStringLiteral("Saved") : QStringLiteral("Save");
}

QString ReferenceBarController::primaryIcon() const
{
    if (isOwn())
        return QStringLiteral("pencil");
    return m_store && m_store->isSaved() ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
}

bool ReferenceBarController::primaryEnabled() const
{
    return m_store && m_store->hasDetail() && !m_store->isSaving();
}

QVariantList ReferenceBarController::menuItems() const
{
    QVariantList items{referenceMenuEntry(MenuAction::Collection, QStringLiteral("collection"),
                                          QStringLiteral("Add to collection\u2026"))};
    if (isOwn())
        items.append(referenceMenuEntry(MenuAction::Judge, QStringLiteral("judge"), QStringLiteral("Judge this design")));
    else if (m_store && m_store->isSaved())
        items.append(referenceMenuEntry(MenuAction::Unsave, QStringLiteral("unsave"), QStringLiteral("Remove from saves")));
    if (hasShareLink()) {
        items.append(referenceMenuEntry(MenuAction::Divider));
        items.append(referenceMenuEntry(MenuAction::CopyLink, QStringLiteral("copyLink"), QStringLiteral("Copy link")));
    }
    return items;
}

QString ReferenceBarController::panelToggleHelp() const
{
    return m_store && m_store->layout()->isPanelHidden() ? QStringLiteral("Show discussion") : QStringLiteral("Hide discussion");
}

QString ReferenceBarController::downloadHelp() const
{
    return m_isDownloading ? QStringLiteral("Downloading\u2026") : QStringLiteral("Download clip");
}

QString ReferenceBarController::downloadName(const QString &name)
{
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('-'));
    return file + QStringLiteral(".mp4");
}

QString ReferenceBarController::downloadName() const
{
    return downloadName(title());
}

QUrl ReferenceBarController::suggestedFile() const
{
    const QString folder = StandardFolder::orHome(QStandardPaths::DownloadLocation);
    return QUrl::fromLocalFile(QDir(folder).filePath(downloadName()));
}

// MARK: Actions

bool ReferenceBarController::primaryAction()
{
    if (!primaryEnabled())
        return false;
    if (isOwn())
        return true;
    startToggleSave();
    return false;
}

void ReferenceBarController::startToggleSave()
{
    toggleSave();
}

QCoro::Task<> ReferenceBarController::toggleSave()
{
    QPointer<ReferenceStore> store = m_store;
    QPointer<SavedSamplesService> service = m_savedSamples;
    if (!store || store->isSaving())
        co_return;
    store->setIsSaving(true);
    const bool wasSaved = store->isSaved();
    store->setIsSaved(!wasSaved);
    const QUuid id = store->entry().id;
    bool succeeded = false;
    if (service && wasSaved) {
        QCoro::Task<SavedSamplesService::Result<void>> unsave = service->unsave(id);
        const SavedSamplesService::Result<void> result = co_await std::move(unsave);
        succeeded = result.has_value();
    } else if (service) {
        QCoro::Task<SavedSamplesService::Result<QSet<QUuid>>> save = service->save(id);
        const SavedSamplesService::Result<QSet<QUuid>> result = co_await std::move(save);
        succeeded = result.has_value();
        if (succeeded)
            Analytics::track(AnalyticsEvent::sampleSaved, {{QStringLiteral("source"), QStringLiteral("reference_detail")}});
    }
    if (succeeded && service)
        co_await service->refresh();
    if (store) {
        if (succeeded)
            store->countOwnSave(!wasSaved);
        else
            store->setIsSaved(wasSaved);
        store->setIsSaving(false);
    }
}

void ReferenceBarController::menuAction(MenuAction action)
{
    if (!m_store)
        return;
    if (action == MenuAction::Judge && isOwn())
        notifications()->post(LibraryNotifications::openDesignJudgment, QVariant::fromValue(m_store->entry().id));
    else if (action == MenuAction::Unsave)
        startToggleSave();
    else if (action == MenuAction::CopyLink)
        copyLink();
}

void ReferenceBarController::copyLink()
{
    if (hasShareLink())
        Pasteboard::shared()->copyText(shareURL().toString());
}

void ReferenceBarController::openOnWeb()
{
    if (hasShareLink())
        UrlOpener::shared()->open(shareURL());
}

void ReferenceBarController::togglePanel()
{
    if (m_store && !m_store->layout()->isExpanded())
        m_store->layout()->setIsPanelHidden(!m_store->layout()->isPanelHidden());
}

// MARK: Clip download

QNetworkAccessManager *ReferenceBarController::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void ReferenceBarController::setIsDownloading(bool downloading)
{
    if (downloading == m_isDownloading)
        return;
    m_isDownloading = downloading;
    Q_EMIT isDownloadingChanged();
}

void ReferenceBarController::downloadClip(const QUrl &file)
{
    if (!m_store || m_isDownloading || !file.isLocalFile())
        return;
    const QUrl clip = m_store->videoURL();
    if (clip.isEmpty())
        return;
    setIsDownloading(true);
    runDownload(this, network(), clip, file.toLocalFile());
}

QCoro::Task<> ReferenceBarController::runDownload(QPointer<ReferenceBarController> self,
                                                  QPointer<QNetworkAccessManager> network, QUrl clip, QString path)
{
    co_await fetchClip(network, clip, path); // a failure is not shown
    if (self)
        self->setIsDownloading(false);
}

QCoro::Task<bool> ReferenceBarController::fetchClip(QPointer<QNetworkAccessManager> network, QUrl clip, QString path)
{
    if (!network)
        co_return false;
    // The clip goes into a file beside the chosen one, which it replaces only once it is whole.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        co_return false;
    NetworkReplyPtr reply(network->get(QNetworkRequest(clip)));
    QNetworkReply *source = reply.get();
    bool writable = true;
    qint64 written = 0;
    const auto keep = [&file, &writable, &written](const QByteArray &chunk) {
        if (writable && file.write(chunk) != chunk.size())
            writable = false;
        written += chunk.size();
    };
    QObject::connect(source, &QNetworkReply::readyRead, source, [source, keep] { keep(source->readAll()); });
    co_await source;
    QObject::disconnect(source, &QNetworkReply::readyRead, source, nullptr);
    keep(source->readAll());
    const int status = source->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant declared = source->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = !declared.isValid() || declared.toLongLong() == written;
    if (source->error() != QNetworkReply::NoError || status < 200 || status > 299 || !writable || !whole) {
        file.cancelWriting(); // the partial download goes; the chosen file stays as it was
        co_return false;
    }
    co_return file.commit();
}
