#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The designs of the demo community, drawn here with QPainter: dashboards, landing pages,
// card grids and phone screens in varied palettes, type scales and corner radii, at
// 1440×900 and 390×844. Words are drawn as bars, so no font is needed. The same list every
// time.
namespace DemoDesigns {

struct Design
{
    int person = 0;       // index of its demo person
    QString name;
    QString category;     // the category name the library shows
    QString platform;     // a platform code
    QImage image;
};

inline constexpr int peopleCount = 5;
inline constexpr int designsPerPerson = 4;
inline constexpr int designCount = peopleCount * designsPerPerson;

// Design `index` (0 to designCount - 1), the designs of a person one after another. Safe to
// call from several threads at once.
Design draw(int index);

} // namespace DemoDesigns
