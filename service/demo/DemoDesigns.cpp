#include "DemoDesigns.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct Palette
{
    QColor background, surface, text, muted, primary, accent;
};

// Type scale (bar heights of a heading, a title and body text) and the corner radius.
struct Style
{
    double scale = 1.0;
    int radius = 8;
};

const QList<Palette> &palettes()
{
    static const QList<Palette> all{
        {QColor("#0F172A"), QColor("#1E293B"), QColor("#F1F5F9"), QColor("#94A3B8"), QColor("#6366F1"), QColor("#F472B6")},
        {QColor("#FAFAF9"), QColor("#FFFFFF"), QColor("#1C1917"), QColor("#A8A29E"), QColor("#EA580C"), QColor("#0EA5E9")},
        {QColor("#F0FDF4"), QColor("#FFFFFF"), QColor("#052E16"), QColor("#86A98F"), QColor("#16A34A"), QColor("#CA8A04")},
        {QColor("#FDF6EC"), QColor("#FFFFFF"), QColor("#3F2D20"), QColor("#B8A68F"), QColor("#D97706"), QColor("#7C3AED")},
        {QColor("#0B1120"), QColor("#131D36"), QColor("#E2E8F0"), QColor("#64748B"), QColor("#06B6D4"), QColor("#FACC15")},
        {QColor("#FFF1F2"), QColor("#FFFFFF"), QColor("#4C0519"), QColor("#C9A0AA"), QColor("#E11D48"), QColor("#2563EB")},
        {QColor("#FFFFFF"), QColor("#F4F4F5"), QColor("#18181B"), QColor("#A1A1AA"), QColor("#18181B"), QColor("#EF4444")},
        {QColor("#1A1025"), QColor("#2A1B3D"), QColor("#F5F3FF"), QColor("#8B7AAE"), QColor("#8B5CF6"), QColor("#34D399")},
    };
    return all;
}

void box(QPainter &p, const QRectF &r, const QColor &color, int radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, color);
}

// A line of "words": bars with gaps, as text looks from afar.
void words(QPainter &p, double x, double y, double width, double height, const QColor &color, int seed)
{
    double at = x;
    int i = seed;
    while (at < x + width - 12) {
        const double word = std::min(x + width - at, height * (2.0 + (i * 7 % 5)));
        box(p, QRectF(at, y, word, height), color, int(height / 3));
        at += word + height * 0.8;
        ++i;
    }
}

void paragraph(QPainter &p, double x, double y, double width, double height, const QColor &color, int lines, int seed)
{
    for (int line = 0; line < lines; ++line)
        words(p, x, y + line * height * 1.9, line == lines - 1 ? width * 0.6 : width, height, color, seed + line);
}

void dashboard(QPainter &p, const Palette &c, const Style &s, int seed)
{
    p.fillRect(0, 0, 1440, 900, c.background);
    p.fillRect(0, 0, 248, 900, c.surface);
    words(p, 28, 32, 120, 14 * s.scale, c.text, seed);
    for (int i = 0; i < 7; ++i) {
        if (i == 1)
            box(p, QRectF(16, 92 + i * 44, 216, 36), c.primary, s.radius);
        words(p, 32, 104 + i * 44, 110 + (i * 13 % 40), 10 * s.scale, i == 1 ? c.background : c.muted, seed + i);
    }
    words(p, 288, 40, 260, 20 * s.scale, c.text, seed);
    box(p, QRectF(1236, 32, 164, 40), c.primary, s.radius);
    for (int i = 0; i < 4; ++i) {
        const QRectF card(288 + i * 282, 112, 258, 128);
        box(p, card, c.surface, s.radius);
        words(p, card.x() + 20, card.y() + 24, 120, 9 * s.scale, c.muted, seed + i);
        words(p, card.x() + 20, card.y() + 60, 90, 24 * s.scale, c.text, seed + i);
        box(p, QRectF(card.x() + 20, card.y() + 100, 56, 10), i == 2 ? c.accent : c.primary, 5);
    }
    const QRectF chart(288, 272, 700, 360);
    box(p, chart, c.surface, s.radius);
    for (int i = 0; i < 12; ++i) {
        const double h = 60 + (i * 37 + seed * 11) % 220;
        box(p, QRectF(chart.x() + 32 + i * 54, chart.bottom() - 32 - h, 30, h), i % 4 == 3 ? c.accent : c.primary, s.radius / 3);
    }
    const QRectF list(1012, 272, 388, 360);
    box(p, list, c.surface, s.radius);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? c.accent : c.primary);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(list.x() + 20, list.y() + 24 + i * 54, 28, 28));
        words(p, list.x() + 64, list.y() + 34 + i * 54, 200, 9 * s.scale, c.text, seed + i);
    }
    for (int row = 0; row < 4; ++row)
        words(p, 288, 668 + row * 52, 1100, 10 * s.scale, row == 0 ? c.muted : c.text, seed + row);
}

