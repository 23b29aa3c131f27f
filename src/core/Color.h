#pragma once

#include <QColor>
#include <QString>

namespace Color {

// The opaque sRGB colour of a hex text such as "#3366FF". Every leading and trailing "#" is
// dropped; the rest is scanned as a hexadecimal number (leading white space and "0x" allowed,
// digits up to the first other character; none gives 0, overflow the largest 64-bit value);
// its lowest 24 bits are red, green and blue.
QColor fromHex(const QString &text);

// True for a dark colour: exactly six hex digits once every "#" is removed, with a luminance
// 0.299 R + 0.587 G + 0.114 B (channels from 0 to 1) below 0.4. Any other text is not dark.
bool isDarkHexColor(const QString &text);

} // namespace Color
