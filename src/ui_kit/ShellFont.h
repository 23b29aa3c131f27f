#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The interface typeface: Inter, falling back to the system sans. Sizes are pixels at the
// standard 96 DPI and may be fractional (12.5); the desktop's text scaling (a logical DPI
// above 96, from Xft.dpi or the font scaling setting) enlarges them like every other text.
class ShellFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    static constexpr qreal standardDpi = 96.0;

    explicit ShellFont(QObject *parent = nullptr);

    static QString family();
    // `weight` is a QFont / QML Font weight (Font.Medium, Font.DemiBold…).
    Q_INVOKABLE static QFont font(qreal size, int weight = QFont::Normal, qreal letterSpacing = 0);
    // The same in the desktop's monospaced typeface (hex codes, code).
    Q_INVOKABLE static QFont monospaced(qreal size, int weight = QFont::Normal);
    // The interface typeface for numbers and timecodes: its figures all one width where Qt can
    // ask the font for them (tabular figures from Qt 6.6), else the typeface as it is.
    Q_INVOKABLE static QFont figures(qreal size, int weight = QFont::Normal);
    // Logical dots per inch of the primary screen: 96 unless the desktop scales text.
    static qreal logicalDpi();
};
