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
    return dpi > 0 ? dpi : standardDpi;
}

QFont ShellFont::font(qreal size, int weight, qreal letterSpacing)
{
    QFont font;
    font.setFamilies({family(), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    // A point size, so that text is drawn at the screen's logical DPI: `size` pixels at 96 DPI,
    // more where the desktop scales text up.
    font.setPointSizeF(size * 72.0 / standardDpi);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * logicalDpi() / standardDpi);
    return font;
}

QFont ShellFont::figures(qreal size, int weight)
{
    QFont numbers = font(size, weight);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    numbers.setFeature(QFont::Tag("tnum"), 1);
#endif
    return numbers;
}

QFont ShellFont::monospaced(qreal size, int weight)
{
    QFont mono = font(size, weight);
    mono.setFamilies({QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    return mono;
}
