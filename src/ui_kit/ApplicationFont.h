#pragma once

#include <QFont>
#include <QList>

// The application's default font is the kit's (Inter, 13 px), so text that sets no font of its
// own (controls, dialogs, plain Text items) never falls back to another face.
namespace ApplicationFont {

void apply();

// Reads the desktop's fonts and the kit's family on a worker thread, so that the first window's
// text, made meanwhile on the GUI thread, finds them read instead of reading them itself.
void preload();

// Makes the calling thread's font engines for `fonts`, shapes a line of Latin text with each
// and draws it, so that text in those fonts made on this thread afterwards finds the faces
// open, the shaping tables read and the common glyphs drawn. Font engines and their glyph
// caches belong to the thread that made them: call it on the GUI thread, while it would wait
// anyway (for instance for QML compiling on the loader thread).
void prepare(const QList<QFont> &fonts);

} // namespace ApplicationFont
