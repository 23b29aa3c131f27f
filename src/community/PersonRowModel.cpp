#include "PersonRowModel.h"

#include "PeopleStore.h"
#include "UrlOpener.h"
#include "UuidText.h"

PersonRowModel::PersonRowModel(PeopleStore *store, ReferencePerson person, std::optional<QString> reason, bool canHide,
                               QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_person(std::move(person))
    , m_reason(std::move(reason))
    , m_canHide(canHide)
{
    if (store) {
        connect(store, &PeopleStore::followedIDsChanged, this, &PersonRowModel::followStateChanged);
        connect(store, &PeopleStore::workingIDsChanged, this, &PersonRowModel::followStateChanged);
    }
}

QString PersonRowModel::personID() const
{
    return UuidText::lower(m_person.id);
}

QString PersonRowModel::handle() const
{
    return m_person.username ? QStringLiteral("@") + *m_person.username : QString();
}

QString PersonRowModel::profileHelp() const
{
    return m_person.username ? QStringLiteral("Open @") + *m_person.username + QStringLiteral(" on the web") : QString();
}

bool PersonRowModel::followed() const
{
    return m_store && m_store->followedIDs().contains(m_person.id);
}

bool PersonRowModel::working() const
{
    return m_store && m_store->workingIDs().contains(m_person.id);
}

QString PersonRowModel::followTitle() const
{
    if (followed())
        return QStringLiteral("Following");
    if (working())
        return QStringLiteral("Following…");
    return QStringLiteral("Follow");
}

void PersonRowModel::follow()
{
    if (m_store && followEnabled())
        m_store->follow(m_person); // runs on by itself
}

void PersonRowModel::hide()
{
    if (m_store && m_canHide)
        m_store->dismiss(m_person.id); // runs on by itself
}

void PersonRowModel::openProfile()
{
    if (const std::optional<QUrl> url = m_person.profileURL())
        UrlOpener::shared()->open(*url);
}
