#include "SettingsSidebarModel.h"

#include "TextTrim.h"

SettingsSidebarModel::SettingsSidebarModel(QObject *parent)
    : QObject(parent)
{
}

QList<SettingsPageGroup> SettingsSidebarModel::groups(bool isAdmin)
{
    QList<SettingsPageGroup> groups{
        {QStringLiteral("Personal"),
         {SettingsPage::general, SettingsPage::account, SettingsPage::notifications, SettingsPage::capture,
          SettingsPage::iPhone}},
        {QString(), {SettingsPage::apiKey}},
        {QStringLiteral("Integrations"), {SettingsPage::aiTools, SettingsPage::skills}},
    };
    if (isAdmin)
        groups.append({QStringLiteral("Developer"), {SettingsPage::admin}});
    return groups;
}

namespace {

bool matches(SettingsPage page, const QString &query)
{
    return SettingsPages::title(page).toLower().contains(query) || SettingsPages::keywords(page).contains(query);
}

} // namespace

QList<SettingsPageGroup> SettingsSidebarModel::filter(const QList<SettingsPageGroup> &groups, const QString &query)
{
    const QString q = TextTrim::spacesAndTabs(query).toLower();
    if (q.isEmpty())
        return groups;
    QList<SettingsPageGroup> shown;
    for (const SettingsPageGroup &group : groups) {
        SettingsPageGroup kept{group.title, {}};
        for (SettingsPage page : group.pages) {
            if (matches(page, q))
                kept.pages.append(page);
        }
        if (!kept.pages.isEmpty())
            shown.append(kept);
    }
    return shown;
}

void SettingsSidebarModel::setIsAdmin(bool isAdmin)
{
    if (m_isAdmin == isAdmin)
        return;
    m_isAdmin = isAdmin;
    Q_EMIT isAdminChanged();
    Q_EMIT shownGroupsChanged();
}

void SettingsSidebarModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    Q_EMIT shownGroupsChanged();
}

QVariantList SettingsSidebarModel::shownGroups() const
{
    QVariantList shown;
    for (const SettingsPageGroup &group : filter(groups(m_isAdmin), m_query)) {
        QVariantList pages;
        for (SettingsPage page : group.pages) {
            pages.append(QVariantMap{{QStringLiteral("page"), SettingsPages::rawValue(page)},
                                     {QStringLiteral("title"), SettingsPages::title(page)},
                                     {QStringLiteral("icon"), SettingsPages::icon(page)}});
        }
        shown.append(QVariantMap{{QStringLiteral("title"), group.title}, {QStringLiteral("pages"), pages}});
    }
    return shown;
}

bool SettingsSidebarModel::exitCommand()
{
    if (m_query.isEmpty())
        return true;
    setQuery(QString());
    return false;
}
