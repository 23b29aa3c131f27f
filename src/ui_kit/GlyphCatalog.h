#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Maps the glyph names used across the interface (symbol names such as "xmark" or
// "chevron.up.chevron.down", and our own "vorla-…" glyphs) to the SVG files bundled with
// this module.
namespace GlyphCatalog {

// How a symbol is painted from its outline artwork.
enum class GlyphFill {
    Outline,  // strokes only
    Filled,   // every shape filled in the glyph colour
    Knockout, // the first shape filled, the remaining strokes cut out of it
};

struct GlyphEntry {
    QString file; // resource path of the SVG
    GlyphFill fill = GlyphFill::Outline;
    bool known = true; // false: `file` is the stand-in for an unknown name
};

// Prefix of the glyphs drawn from our own artwork.
inline constexpr QStringView assetPrefix = u"vorla-";

bool isAssetGlyph(QStringView name);

// Side of the square frame of an asset glyph: size × 1.35, halves rounded away from zero.
int assetFrameSide(double size);

// The artwork for `name`. Unknown names fall back to a neutral stand-in so nothing is blank.
GlyphEntry entryFor(QStringView name);

// Every name with artwork of its own (symbol names and asset glyphs).
QStringList knownNames();

} // namespace GlyphCatalog
