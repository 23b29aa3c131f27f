#include "ReferenceEditModel.h"

#include "CategoryMenuItems.h"
#include "LibraryNotifications.h"
#include "Project.h"
#include "SampleCategory.h"
#include "TextTrim.h"
#include "UuidText.h"
#include "VorlaInsights.h"

ReferenceEditModel::ReferenceEditModel(QObject *parent)
    : QObject(parent)
{
}

ReferenceEditModel::~ReferenceEditModel() = default;

NotificationCenter *ReferenceEditModel::notifications() const
{
    return m_notifications ? m_notifications.get() : NotificationCenter::defaultCenter();
}

void ReferenceEditModel::setNotifications(NotificationCenter *center)
{
    if (center == m_notifications)
        return;
    m_notifications = center;
    Q_EMIT servicesChanged();
}

void ReferenceEditModel::setSampleID(const QString &id)
{
    if (id == m_sampleID)
        return;
    m_sampleID = id;
    Q_EMIT servicesChanged();
}

// MARK: Loading

void ReferenceEditModel::load()
{
    const std::optional<QUuid> id = UuidText::parse(m_sampleID);
    std::optional<Sample> found;
    if (m_libraryStore && id) {
        for (const Sample &sample : m_libraryStore->samples()) {
            if (sample.id == *id) {
                found = sample;
                break;
            }
        }
    }
    if (found) {
        const QStringList tags = VorlaInsights::normalizeTags(found->tags());
        found->tagsRaw = tags.isEmpty() ? std::nullopt : std::optional<QString>(tags.join(QStringLiteral(", ")));
    }
    m_draft = found;
    setOriginal(found);
    Q_EMIT draftChanged();
}

// MARK: Draft

void ReferenceEditModel::editDraft(const std::function<void(Sample &)> &edit)
{
    if (!m_draft)
        return;
    Sample edited = *m_draft;
    edit(edited);
    if (edited == *m_draft)
        return;
    m_draft = edited;
    Q_EMIT draftChanged();
}

void ReferenceEditModel::setName(const QString &name)
{
    editDraft([&](Sample &s) { s.name = name; });
}

void ReferenceEditModel::setCategoryName(const QString &name)
{
    editDraft([&](Sample &s) { s.categoryName = name; });
}

void ReferenceEditModel::setIsPublic(bool isPublic)
{
    editDraft([&](Sample &s) { s.isPublic = isPublic; });
}

void ReferenceEditModel::setIsFavorite(bool favorite)
{
    editDraft([&](Sample &s) { s.isFavorite = favorite; });
}

void ReferenceEditModel::setNote(const QString &note)
{
    editDraft([&](Sample &s) { s.note = note.isEmpty() ? std::nullopt : std::optional<QString>(note); });
}

void ReferenceEditModel::setNewTag(const QString &text)
{
    if (text == m_newTag)
        return;
    m_newTag = text;
    Q_EMIT newTagChanged();
}

void ReferenceEditModel::addTag()
{
    const QString typed = TextTrim::spacesAndTabs(m_newTag);
    setNewTag(QString());
    if (typed.isEmpty() || !m_draft)
        return;
    QStringList tags = m_draft->tags();
    if (tags.contains(typed))
        return;
    tags.append(typed);
    setTags(tags);
}

void ReferenceEditModel::removeTag(const QString &tag)
{
    if (!m_draft)
        return;
    QStringList tags = m_draft->tags();
    tags.removeAll(tag);
    setTags(tags);
}

void ReferenceEditModel::setTags(const QStringList &tags)
{
    editDraft([&](Sample &s) {
        s.tagsRaw = tags.isEmpty() ? std::nullopt : std::optional<QString>(tags.join(QStringLiteral(", ")));
    });
}

void ReferenceEditModel::setOriginal(const std::optional<Sample> &sample)
{
    m_original = sample;
    Q_EMIT originalChanged();
}

// MARK: Derived values

QString ReferenceEditModel::categoryIcon() const
{
    const QString name = categoryName();
    if (const std::optional<SampleCategory> category = SampleCategory::fromRawValue(name))
        return category->icon();
    for (const CustomCategory &custom : customCategories()) {
        if (custom.name == name)
            return custom.icon;
    }
    return {};
}

QString ReferenceEditModel::visibilityDetail() const
{
    return isPublic() ? QStringLiteral("Anyone with the link can view it.") : QStringLiteral("Only you can see it.");
}

QString ReferenceEditModel::archiveTitle() const
{
    return m_draft && m_draft->isArchived ? QStringLiteral("Unarchive") : QStringLiteral("Archive");
}

