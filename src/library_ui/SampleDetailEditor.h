#pragma once

#include "AlertPresenter.h"
#include "CloudSyncService.h"
#include "Collection.h"
#include "CollectionService.h"
#include "FlagHold.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "Project.h"
#include "Sample.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

// The editor of one of the user's own designs, made for one design id. It works on a copy of
// the design's record beside the record as last saved: name, category, note and tags wait for
// saveChanges(); the star, the visibility and the archive state save at once, and every save
// sends all columns that differ. A clean editor takes over changes of the stored record; a
// dirty or saving one keeps the user's edits. While the store does not hold the design (not
// loaded yet, or deleted) `hasSample` is false and the pane shows its placeholder.
//
// What outlives the editor: a running save or delete goes on to its end and puts its result
// into the library store through the sync service; a collection removal still posts
// "libraryCollectionsDidChange". The editor is touched afterwards only while it still exists.
class SampleDetailEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryStore *libraryStore READ libraryStore WRITE setLibraryStore NOTIFY libraryStoreChanged FINAL)
    Q_PROPERTY(CloudSyncService *cloudSync MEMBER m_cloudSync NOTIFY servicesChanged FINAL)
    Q_PROPERTY(CollectionService *collectionService MEMBER m_collectionService NOTIFY servicesChanged FINAL)
    // Asks before a delete; without one a delete starts at once.
    Q_PROPERTY(AlertPresenter *alerts MEMBER m_alerts NOTIFY servicesChanged FINAL)
    // Where collection changes are announced; the application's center unless set.
    Q_PROPERTY(NotificationCenter *notifications READ notifications WRITE setNotifications NOTIFY servicesChanged FINAL)
    // The signed-in user's username; empty: no share link.
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged FINAL)
    // The design's id as text; set once.
    Q_PROPERTY(QString sampleID READ sampleID WRITE setSampleID NOTIFY sampleIDChanged FINAL)

    Q_PROPERTY(bool hasSample READ hasSample NOTIFY hasSampleChanged FINAL)
    Q_PROPERTY(Sample sample READ sample NOTIFY sampleChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY sampleChanged FINAL)
    Q_PROPERTY(QString categoryName READ categoryName WRITE setCategoryName NOTIFY sampleChanged FINAL)
    // Empty while the note is absent; writing an empty text makes it absent.
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY sampleChanged FINAL)
    Q_PROPERTY(QStringList tags READ tags NOTIFY sampleChanged FINAL)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY sampleChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged FINAL)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged FINAL)
    Q_PROPERTY(QString newTag READ newTag WRITE setNewTag NOTIFY newTagChanged FINAL)
    Q_PROPERTY(QString archiveButtonTitle READ archiveButtonTitle NOTIFY sampleChanged FINAL)

    Q_PROPERTY(QStringList styleDescriptions READ styleDescriptions NOTIFY sampleChanged FINAL)
    // [{id, hex, role, color}] of the decoded tokens, in token order.
    Q_PROPERTY(QVariantList colors READ colors NOTIFY sampleChanged FINAL)
    // [{name, icon}] of the built-in categories, then of the custom ones (after a divider).
    Q_PROPERTY(QVariantList builtInCategories READ builtInCategories CONSTANT FINAL)
    Q_PROPERTY(QVariantList customCategories READ customCategoryItems NOTIFY customCategoriesChanged FINAL)
    Q_PROPERTY(QUrl shareURL READ shareURL NOTIFY shareURLChanged FINAL)
    // [{id, name}] of the collections that hold the design.
    Q_PROPERTY(QVariantList memberCollections READ memberCollectionItems NOTIFY memberCollectionsChanged FINAL)

