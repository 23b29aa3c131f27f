#pragma once

#include "SettingsPageGroup.h"

#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

// The settings sidebar's list: the page groups (the developer group only for the
// administrator) narrowed by the search query, and what Esc does.
class SettingsSidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAdmin READ isAdmin WRITE setIsAdmin NOTIFY isAdminChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // [{title, pages: [{page, title, icon}]}] of the groups that keep a page.
    Q_PROPERTY(QVariantList shownGroups READ shownGroups NOTIFY shownGroupsChanged)

public:
    explicit SettingsSidebarModel(QObject *parent = nullptr);

    // "Personal", the untitled group of the OpenAI key, "Integrations", and "Developer" when
    // `isAdmin`.
    static QList<SettingsPageGroup> groups(bool isAdmin);
    // The pages whose title, else keywords, contain the query (spaces and tabs at both ends
    // dropped, any case); groups left without a page are dropped.
    static QList<SettingsPageGroup> filter(const QList<SettingsPageGroup> &groups, const QString &query);

    bool isAdmin() const { return m_isAdmin; }
    void setIsAdmin(bool isAdmin);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList shownGroups() const;

    // Esc: clears a query that holds any text (spaces too) and answers false; answers true,
    // leave the settings, when the query is already empty.
    Q_INVOKABLE bool exitCommand();

Q_SIGNALS:
    void isAdminChanged();
    void queryChanged();
    void shownGroupsChanged();

private:
    bool m_isAdmin = false;
    QString m_query;
};