QString ReferenceEditModel::archiveHelp() const
{
    return m_draft && m_draft->isArchived ? QStringLiteral("Move it back to your library")
                                          : QStringLiteral("Hide it from your library without deleting it");
}

QString ReferenceEditModel::deleteTitle() const
{
    const QString name = m_original ? QStringLiteral("\u201C") + m_original->name + QStringLiteral("\u201D")
                                    : QStringLiteral("this design");
    return QStringLiteral("Delete ") + name + QLatin1Char('?');
}

QUrl ReferenceEditModel::screenshotURL() const
{
    return m_draft ? m_draft->screenshotURL().value_or(QUrl()) : QUrl();
}

bool ReferenceEditModel::hasChanges() const
{
    return m_draft && (!m_original || *m_draft != *m_original);
}

bool ReferenceEditModel::canSave() const
{
    return hasChanges() && !TextTrim::spacesAndTabs(m_draft->name).isEmpty();
}

QVariantList ReferenceEditModel::builtInCategories()
{
    return CategoryMenuItems::builtIn();
}

QList<CustomCategory> ReferenceEditModel::customCategories() const
{
    return m_libraryStore ? Project::distinctCustomCategories(m_libraryStore->projects()) : QList<CustomCategory>();
}

QVariantList ReferenceEditModel::customCategoryItems() const
{
    return CategoryMenuItems::custom(customCategories());
}

// MARK: Writing

void ReferenceEditModel::setIsSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

void ReferenceEditModel::setError(const QString &message)
{
    if (message == m_error)
        return;
    m_error = message;
    Q_EMIT errorChanged();
}

void ReferenceEditModel::save()
{
    performSave(false);
}

void ReferenceEditModel::toggleArchived()
{
    if (!m_draft || m_isSaving)
        return;
    editDraft([](Sample &s) { s.isArchived = !s.isArchived; });
    performSave(true);
}

QCoro::Task<> ReferenceEditModel::performSave(bool keepStoredName)
{
    if (!m_draft || !m_original || m_isSaving)
        co_return;
    Sample edited = *m_draft;
    edited.name = TextTrim::spacesAndTabs(edited.name);
    if (edited.name.isEmpty() && keepStoredName)
        edited.name = m_original->name; // a blank name is never written
    const Saving saving(this); // held until the save has ended, however it ends
    setError(QString());
    co_await runSave(this, m_cloudSync, edited, *m_original);
}

QCoro::Task<> ReferenceEditModel::runSave(QPointer<ReferenceEditModel> self, QPointer<CloudSyncService> sync,
                                          Sample edited, Sample previous)
{
    bool stored = false;
    if (sync) {
        QCoro::Task<CloudSyncService::WriteResult> update = sync->updateSample(edited, previous);
        const CloudSyncService::WriteResult result = co_await std::move(update);
        stored = result.has_value();
    }
    if (!self)
        co_return;
    if (!stored) {
        self->setError(saveFailedMessage);
        co_return;
    }
    self->setOriginal(edited);
    self->m_draft = edited;
    Q_EMIT self->draftChanged();
    Q_EMIT self->saved();
    if (self)
        Q_EMIT self->closeRequested();
}

void ReferenceEditModel::deleteDesign()
{
    performDelete();
}

QCoro::Task<> ReferenceEditModel::performDelete()
{
    const std::optional<QUuid> id = UuidText::parse(m_sampleID);
    if (!id || m_isSaving)
        co_return;
    co_await runDelete(this, m_alerts, m_cloudSync, notifications(), *id, deleteTitle());
}

QCoro::Task<> ReferenceEditModel::runDelete(QPointer<ReferenceEditModel> self, QPointer<AlertPresenter> alerts,
                                            QPointer<CloudSyncService> sync, QPointer<NotificationCenter> notifications,
                                            QUuid id, QString title)
{
    if (alerts) {
        const QString confirmTitle = QStringLiteral("Delete");
        QCoro::Task<bool> question = alerts->confirm(title, deleteMessage, confirmTitle, true);
        const bool confirmed = co_await std::move(question);
        if (!confirmed || !self || self->m_isSaving)
            co_return;
    }
    if (!self)
        co_return;
    const Saving saving(self);
    self->setError(QString());
    bool deleted = false;
    if (sync) {
        QCoro::Task<CloudSyncService::WriteResult> removal = sync->deleteSample(id);
        const CloudSyncService::WriteResult result = co_await std::move(removal);
        deleted = result.has_value();
    }
    if (deleted) {
        if (self)
            Q_EMIT self->closeRequested();
        if (notifications)
            notifications->post(LibraryNotifications::closeReferenceEntry);
    } else if (self) {
        self->setError(deleteFailedMessage);
    }
}
