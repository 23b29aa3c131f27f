#pragma once

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// QML face of the glyph catalogue. Creating it (on first use in an engine) installs the
// "glyph" image provider in that engine, so every ShellGlyph can load its artwork.
class GlyphSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static GlyphSource *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    static void installProvider(QQmlEngine &engine);

    // "image://glyph/<name>?color=%23rrggbb&weight=<w>" (%23aarrggbb for a translucent colour)
    static QUrl makeUrl(const QString &name, const QColor &color, int weight = 400);

    // Instance methods on purpose: compiled QML calls static ones without creating the
    // singleton, and creating it is what installs the provider.
    Q_INVOKABLE QUrl url(const QString &name, const QColor &color, int weight = 400) const;
    Q_INVOKABLE bool isAsset(const QString &name) const;
    Q_INVOKABLE int assetFrameSide(qreal size) const;
    Q_INVOKABLE bool isKnown(const QString &name) const;
    Q_INVOKABLE QStringList knownNames() const;

private:
    // Not default-constructible, so QML always goes through create().
    GlyphSource();
};
