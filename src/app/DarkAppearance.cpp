#include "DarkAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QQuickStyle>

namespace DarkAppearance {

void apply()
{
    // The style must be chosen before the first control loads, and the palette never changes:
    // later calls (each window that appears asks for the dark appearance) find it in place.
    static bool applied = false;
    if (applied)
        return;
    applied = true;
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QPalette p;
    const QColor window(0x16, 0x16, 0x18);
    const QColor base(0x1e, 0x1e, 0x21);
    const QColor text(0xf2, 0xf2, 0xf4);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x2a, 0x2a, 0x2e));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x90));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7b, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6f, 0xa0, 0xff));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x76));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x76));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x76));
    QApplication::setPalette(p);
}

} // namespace DarkAppearance
