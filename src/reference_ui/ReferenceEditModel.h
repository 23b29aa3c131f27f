#pragma once

#include "AlertPresenter.h"
#include "CloudSyncService.h"
#include "CustomCategory.h"
#include "FlagHold.h"
#include "LibraryStore.h"
#include "NotificationCenter.h"
#include "Sample.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

// The edit sheet of a reference page for the user's own design. It works on the library's
// copy of the design taken when the sheet loads (tags normalised, so that normalising alone is
// no change) beside the design as loaded or last saved. Save writes the columns that differ
// and closes the sheet; archive flips the flag and saves at once; delete asks, deletes and
// closes the reference page. Without the design in the library there is nothing to edit.
//
// What outlives the sheet: a running save or delete goes on to its end (the sync service puts
// the result into the library); the sheet is touched afterwards only while it exists.
class ReferenceEditModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryStore *libraryStore MEMBER m_libraryStore NOTIFY servicesChanged FINAL)
    Q_PROPERTY(CloudSyncService *cloudSync MEMBER m_cloudSync NOTIFY servicesChanged FINAL)
    // Asks before a delete; without one a delete starts at once.
    Q_PROPERTY(AlertPresenter *alerts MEMBER m_alerts NOTIFY servicesChanged FINAL)
    // Where the closing of the reference page is asked for; the application's center unless set.
    Q_PROPERTY(NotificationCenter *notifications READ notifications WRITE setNotifications NOTIFY servicesChanged FINAL)
    Q_PROPERTY(QString sampleID READ sampleID WRITE setSampleID NOTIFY servicesChanged FINAL)

    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString categoryName READ categoryName WRITE setCategoryName NOTIFY draftChanged FINAL)
    // The symbol of the chosen category; empty for a name no category has.
    Q_PROPERTY(QString categoryIcon READ categoryIcon NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString visibilityDetail READ visibilityDetail NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool isFavorite READ isFavorite WRITE setIsFavorite NOTIFY draftChanged FINAL)
    // Empty while the note is absent; writing an empty text makes it absent.
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY draftChanged FINAL)
    Q_PROPERTY(QStringList tags READ tags NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString newTag READ newTag WRITE setNewTag NOTIFY newTagChanged FINAL)
    Q_PROPERTY(QString archiveTitle READ archiveTitle NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString archiveHelp READ archiveHelp NOTIFY draftChanged FINAL)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY originalChanged FINAL)
    Q_PROPERTY(QUrl screenshotURL READ screenshotURL NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged FINAL)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(QVariantList builtInCategories READ builtInCategories CONSTANT FINAL)
    Q_PROPERTY(QVariantList customCategories READ customCategoryItems NOTIFY servicesChanged FINAL)

public:
    static inline const QString saveFailedMessage
        = QStringLiteral("Couldn\u2019t save. Check your connection and try again.");
    static inline const QString deleteFailedMessage = QStringLiteral("Couldn\u2019t delete. Please try again.");
    static inline const QString deleteMessage
        = QStringLiteral("It\u2019s removed from your library, your collections and anyone you shared it with. "
                         "This can\u2019t be undone.");

    explicit ReferenceEditModel(QObject *parent = nullptr);
    ~ReferenceEditModel() override;

    NotificationCenter *notifications() const;
    void setNotifications(NotificationCenter *center);
    QString sampleID() const { return m_sampleID; }
    void setSampleID(const QString &id);

    const std::optional<Sample> &draft() const { return m_draft; }
    const std::optional<Sample> &original() const { return m_original; }
    bool hasDraft() const { return m_draft.has_value(); }
    QString name() const { return m_draft ? m_draft->name : QString(); }
    void setName(const QString &name);
    QString categoryName() const { return m_draft ? m_draft->categoryName : QString(); }
    void setCategoryName(const QString &name);
    QString categoryIcon() const;
    bool isPublic() const { return m_draft && m_draft->isPublic; }
    void setIsPublic(bool isPublic);
    QString visibilityDetail() const;
    bool isFavorite() const { return m_draft && m_draft->isFavorite; }
    void setIsFavorite(bool favorite);
    QString note() const { return m_draft ? m_draft->note.value_or(QString()) : QString(); }
    void setNote(const QString &note);
    QStringList tags() const { return m_draft ? m_draft->tags() : QStringList(); }
    QString newTag() const { return m_newTag; }
    void setNewTag(const QString &text);
    QString archiveTitle() const;
    QString archiveHelp() const;
    // "Delete “<name as loaded or last saved>”?"
    QString deleteTitle() const;
    QUrl screenshotURL() const;
    bool hasChanges() const;
    bool canSave() const;
    bool isSaving() const { return m_isSaving; }
    QString error() const { return m_error; }
    static QVariantList builtInCategories();
    QList<CustomCategory> customCategories() const;
    QVariantList customCategoryItems() const;

    // Takes the library's copy of the design (tags normalised) as draft and original; none
    // when the library does not hold it.
    Q_INVOKABLE void load();
    // Writes the draft's changes (name trimmed of spaces and tabs), then reports saved() and
    // asks to close. Nothing without a draft or while a save or delete runs.
    Q_INVOKABLE void save();
    // Flips the archived flag and saves at once, whatever the Save button's state; a blank
    // name keeps the design's stored one.
    Q_INVOKABLE void toggleArchived();
    // Asks (when an alert presenter is set), deletes, asks to close the sheet and the page.
    Q_INVOKABLE void deleteDesign();
    // Appends the typed text, trimmed, unless it is blank or already a tag; the field empties.
    Q_INVOKABLE void addTag();
    // Removes every tag equal to `tag`; no tag left makes tagsRaw absent.
    Q_INVOKABLE void removeTag(const QString &tag);

    // Saves and deletes run as these tasks; the invokables start them.
    QCoro::Task<> performSave(bool keepStoredName);
    QCoro::Task<> performDelete();

Q_SIGNALS:
    void servicesChanged();
    void draftChanged();
    void originalChanged();
    void newTagChanged();
    void isSavingChanged();
    void errorChanged();
    // After a successful save, before closeRequested().
    void saved();
    void closeRequested();

private:
    static QCoro::Task<> runSave(QPointer<ReferenceEditModel> self, QPointer<CloudSyncService> sync, Sample edited,
                                 Sample previous);
    static QCoro::Task<> runDelete(QPointer<ReferenceEditModel> self, QPointer<AlertPresenter> alerts,
                                   QPointer<CloudSyncService> sync, QPointer<NotificationCenter> notifications,
                                   QUuid id, QString title);

    void editDraft(const std::function<void(Sample &)> &edit);
    void setTags(const QStringList &tags);
    void setOriginal(const std::optional<Sample> &sample);
    void setIsSaving(bool saving);
    void setError(const QString &message);
    // `isSaving` for one save or delete, cleared however it ends.
    using Saving = FlagHold<ReferenceEditModel, &ReferenceEditModel::setIsSaving>;

    QPointer<LibraryStore> m_libraryStore;
    QPointer<CloudSyncService> m_cloudSync;
    QPointer<AlertPresenter> m_alerts;
    QPointer<NotificationCenter> m_notifications;
    QString m_sampleID;
    std::optional<Sample> m_draft;
    std::optional<Sample> m_original;
    QString m_newTag;
    bool m_isSaving = false;
    QString m_error;
};
