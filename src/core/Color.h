#pragma once

#include <QColor>
#include <QString>

namespace Color {

// The opaque sRGB colour of a hex text such as "#3366FF". Every leading and trailing "#" is
// dropped; the rest is scanned as a hexadecimal number (leading white space and "0x" allowed,
// digits up to the first other character; none gives 0, overflow the largest 64-bit value);
// its lowest 24 bits are red, green and blue.
QColor fromHex(const QString &text);

} // namespace Color
