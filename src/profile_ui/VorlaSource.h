#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// One row of the "What shapes your vorla" card: an input of the profile with its count, a
// detail line, the items new since the last update, an optional badge, its icon (a glyph, or an
// image that fills the icon tile), whether a click on the row opens something, and the title
// of its button. The card reports clicks by `id`.
struct VorlaSource
{
    QString id;
    QString label;
    qint64 count = 0;
    QString detail;
    qint64 fresh = 0;
    std::optional<QString> badge;
    QString icon;         // a glyph name
    qreal iconSize = 14;
    QUrl iconImage;       // shown instead of the glyph when set
    bool opens = false;   // the row itself can be clicked
    QString actionTitle;

    // A map with the field names as keys (how QML hands a row in); missing keys keep defaults.
    static VorlaSource fromVariant(const QVariantMap &map);

    friend bool operator==(const VorlaSource &, const VorlaSource &) = default;
};
