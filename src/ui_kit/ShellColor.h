#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Colours views make from data: ShellColor.fromHex(token.hex).
class ShellColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShellColor(QObject *parent = nullptr);

    // The opaque colour of a palette entry's hex text ("#3366FF", "3366ff"), read as
    // Color::fromHex reads it.
    Q_INVOKABLE static QColor fromHex(const QString &text);
};
