#pragma once

#include "ReferencePerson.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <qqmlintegration.h>

#include <optional>

class PeopleStore;

// One person of the find-people lists: the name, the "@username" line, why they are suggested,
// the profile link's tooltip, and the follow button's title and state from the store. A row of
// a suggestion can also hide it; a search result cannot.
class PersonRowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The find-people page makes its rows")
    Q_PROPERTY(QString personID READ personID CONSTANT)
    Q_PROPERTY(QVariant person READ personValue CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString handle READ handle CONSTANT)
    Q_PROPERTY(QString reason READ reason CONSTANT)
    Q_PROPERTY(QString profileHelp READ profileHelp CONSTANT)
    Q_PROPERTY(bool canHide READ canHide CONSTANT)
    Q_PROPERTY(QString followTitle READ followTitle NOTIFY followStateChanged)
    Q_PROPERTY(bool followEnabled READ followEnabled NOTIFY followStateChanged)
    Q_PROPERTY(bool followSecondary READ followSecondary NOTIFY followStateChanged)

public:
    PersonRowModel(PeopleStore *store, ReferencePerson person, std::optional<QString> reason, bool canHide,
                   QObject *parent = nullptr);

    const ReferencePerson &person() const { return m_person; }
    QString personID() const;
    QVariant personValue() const { return QVariant::fromValue(m_person); }
    QString name() const { return m_person.displayLabel(); }
    // "@" and the username whenever there is one, even empty; else empty.
    QString handle() const;
    QString reason() const { return m_reason.value_or(QString()); }
    QString profileHelp() const;
    bool canHide() const { return m_canHide; }
    bool followed() const;
    bool working() const;
    QString followTitle() const;
    bool followEnabled() const { return !followed() && !working(); }
    bool followSecondary() const { return followed(); }

    Q_INVOKABLE void follow();
    Q_INVOKABLE void hide();
    Q_INVOKABLE void openProfile();

Q_SIGNALS:
    void followStateChanged();

private:
    QPointer<PeopleStore> m_store;
    ReferencePerson m_person;
    std::optional<QString> m_reason;
    bool m_canHide = false;
};
