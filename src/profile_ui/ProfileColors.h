#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

// The two accent colours of the profile sections, each made once from its hex text: green
// marks change, new material and the update banner; amber belongs to the first-profile guide.
class ProfileColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor profileGreen READ green CONSTANT)
    Q_PROPERTY(QColor profileAmber READ amber CONSTANT)

public:
    explicit ProfileColors(QObject *parent = nullptr);

    static QColor profileGreen();
    static QColor profileAmber();

private:
    QColor green() const { return profileGreen(); }
    QColor amber() const { return profileAmber(); }
};
