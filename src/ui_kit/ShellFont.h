#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The interface typeface: Inter, falling back to the system sans. Sizes are given in
// logical pixels and may be fractional (12.5), which QFont only takes as a point size.
class ShellFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    explicit ShellFont(QObject *parent = nullptr);

    static QString family();
    // `weight` is a QFont / QML Font weight (Font.Medium, Font.DemiBold…).
    Q_INVOKABLE static QFont font(qreal pixelSize, int weight = QFont::Normal, qreal letterSpacing = 0);
    // Logical dots per inch that turn a point size into pixels for this application.
    static qreal logicalDpi();
};
