#include "PortfolioItemDetailModel.h"

#include "SampleCategory.h"
#include "UuidText.h"

PortfolioItemDetailModel::PortfolioItemDetailModel(QObject *parent)
    : QObject(parent)
{
}

void PortfolioItemDetailModel::setLibraryService(LibraryService *service)
{
    if (service == m_libraryService)
        return;
    m_libraryService = service;
    Q_EMIT libraryServiceChanged();
}

QString PortfolioItemDetailModel::itemID() const
{
    return m_itemID ? UuidText::upper(*m_itemID) : QString();
}

void PortfolioItemDetailModel::setItemID(const QString &id)
{
    const std::optional<QUuid> parsed = UuidText::parse(id);
    if (parsed == m_itemID)
        return;
    m_itemID = parsed;
    Q_EMIT itemIDChanged();
    lookUp();
    syncSelectedCategory();
}

void PortfolioItemDetailModel::setItems(const QVariant &items)
{
    setItems(items.value<QList<PortfolioLibraryItem>>());
}

void PortfolioItemDetailModel::setItems(const QList<PortfolioLibraryItem> &items)
{
    if (items == m_items)
        return;
    m_items = items;
    lookUp();
}

void PortfolioItemDetailModel::lookUp()
{
    std::optional<PortfolioLibraryItem> found;
    if (m_itemID) {
        for (const PortfolioLibraryItem &item : std::as_const(m_items)) {
            if (item.id == *m_itemID) {
                found = item;
                break;
            }
        }
    }
    if (found == m_item)
        return;
    m_item = found;
    Q_EMIT itemChanged();
}

QString PortfolioItemDetailModel::title() const
{
    return m_item ? m_item->title : QString();
}

QString PortfolioItemDetailModel::itemDescription() const
{
    return m_item ? m_item->description.value_or(QString()) : QString();
}

QUrl PortfolioItemDetailModel::imageURL() const
{
    return m_item ? m_item->imageURL.value_or(QUrl()) : QUrl();
}

bool PortfolioItemDetailModel::showsCategoryNote() const
{
    if (!m_item || m_item->title != QLatin1String("Untitled"))
        return false;
    return m_item->categoryName.isEmpty() || m_item->categoryName == QLatin1String("Layout");
}

QStringList PortfolioItemDetailModel::categoryNames() const
{
    QStringList names;
    for (const SampleCategory &category : SampleCategory::allCases())
        names.append(category.rawValue());
    return names;
}

void PortfolioItemDetailModel::appear()
{
    syncSelectedCategory();
}

void PortfolioItemDetailModel::syncSelectedCategory()
{
    if (m_item)
        setSelectedCategory(m_item->categoryName);
}

void PortfolioItemDetailModel::setSelectedCategory(const QString &category)
{
    if (category == m_selectedCategory)
        return;
    m_selectedCategory = category;
    Q_EMIT selectedCategoryChanged();
}

void PortfolioItemDetailModel::choose(const QString &category)
{
    if (!m_item)
        return;
    const Choice choice{m_item->id, category};
    if (m_saving) {
        const bool alreadySaving = m_saving->itemID == choice.itemID && m_saving->category == category;
        m_pending = alreadySaving ? std::nullopt : std::optional<Choice>(choice);
        setSelectedCategory(category);
        return;
    }
    if (category == m_selectedCategory)
        return;
    setSelectedCategory(category);
    startSave(choice);
}

void PortfolioItemDetailModel::startSave(const Choice &choice)
{
    if (!m_libraryService)
        return;
    const bool wasSaving = m_saving.has_value();
    m_saving = choice;
    if (!wasSaving)
        Q_EMIT isSavingCategoryChanged();
    saveChoice(this, m_libraryService, choice);
}

QCoro::Task<> PortfolioItemDetailModel::saveChoice(QPointer<PortfolioItemDetailModel> self,
                                                   QPointer<LibraryService> service, Choice choice)
{
    const bool stored = co_await service->updatePortfolioCategory(choice.itemID, choice.category);
    if (self)
        self->saveEnded(stored);
}

void PortfolioItemDetailModel::saveEnded(bool stored)
{
    const Choice ended = *m_saving;
    m_saving.reset();
    const std::optional<Choice> next = std::exchange(m_pending, std::nullopt);
    if (!stored && !next && m_item && m_item->id == ended.itemID)
        setSelectedCategory(m_item->categoryName);
    if (next && m_libraryService) {
        m_saving = next;
        saveChoice(this, m_libraryService, *next);
    } else {
        Q_EMIT isSavingCategoryChanged();
    }
    Q_EMIT categoryUpdated();
}
