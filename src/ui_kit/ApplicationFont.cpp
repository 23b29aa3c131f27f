#include "ApplicationFont.h"

#include "ShellFont.h"

#include <QGuiApplication>

namespace ApplicationFont {

void apply()
{
    QGuiApplication::setFont(ShellFont::font(13));
}

} // namespace ApplicationFont
