#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

struct ReferencePerson;

// The letters a person's avatar shows without a picture: the first whole character of the first
// two words of the person's label (split at spaces only), in upper case; "?" when the label has
// no word. QML: ReferenceAvatarInitials.of(person.displayLabel).
class ReferenceAvatarInitials : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ReferenceAvatarInitials(QObject *parent = nullptr);

    Q_INVOKABLE static QString of(const QString &label);
    static QString of(const ReferencePerson &person);
};