void landing(QPainter &p, const Palette &c, const Style &s, int seed)
{
    p.fillRect(0, 0, 1440, 900, c.background);
    words(p, 80, 36, 110, 16 * s.scale, c.text, seed);
    for (int i = 0; i < 4; ++i)
        words(p, 760 + i * 120, 40, 80, 10 * s.scale, c.muted, seed + i);
    box(p, QRectF(1240, 26, 120, 40), c.primary, s.radius);
    // The hero: a heading of two lines, a line of lede, two calls to action.
    words(p, 240, 190, 960, 44 * s.scale, c.text, seed);
    words(p, 360, 190 + 76 * s.scale, 720, 44 * s.scale, c.text, seed + 3);
    paragraph(p, 420, 360, 600, 12 * s.scale, c.muted, 2, seed);
    box(p, QRectF(560, 450, 150, 52), c.primary, s.radius);
    box(p, QRectF(730, 450, 150, 52), c.surface, s.radius);
    for (int i = 0; i < 3; ++i) {
        const QRectF card(120 + i * 410, 580, 380, 240);
        box(p, card, c.surface, s.radius);
        box(p, QRectF(card.x() + 28, card.y() + 28, 44, 44), i == 1 ? c.accent : c.primary, s.radius);
        words(p, card.x() + 28, card.y() + 100, 200, 16 * s.scale, c.text, seed + i);
        paragraph(p, card.x() + 28, card.y() + 140, 320, 9 * s.scale, c.muted, 3, seed + i);
    }
}

void cardGrid(QPainter &p, const Palette &c, const Style &s, int seed)
{
    p.fillRect(0, 0, 1440, 900, c.background);
    words(p, 64, 40, 280, 28 * s.scale, c.text, seed);
    for (int i = 0; i < 5; ++i)
        box(p, QRectF(64 + i * 124, 104, 108, 34), i == 0 ? c.primary : c.surface, 17);
    for (int i = 0; i < 8; ++i) {
        const QRectF card(64 + (i % 4) * 334, 168 + (i / 4) * 356, 310, 332);
        box(p, card, c.surface, s.radius);
        QLinearGradient fill(card.topLeft(), card.topLeft() + QPointF(310, 180));
        fill.setColorAt(0, i % 3 == 0 ? c.accent : c.primary);
        fill.setColorAt(1, c.background);
        QPainterPath image;
        image.addRoundedRect(QRectF(card.x() + 12, card.y() + 12, 286, 180), s.radius, s.radius);
        p.fillPath(image, fill);
        words(p, card.x() + 16, card.y() + 214, 200, 14 * s.scale, c.text, seed + i);
        paragraph(p, card.x() + 16, card.y() + 250, 270, 9 * s.scale, c.muted, 2, seed + i);
    }
}

void phone(QPainter &p, const Palette &c, const Style &s, int seed)
{
    p.fillRect(0, 0, 390, 844, c.background);
    words(p, 24, 18, 40, 9, c.text, seed);
    words(p, 24, 72, 180, 26 * s.scale, c.text, seed);
    box(p, QRectF(16, 128, 358, 44), c.surface, s.radius);
    for (int i = 0; i < 7; ++i) {
        const double y = 196 + i * 72;
        p.setBrush(i % 3 == 1 ? c.accent : c.primary);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(20, y, 44, 44));
        words(p, 80, y + 6, 180, 11 * s.scale, c.text, seed + i);
        words(p, 80, y + 28, 220, 8 * s.scale, c.muted, seed + i + 1);
    }
    box(p, QRectF(294, 690, 64, 64), c.primary, 32);
    p.fillRect(0, 770, 390, 74, c.surface);
    for (int i = 0; i < 4; ++i)
        box(p, QRectF(38 + i * 90, 790, 26, 26), i == 0 ? c.primary : c.muted, s.radius / 2);
}

struct Kind
{
    const char *category;
    const char *platform;
    QSize size;
    void (*draw)(QPainter &, const Palette &, const Style &, int);
};

const Kind kinds[] = {{"Dashboard", "desktop_app", {1440, 900}, &dashboard},
                      {"Landing Page", "website", {1440, 900}, &landing},
                      {"Cards", "website", {1440, 900}, &cardGrid},
                      {"Mobile App", "ios_app", {390, 844}, &phone}};

const char *const names[] = {"Orbit Analytics", "Harbor", "Field Notes", "Tidepool", "Northwind Console", "Saffron",
                             "Gallery Wall", "Pocket Budget", "Lumen Metrics", "Atlas Travel", "Moodboard", "Daybook",
                             "Signal Ops", "Juniper Studio", "Shelf", "Trailhead", "Quarry Reports", "Bloom Shop",
                             "Palette Club", "Nightjar"};

} // namespace

namespace DemoDesigns {

Design draw(int index)
{
    const int person = index / designsPerPerson;
    const int n = index % designsPerPerson;
    // Each person leans one way (a home palette, a style) and strays now and then.
    const Kind &kind = kinds[(person + n) % 4];
    const Palette &palette = palettes()[size_t((person * 3 + (n == 3 ? 5 : 0)) % palettes().size())];
    const Style style{0.85 + 0.15 * ((person + n) % 3), (person % 3) * 8};
    QImage image(kind.size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    kind.draw(painter, palette, style, index);
    painter.end();
    return {person, QString::fromLatin1(names[index]), QString::fromLatin1(kind.category), QString::fromLatin1(kind.platform),
            image};
}

} // namespace DemoDesigns
