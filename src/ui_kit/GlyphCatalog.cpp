#include "GlyphCatalog.h"

#include <QHash>

#include <cmath>

namespace GlyphCatalog {
namespace {

struct SymbolRow {
    QStringView name;
    QStringView lucide;
    GlyphFill fill;
};

// Symbol name → Lucide artwork (icons/lucide, ISC licence).
constexpr SymbolRow symbolRows[] = {
    {u"apple.logo", u"apple", GlyphFill::Outline},
    {u"archivebox", u"archive", GlyphFill::Outline},
    {u"arrow.clockwise", u"rotate-cw", GlyphFill::Outline},
    {u"arrow.down.right.and.arrow.up.left", u"minimize-2", GlyphFill::Outline},
    {u"arrow.down.to.line", u"arrow-down-to-line", GlyphFill::Outline},
    {u"arrow.left", u"arrow-left", GlyphFill::Outline},
    {u"arrow.right", u"arrow-right", GlyphFill::Outline},
    {u"arrow.triangle.2.circlepath", u"refresh-cw", GlyphFill::Outline},
    {u"arrow.up", u"arrow-up", GlyphFill::Outline},
    {u"arrow.up.arrow.down", u"arrow-up-down", GlyphFill::Outline},
    {u"arrow.up.forward.square", u"square-arrow-up-right", GlyphFill::Outline},
    {u"arrow.up.left.and.arrow.down.right", u"maximize-2", GlyphFill::Outline},
    {u"arrow.up.right", u"arrow-up-right", GlyphFill::Outline},
    {u"arrow.up.right.square", u"square-arrow-up-right", GlyphFill::Outline},
    {u"arrow.uturn.backward", u"undo-2", GlyphFill::Outline},
    {u"bell", u"bell", GlyphFill::Outline},
    {u"bell.fill", u"bell", GlyphFill::Filled},
    {u"bookmark", u"bookmark", GlyphFill::Outline},
    {u"bookmark.fill", u"bookmark", GlyphFill::Filled},
    {u"bookmark.slash", u"bookmark-off", GlyphFill::Outline},
    {u"briefcase", u"briefcase", GlyphFill::Outline},
    {u"bubble.left", u"message-circle", GlyphFill::Outline},
    {u"bubble.left.and.text.bubble.right", u"messages-square", GlyphFill::Outline},
    {u"bubble.left.fill", u"message-circle", GlyphFill::Filled},
    {u"camera.viewfinder", u"scan", GlyphFill::Outline},
    {u"chart.bar", u"chart-column", GlyphFill::Outline},
    {u"chart.line.uptrend.xyaxis", u"chart-line", GlyphFill::Outline},
    {u"checkmark", u"check", GlyphFill::Outline},
    {u"checkmark.circle", u"circle-check", GlyphFill::Outline},
    {u"checkmark.circle.fill", u"circle-check", GlyphFill::Knockout},
    {u"checkmark.seal.fill", u"badge-check", GlyphFill::Knockout},
    {u"chevron.down", u"chevron-down", GlyphFill::Outline},
    {u"chevron.left", u"chevron-left", GlyphFill::Outline},
    {u"chevron.left.forwardslash.chevron.right", u"code", GlyphFill::Outline},
    {u"chevron.right", u"chevron-right", GlyphFill::Outline},
    {u"chevron.up.chevron.down", u"chevrons-up-down", GlyphFill::Outline},
    {u"circle", u"circle", GlyphFill::Outline},
    {u"clock.arrow.circlepath", u"history", GlyphFill::Outline},
    {u"cursorarrow.click.2", u"mouse-pointer-click", GlyphFill::Outline},
    {u"cursorarrow.rays", u"mouse-pointer-2", GlyphFill::Outline},
    {u"desktopcomputer", u"monitor", GlyphFill::Outline},
    {u"display", u"monitor", GlyphFill::Outline},
    {u"doc.on.doc", u"copy", GlyphFill::Outline},
    {u"doc.text", u"file-text", GlyphFill::Outline},
    {u"ellipsis", u"ellipsis", GlyphFill::Outline},
    {u"envelope", u"mail", GlyphFill::Outline},
    {u"exclamationmark.circle", u"circle-alert", GlyphFill::Outline},
    {u"exclamationmark.triangle.fill", u"triangle-alert", GlyphFill::Knockout},
    {u"eye", u"eye", GlyphFill::Outline},
    {u"eye.slash", u"eye-off", GlyphFill::Outline},
    {u"eyedropper.halffull", u"pipette", GlyphFill::Outline},
    {u"folder", u"folder", GlyphFill::Outline},
    {u"folder.fill", u"folder", GlyphFill::Filled},
    {u"forward.end", u"skip-forward", GlyphFill::Outline},
    {u"gearshape", u"settings", GlyphFill::Outline},
    {u"globe", u"globe", GlyphFill::Outline},
    {u"hand.raised", u"hand", GlyphFill::Outline},
    {u"hand.tap", u"pointer", GlyphFill::Outline},
    {u"hand.thumbsdown", u"thumbs-down", GlyphFill::Outline},
    {u"hand.thumbsdown.fill", u"thumbs-down", GlyphFill::Filled},
    {u"hand.thumbsup", u"thumbs-up", GlyphFill::Outline},
    {u"hand.wave", u"hand", GlyphFill::Outline},
    {u"heart", u"heart", GlyphFill::Outline},
    {u"heart.fill", u"heart", GlyphFill::Filled},
    {u"house", u"house", GlyphFill::Outline},
    {u"house.fill", u"house", GlyphFill::Filled},
    {u"icloud.slash", u"cloud-off", GlyphFill::Outline},
    {u"infinity", u"infinity", GlyphFill::Outline},
    {u"ipad", u"tablet", GlyphFill::Outline},
    {u"iphone", u"smartphone", GlyphFill::Outline},
    {u"key", u"key", GlyphFill::Outline},
    {u"keyboard", u"keyboard", GlyphFill::Outline},
    {u"lightbulb", u"lightbulb", GlyphFill::Outline},
    {u"link", u"link", GlyphFill::Outline},
    {u"list.bullet", u"list", GlyphFill::Outline},
    {u"list.bullet.rectangle", u"clipboard-list", GlyphFill::Outline},
    {u"lock", u"lock", GlyphFill::Outline},
    {u"lock.fill", u"lock", GlyphFill::Filled},
    {u"macwindow", u"app-window", GlyphFill::Outline},
    {u"magnifyingglass", u"search", GlyphFill::Outline},
    {u"map", u"map", GlyphFill::Outline},
    {u"mappin", u"map-pin", GlyphFill::Outline},
    {u"mappin.and.ellipse", u"map-pin", GlyphFill::Outline},
    {u"message", u"message-circle", GlyphFill::Outline},
    {u"minus", u"minus", GlyphFill::Outline},
    {u"minus.circle", u"circle-minus", GlyphFill::Outline},
    {u"minus.circle.fill", u"circle-minus", GlyphFill::Knockout},
    {u"minus.magnifyingglass", u"zoom-out", GlyphFill::Outline},
    {u"paintbrush", u"paintbrush", GlyphFill::Outline},
    {u"paintpalette", u"palette", GlyphFill::Outline},
    {u"paperclip", u"paperclip", GlyphFill::Outline},
    {u"pause.fill", u"pause", GlyphFill::Filled},
    {u"pencil", u"pencil", GlyphFill::Outline},
    {u"person.2", u"users", GlyphFill::Outline},
    {u"person.2.fill", u"users", GlyphFill::Filled},
    {u"person.badge.plus", u"user-plus", GlyphFill::Outline},
    {u"person.crop.circle", u"circle-user", GlyphFill::Outline},
    {u"person.crop.circle.badge.xmark", u"user-round-x", GlyphFill::Outline},
    {u"person.fill.badge.plus", u"user-plus", GlyphFill::Outline},
    {u"photo", u"image", GlyphFill::Outline},
    {u"photo.badge.exclamationmark", u"image-off", GlyphFill::Outline},
    {u"photo.on.rectangle.angled", u"images", GlyphFill::Outline},
    {u"play.fill", u"play", GlyphFill::Filled},
    {u"play.rectangle", u"square-play", GlyphFill::Outline},
    {u"plus", u"plus", GlyphFill::Outline},
    {u"plus.circle.fill", u"circle-plus", GlyphFill::Knockout},
    {u"plus.magnifyingglass", u"zoom-in", GlyphFill::Outline},
    {u"plus.viewfinder", u"scan", GlyphFill::Outline},
    {u"power", u"power", GlyphFill::Outline},
    {u"powerplug", u"plug", GlyphFill::Outline},
    {u"record.circle", u"circle-dot", GlyphFill::Outline},
    {u"rectangle.3.group", u"layout-dashboard", GlyphFill::Outline},
    {u"rectangle.center.inset.filled", u"picture-in-picture-2", GlyphFill::Outline},
    {u"rectangle.dashed", u"square-dashed", GlyphFill::Outline},
    {u"rectangle.portrait", u"rectangle-vertical", GlyphFill::Outline},
    {u"rectangle.split.3x1", u"columns-3", GlyphFill::Outline},
    {u"rectangle.stack", u"gallery-vertical-end", GlyphFill::Outline},
    {u"safari", u"compass", GlyphFill::Outline},
    {u"scope", u"crosshair", GlyphFill::Outline},
    {u"shippingbox", u"package", GlyphFill::Outline},
    {u"sidebar.left", u"panel-left", GlyphFill::Outline},
    {u"sidebar.right", u"panel-right", GlyphFill::Outline},
    {u"slider.horizontal.3", u"sliders-horizontal", GlyphFill::Outline},
    {u"smartphone", u"smartphone", GlyphFill::Outline},
    {u"sparkle", u"sparkle", GlyphFill::Outline},
    {u"sparkles", u"sparkles", GlyphFill::Outline},
    {u"square.and.arrow.up", u"share", GlyphFill::Outline},
    {u"square.and.pencil", u"square-pen", GlyphFill::Outline},
    {u"square.grid.2x2", u"layout-grid", GlyphFill::Outline},
    {u"square.stack", u"layers", GlyphFill::Outline},
    {u"star", u"star", GlyphFill::Outline},
    {u"star.fill", u"star", GlyphFill::Filled},
    {u"star.slash", u"star-off", GlyphFill::Outline},
    {u"star.square", u"square-star", GlyphFill::Outline},
    {u"stop.circle", u"circle-stop", GlyphFill::Outline},
    {u"terminal", u"terminal", GlyphFill::Outline},
    {u"terminal.fill", u"square-terminal", GlyphFill::Outline},
    {u"text.book.closed", u"book-text", GlyphFill::Outline},
    {u"text.bubble", u"message-square-text", GlyphFill::Outline},
    {u"text.magnifyingglass", u"text-search", GlyphFill::Outline},
    {u"textformat", u"type", GlyphFill::Outline},
    {u"trash", u"trash-2", GlyphFill::Outline},
    {u"tray.and.arrow.down", u"download", GlyphFill::Outline},
    {u"viewfinder", u"scan", GlyphFill::Outline},
    {u"wand.and.stars", u"wand-sparkles", GlyphFill::Outline},
    {u"wifi.exclamationmark", u"wifi-off", GlyphFill::Outline},
    {u"wifi.slash", u"wifi-off", GlyphFill::Outline},
    {u"wind", u"wind", GlyphFill::Outline},
    {u"wrench.adjustable", u"wrench", GlyphFill::Outline},
    {u"wrench.and.screwdriver", u"wrench", GlyphFill::Outline},
    {u"xmark", u"x", GlyphFill::Outline},
    {u"xmark.circle", u"circle-x", GlyphFill::Outline},
    {u"xmark.circle.fill", u"circle-x", GlyphFill::Knockout},
};

// Our own artwork (icons/vorla).
constexpr QStringView assetGlyphs[] = {
    u"vorla-collections", u"vorla-connect-ai", u"vorla-critique", u"vorla-discover",
    u"vorla-sidebar",     u"vorla-swipe",      u"vorla-upload",
};

// Single-colour logos of the AI clients the app connects to (icons/integrations), drawn as
// template images like the symbols.
constexpr QStringView integrationLogos[] = {
    u"integration-claude", u"integration-claude-code", u"integration-codex", u"integration-cursor",
    u"integration-openai",
};

constexpr QStringView fallbackLucide = u"shapes";

QString resourceRoot()
{
    return QStringLiteral(":/qt/qml/Vorla/UiKit/icons/");
}

QString lucideFile(QStringView lucide)
{
    return resourceRoot() + QStringLiteral("lucide/") + lucide.toString() + QStringLiteral(".svg");
}

const QHash<QString, GlyphEntry> &catalog()
{
    static const QHash<QString, GlyphEntry> entries = [] {
        QHash<QString, GlyphEntry> map;
        for (const SymbolRow &row : symbolRows)
            map.insert(row.name.toString(), GlyphEntry{lucideFile(row.lucide), row.fill});
        for (QStringView asset : assetGlyphs)
            map.insert(asset.toString(), GlyphEntry{resourceRoot() + QStringLiteral("vorla/") + asset.toString() + QStringLiteral(".svg")});
        for (QStringView logo : integrationLogos)
            map.insert(logo.toString(), GlyphEntry{resourceRoot() + QStringLiteral("integrations/") + logo.toString() + QStringLiteral(".svg")});
        return map;
    }();
    return entries;
}

} // namespace

bool isAssetGlyph(QStringView name)
{
    return name.startsWith(assetPrefix);
}

int assetFrameSide(double size)
{
    return static_cast<int>(std::lround(size * 1.35));
}

GlyphEntry entryFor(QStringView name)
{
    const auto &entries = catalog();
    const auto it = entries.constFind(name.toString());
    if (it != entries.constEnd())
        return *it;
    return GlyphEntry{lucideFile(fallbackLucide), GlyphFill::Outline, false};
}

QStringList knownNames()
{
    QStringList names = catalog().keys();
    names.sort();
    return names;
}

} // namespace GlyphCatalog
