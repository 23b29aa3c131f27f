#include "SampleCategory.h"

#include <QSet>

#include <array>

namespace {

struct Entry
{
    const char16_t *name;
    const char *icon;
};

constexpr std::array<Entry, 20> entries{{
    {u"Navigation", "sidebar.left"},
    {u"Cards", "rectangle.portrait"},
    {u"Buttons", "hand.tap"},
    {u"Typography", "textformat"},
    {u"Forms", "list.bullet.rectangle"},
    {u"Layout", "rectangle.3.group"},
    {u"Icons", "star.square"},
    {u"Illustrations", "paintbrush"},
    {u"Colors", "paintpalette"},
    {u"Animation", "wand.and.stars"},
    {u"Charts", "chart.bar"},
    {u"Onboarding", "hand.wave"},
    {u"Modals", "rectangle.center.inset.filled"},
    {u"Lists", "list.bullet"},
    {u"Tabs", "rectangle.split.3x1"},
    {u"Maps", "map"},
    {u"Media", "play.rectangle"},
    {u"Profiles", "person.crop.circle"},
    {u"Settings", "gearshape"},
    {u"Empty States", "rectangle.dashed"},
}};

const QSet<QString> &profileAliases()
{
    static const QSet<QString> aliases{QStringLiteral("social")};
    return aliases;
}

} // namespace

QString SampleCategory::rawValue() const
{
    return QString::fromUtf16(entries[m_case].name);
}

QString SampleCategory::icon() const
{
    return QString::fromLatin1(entries[m_case].icon);
}

std::optional<SampleCategory> SampleCategory::fromRawValue(QStringView text)
{
    for (const SampleCategory category : allCases()) {
        if (text == QStringView(entries[category.value()].name))
            return category;
    }
    return std::nullopt;
}

const QList<SampleCategory> &SampleCategory::allCases()
{
    static const QList<SampleCategory> cases = [] {
        QList<SampleCategory> all;
        for (int i = 0; i < int(entries.size()); ++i)
            all.append(SampleCategory(Case(i)));
        return all;
    }();
    return cases;
}

QString SampleCategory::normalizedName(const std::optional<QString> &text)
{
    // QString::trimmed() drops white space and line breaks alike.
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return SampleCategory(layout).rawValue();
    for (const SampleCategory category : allCases()) {
        if (trimmed.compare(category.rawValue(), Qt::CaseInsensitive) == 0)
            return category.rawValue();
    }
    const QString lower = trimmed.toLower();
    if (profileAliases().contains(lower))
        return SampleCategory(profiles).rawValue();
    if (lower == QLatin1String("empty states") || lower == QLatin1String("empty"))
        return SampleCategory(empty).rawValue();
    return SampleCategory(layout).rawValue();
}
