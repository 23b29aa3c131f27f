// The token card's editors: palette, style, category (with new custom categories) and tags.
#include "TokenReviewModel.h"

#include "CategoryMenuItems.h"
#include "Clock.h"
#include "CloudSyncService.h"
#include "Color.h"
#include "LibraryStore.h"
#include "NotingStep.h"
#include "SampleCategory.h"
#include "StyleWording.h"
#include "TextTrim.h"

#include <QSet>

namespace {

constexpr int collapsedSwatches = 6;

// A stored list of custom categories; empty data is a list without any.
std::optional<QList<CustomCategory>> storedCategories(const Project &project)
{
    if (project.customCategoriesData.trimmed().isEmpty())
        return QList<CustomCategory>();
    const std::expected<QList<CustomCategory>, DecodingError> decoded
        = CustomCategory::decodeList(project.customCategoriesData);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

// MARK: Palette

QVariantList TokenReviewModel::colors() const
{
    QVariantList out;
    for (const ColorToken &token : m_tokens.colors) {
        out.append(QVariantMap{{QStringLiteral("hex"), token.hex},
                               {QStringLiteral("role"), token.role},
                               {QStringLiteral("color"), Color::fromHex(token.hex)}});
    }
    return out;
}

QVariantList TokenReviewModel::swatches() const
{
    QVariantList out;
    for (const ColorToken &token : m_tokens.colors.first(qMin(m_tokens.colors.size(), collapsedSwatches)))
        out.append(Color::fromHex(token.hex));
    return out;
}

QString TokenReviewModel::moreColorsText() const
{
    const qsizetype beyond = m_tokens.colors.size() - collapsedSwatches;
    return beyond > 0 ? QStringLiteral("+%1").arg(beyond) : QString();
}

void TokenReviewModel::toggleColors()
{
    m_colorsExpanded = !m_colorsExpanded;
    Q_EMIT colorsExpandedChanged();
}

int TokenReviewModel::addColor()
{
    m_tokens.colors.append(ColorToken(QStringLiteral("#000000"), QString()));
    Q_EMIT paletteChanged();
    return int(m_tokens.colors.size()) - 1;
}

void TokenReviewModel::setColorHex(int index, const QString &hex)
{
    if (index < 0 || index >= m_tokens.colors.size() || m_tokens.colors.at(index).hex == hex)
        return;
    m_tokens.colors[index].hex = hex;
    Q_EMIT paletteChanged();
}

void TokenReviewModel::setColorRole(int index, const QString &role)
{
    if (index < 0 || index >= m_tokens.colors.size() || m_tokens.colors.at(index).role == role)
        return;
    m_tokens.colors[index].role = role;
    Q_EMIT paletteChanged();
}

// MARK: Style

QStringList TokenReviewModel::styleDetails() const
{
    return StyleWording::styleDetails(m_tokens);
}

QString TokenReviewModel::styleSummary() const
{
    const QStringList lines = styleDetails();
    return lines.isEmpty() ? QStringLiteral("No style details") : lines.join(QStringLiteral(" · "));
}

void TokenReviewModel::toggleStyle()
{
    m_styleExpanded = !m_styleExpanded;
    Q_EMIT styleExpandedChanged();
}

// MARK: Category

QVariantList TokenReviewModel::builtInCategories()
{
    return CategoryMenuItems::builtIn();
}

QList<CustomCategory> TokenReviewModel::customCategories() const
{
    const LibraryStore *store = libraryStore();
    return store ? Project::distinctCustomCategories(store->projects()) : QList<CustomCategory>();
}

QVariantList TokenReviewModel::customCategoryItems() const
{
    return CategoryMenuItems::custom(customCategories());
}

QString TokenReviewModel::selectedCategoryIcon() const
{
    if (const std::optional<SampleCategory> builtIn = SampleCategory::fromRawValue(m_selectedCategory))
        return builtIn->icon();
    for (const CustomCategory &category : customCategories()) {
        if (category.name == m_selectedCategory)
            return category.icon;
    }
    return QStringLiteral("folder");
}

void TokenReviewModel::selectCategory(const QString &name)
{
    if (m_selectedCategory == name)
        return;
    m_selectedCategory = name;
    Q_EMIT selectedCategoryChanged();
}

void TokenReviewModel::setNewCategoryName(const QString &name)
{
    if (m_newCategoryName == name)
        return;
    m_newCategoryName = name;
    Q_EMIT newCategoryNameChanged();
}

bool TokenReviewModel::canAddCategory() const
{
    return !TextTrim::spacesAndTabs(m_newCategoryName).isEmpty();
}

void TokenReviewModel::setIsAddingCategory(bool adding)
{
    if (m_isAddingCategory == adding)
        return;
    m_isAddingCategory = adding;
    Q_EMIT isAddingCategoryChanged();
    if (adding)
        Q_EMIT categoryFieldOpened();
}

void TokenReviewModel::toggleAddCategory()
{
    setIsAddingCategory(!m_isAddingCategory);
}

Project TokenReviewModel::projectWithCategory(const QList<Project> &projects, const CustomCategory &category,
                                              const QDateTime &now)
{
    for (const Project &project : projects) {
        std::optional<QList<CustomCategory>> list = storedCategories(project);
        if (!list)
            continue; // a list this build cannot read is left as it is
        list->append(category);
        const std::expected<QByteArray, EncodingError> encoded = CustomCategory::encodeList(*list);
        if (!encoded)
            continue;
        Project changed = project;
        changed.customCategoriesData = *encoded;
        return changed;
    }
    Project general;
    general.id = QUuid::createUuid();
    general.name = QStringLiteral("General");
    general.icon = QStringLiteral("folder");
    general.createdAt = now;
    general.updatedAt = now;
    general.customCategoriesData = CustomCategory::encodeList({category}).value_or(QByteArray("[]"));
    return general;
}

void TokenReviewModel::addCustomCategory()
{
    const QString name = TextTrim::spacesAndTabs(m_newCategoryName);
    if (name.isEmpty())
        return;
    bool known = SampleCategory::fromRawValue(name).has_value();
    const QList<CustomCategory> existing = customCategories();
    for (const CustomCategory &category : existing)
        known = known || category.name == name;

    LibraryStore *store = libraryStore();
    if (!known && store) {
        const CustomCategory category{QUuid::createUuid(), name, QStringLiteral("folder"), m_clock->now()};
        const Project project = projectWithCategory(store->projects(), category, m_clock->now());
        store->upsertProject(project);
        uploadProject(QPointer<CloudSyncService>(cloudSyncService()), project);
    }
    selectCategory(name);
    setNewCategoryName({});
    setIsAddingCategory(false);
}

QCoro::Task<> TokenReviewModel::uploadProject(QPointer<CloudSyncService> sync, Project project)
{
    // The outcome is not reported: a failed upload leaves the category in the local project.
    if (!sync)
        co_return;
    const CloudSyncService::WriteResult uploaded = co_await sync->uploadProject(project);
    Q_UNUSED(uploaded)
}

// MARK: Tags

void TokenReviewModel::setTags(const QStringList &tags)
{
    if (m_tags == tags)
        return;
    m_tags = tags;
    Q_EMIT tagsChanged();
}

void TokenReviewModel::setTagInput(const QString &text)
{
    if (m_tagInput == text)
        return;
    m_tagInput = text;
    Q_EMIT tagInputChanged();
}

void TokenReviewModel::setIsAddingTag(bool adding)
{
    if (m_isAddingTag == adding)
        return;
    m_isAddingTag = adding;
    Q_EMIT isAddingTagChanged();
}

void TokenReviewModel::beginAddingTag()
{
    setIsAddingTag(true);
    Q_EMIT tagFieldOpened();
}

void TokenReviewModel::addTag()
{
    const QString tag = TextTrim::spacesAndTabs(m_tagInput).toLower();
    if (tag.isEmpty()) {
        setIsAddingTag(false);
        return;
    }
    if (m_tags.contains(tag))
        return;
    setTags(m_tags + QStringList{tag});
    setTagInput({});
}

void TokenReviewModel::removeTag(const QString &tag)
{
    QStringList kept = m_tags;
    kept.removeAll(tag);
    setTags(kept);
}