public:
    static inline const QString saveFailedMessage
        = QStringLiteral("Your changes haven\u2019t been saved. Check your connection and try again.");
    static inline const QString deleteFailedMessage = QStringLiteral("Couldn\u2019t delete this reference. Please try again.");

    explicit SampleDetailEditor(QObject *parent = nullptr);
    ~SampleDetailEditor() override;

    LibraryStore *libraryStore() const { return m_libraryStore; }
    void setLibraryStore(LibraryStore *store);
    NotificationCenter *notifications() const;
    void setNotifications(NotificationCenter *center);
    QString username() const { return m_username; }
    void setUsername(const QString &username);
    QString sampleID() const { return m_sampleIDText; }
    void setSampleID(const QString &id);

    bool hasSample() const { return m_hasSample; }
    const Sample &sample() const { return m_sample; }
    const Sample &savedSample() const { return m_savedSample; }
    QString name() const { return m_sample.name; }
    void setName(const QString &name);
    QString categoryName() const { return m_sample.categoryName; }
    void setCategoryName(const QString &name);
    QString note() const { return m_sample.note.value_or(QString()); }
    void setNote(const QString &note);
    QStringList tags() const { return m_sample.tags(); }
    bool isDirty() const { return m_sample != m_savedSample; }
    bool isSaving() const { return m_isSaving; }
    QString saveError() const { return m_saveError; }
    QString newTag() const { return m_newTag; }
    void setNewTag(const QString &text);
    QString archiveButtonTitle() const;

    QStringList styleDescriptions() const;
    QVariantList colors() const;
    static QVariantList builtInCategories();
    QList<CustomCategory> customCategories() const;
    QVariantList customCategoryItems() const;
    QUrl shareURL() const;
    const QList<Collection> &memberCollections() const { return m_memberCollections; }
    QVariantList memberCollectionItems() const;

    // "<web host>/<username>/<id in lower case>", the username as one path piece; empty
    // without a username.
    static QUrl shareURL(const QString &username, const QUuid &id, const QUrl &webHost);

    // Saves the working copy against the saved one, unless a save or delete runs.
    Q_INVOKABLE void saveChanges();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void setVisibility(bool isPublic);
    Q_INVOKABLE void toggleArchived();
    // Asks (when an alert presenter is set), then deletes the design.
    Q_INVOKABLE void startDelete();
    // Adds the typed tags: `newTag` split at commas, each piece trimmed of spaces and tabs and
    // added when not there yet (exact comparison). Blank input changes nothing.
    Q_INVOKABLE void addTag();
    // Removes every tag equal to `tag`; no tag left makes tagsRaw absent.
    Q_INVOKABLE void removeTag(const QString &tag);
    // (Re)loads the collections that hold the design; an older load that ends later is dropped.
    Q_INVOKABLE void loadMemberCollections();
    Q_INVOKABLE void refreshMemberCollections() { loadMemberCollections(); }
    // Takes the design out of that collection; a failure is silent and keeps the chip.
    Q_INVOKABLE void removeFromCollection(const QString &collectionID);

Q_SIGNALS:
    void libraryStoreChanged();
    void servicesChanged();
    void usernameChanged();
    void sampleIDChanged();
    void hasSampleChanged();
    void sampleChanged();
    void isSavingChanged();
    void saveErrorChanged();
    void newTagChanged();
    void customCategoriesChanged();
    void shareURLChanged();
    void memberCollectionsChanged();

private:
    void setIsSaving(bool saving);
    // `isSaving` for one save or delete, cleared however it ends.
    using Saving = FlagHold<SampleDetailEditor, &SampleDetailEditor::setIsSaving>;

    static QCoro::Task<> runSave(QPointer<SampleDetailEditor> self, Saving saving, QPointer<CloudSyncService> sync,
                                 Sample edited, Sample previous);
    static QCoro::Task<> runDelete(QPointer<SampleDetailEditor> self, QPointer<AlertPresenter> alerts,
                                   QPointer<CloudSyncService> sync, QUuid id, QString name);
    static QCoro::Task<> runLoad(QPointer<SampleDetailEditor> self, QPointer<CollectionService> service, QUuid id,
                                 quint64 generation);
    static QCoro::Task<> runRemove(QPointer<SampleDetailEditor> self, QPointer<CollectionService> service,
                                   QPointer<NotificationCenter> notifications, QUuid sampleID, QUuid collectionID);

    void followStore();
    void showRecord(const Sample &record);
    void editSample(const Sample &edited);
    void setTags(const QStringList &tags);
    void setSaveError(const QString &message);
    void finishSave(bool saved);
    void finishDelete(bool deleted);

    QPointer<LibraryStore> m_libraryStore;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<CollectionService> m_collectionService;
    QPointer<AlertPresenter> m_alerts;
    QPointer<NotificationCenter> m_notifications;
    QMetaObject::Connection m_samplesConnection;
    QMetaObject::Connection m_projectsConnection;
    QString m_username;
    QString m_sampleIDText;
    std::optional<QUuid> m_sampleID;

    bool m_hasSample = false;
    Sample m_stored;      // the store's record as last seen
    Sample m_sample;      // the working copy
    Sample m_savedSample; // the base of the next save
    bool m_isSaving = false;
    QString m_saveError;
    QString m_newTag;
    QList<Collection> m_memberCollections;
    quint64 m_loadGeneration = 0;
};
