#include "ShellFont.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

ShellFont::ShellFont(QObject *parent)
    : QObject(parent)
{
}

QString ShellFont::family()
{
    return QStringLiteral("Inter");
}

qreal ShellFont::logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0 ? dpi : 96.0;
}

QFont ShellFont::font(qreal pixelSize, int weight, qreal letterSpacing)
{
    QFont font;
    font.setFamilies({family(), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pixelSize * 72.0 / logicalDpi());
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}
