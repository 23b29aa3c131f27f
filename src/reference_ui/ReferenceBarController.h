#pragma once

#include "NotificationCenter.h"
#include "ReferenceStore.h"
#include "SavedSamplesService.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>



// What the reference bar in the title band shows and does for the open reference page: which
// controls appear, the share control's kind, the save control's primary button and menu,
// saving and unsaving, the clip download and the link. The bar's popovers and sheets are view
// state of the bar itself.
//
// What outlives the bar: a running save or download goes on to its end; the page model is
// touched afterwards only while it exists.
class ReferenceBarController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(SavedSamplesService *savedSamplesService MEMBER m_savedSamples NOTIFY servicesChanged FINAL)
    // Where "openDesignJudgment" goes; the application's center unless set.
    Q_PROPERTY(NotificationCenter *notifications READ notifications WRITE setNotifications NOTIFY servicesChanged FINAL)

    Q_PROPERTY(bool isOwn READ isOwn NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isMotion READ isMotion NOTIFY storeChanged FINAL)
    Q_PROPERTY(bool hasShareLink READ hasShareLink NOTIFY stateChanged FINAL)
    Q_PROPERTY(QUrl shareURL READ shareURL NOTIFY stateChanged FINAL)
    Q_PROPERTY(ShareMode shareMode READ shareMode NOTIFY stateChanged FINAL)
    // The design's name: the loaded detail's, else the entry's.
    Q_PROPERTY(QString title READ title NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString primaryIcon READ primaryIcon NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY stateChanged FINAL)
    // [{action, name, text}] of the "More ways to save" menu: a MenuAction, the item's name
    // ("collection", "judge", "unsave", "copyLink"; empty for the divider) and its title.
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString panelToggleHelp READ panelToggleHelp NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged FINAL)
    Q_PROPERTY(QString downloadHelp READ downloadHelp NOTIFY isDownloadingChanged FINAL)
    Q_PROPERTY(QString downloadName READ downloadName NOTIFY stateChanged FINAL)
    // The download name in the user's downloads folder, as the save panel first offers it.
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY stateChanged FINAL)

public:
    // The share control: none without a link, the share menu for a public design (and while
    // the detail loads), the notice that the design is private otherwise.
    enum class ShareMode { None, Public, Private };
    Q_ENUM(ShareMode)
    // What an entry of the "More ways to save" menu does: open the bar's own collection sheet,
    // judge one's own design, remove the save, copy the link; or it divides the menu.
    enum class MenuAction { Collection, Judge, Unsave, Divider, CopyLink };
    Q_ENUM(MenuAction)

    explicit ReferenceBarController(QObject *parent = nullptr);
    ~ReferenceBarController() override;

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    NotificationCenter *notifications() const;
    void setNotifications(NotificationCenter *center);
    // The network the clip downloads through (tests); a shared one unless set.
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }

    bool isOwn() const;
    bool isMotion() const { return m_store && m_store->isMotion(); }
    bool hasShareLink() const { return m_store && m_store->shareURL().has_value(); }
    QUrl shareURL() const { return m_store ? m_store->shareURLValue() : QUrl(); }
    ShareMode shareMode() const;
    QString title() const { return m_store ? m_store->title() : QString(); }
    QString primaryTitle() const;
    QString primaryIcon() const;
    bool primaryEnabled() const;
    QVariantList menuItems() const;
    QString panelToggleHelp() const;
    bool isDownloading() const { return m_isDownloading; }
    QString downloadHelp() const;
    QString downloadName() const;
    QUrl suggestedFile() const;

    // The share control for a link, a loaded detail and its visibility.
    static ShareMode shareMode(bool hasLink, bool detailLoaded, bool isPublic);
    // The design's name with every "/" made "-", then ".mp4".
    static QString downloadName(const QString &name);

    // The primary button: true when it asks for the edit sheet (an own design); otherwise it
    // saves or unsaves.
    Q_INVOKABLE bool primaryAction();
    // Saves or unsaves the design, showing the new state at once and the old one again when
    // the request fails. Nothing while one runs.
    QCoro::Task<> toggleSave();
    Q_INVOKABLE void startToggleSave();
    // A menu item: Judge, Unsave or CopyLink (Collection is the bar's own sheet).
    Q_INVOKABLE void menuAction(ReferenceBarController::MenuAction action);
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void openOnWeb();
    Q_INVOKABLE void togglePanel();
    // Downloads the clip into the chosen file (a file URL); nothing without a clip.
    Q_INVOKABLE void downloadClip(const QUrl &file);

    // Downloads `clip` beside `path` and puts it in place of the file only when a whole clip
    // arrived with a 2xx answer; on any failure the file is left as it was and the partial
    // download removed. True when the file now holds the clip. No token is sent.
    static QCoro::Task<bool> fetchClip(QPointer<QNetworkAccessManager> network, QUrl clip, QString path);

Q_SIGNALS:
    void storeChanged();
    void servicesChanged();
    void stateChanged();
    void isDownloadingChanged();

private:
    static QCoro::Task<> runDownload(QPointer<ReferenceBarController> self, QPointer<QNetworkAccessManager> network,
                                     QUrl clip, QString path);
    QNetworkAccessManager *network();
    void setIsDownloading(bool downloading);

    QPointer<ReferenceStore> m_store;
    QList<QMetaObject::Connection> m_storeConnections;
    QPointer<SavedSamplesService> m_savedSamples;
    QPointer<NotificationCenter> m_notifications;
    QPointer<QNetworkAccessManager> m_network;
    bool m_isDownloading = false;
};
