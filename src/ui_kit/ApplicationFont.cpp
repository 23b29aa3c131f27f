#include "ApplicationFont.h"

#include "ShellFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QThreadPool>

namespace ApplicationFont {

void apply()
{
    QGuiApplication::setFont(ShellFont::font(13));
}

void preload()
{
    // The font database serialises its callers: the GUI thread, needing fonts before this
    // finishes, waits for it rather than reading them a second time.
    QThreadPool::globalInstance()->start([] { QFontDatabase::styles(ShellFont::family()); });
}

} // namespace ApplicationFont
