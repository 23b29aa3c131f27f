#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Texts the kit derives from values.
class ShellFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShellFormat(QObject *parent = nullptr);

    // The figure of a ShellCount: the integer with the locale's digit grouping ("1,204").
    Q_INVOKABLE static QString count(qint64 value);
};
