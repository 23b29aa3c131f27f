#include "ApplicationFont.h"

#include "ShellFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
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

void prepare(const QList<QFont> &fonts)
{
    // The small letters, which make most of any interface text. (Capitals, figures and marks
    // too would cost this thread more than the window later saves with them.)
    const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Drawn as a window's text is drawn by the software renderer: into a 32-bit picture, with
    // the raster engine's glyph cache.
    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    for (const QFont &font : fonts) {
        QTextLayout layout(sample, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        layout.draw(&painter, QPointF());
    }
}

} // namespace ApplicationFont
