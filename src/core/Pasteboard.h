#pragma once

#include <QImage>
#include <QString>

// The desktop's clipboard as the app writes it: copying replaces everything on it.
//
//   Pasteboard::shared()->copyText(link);
//
// Tests install a recording pasteboard with setShared().
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    // Clears the clipboard and puts `text` on it as plain text.
    virtual void copyText(const QString &text) = 0;
    // Clears the clipboard and puts `image` on it.
    virtual void copyImage(const QImage &image) = 0;

    // The application's pasteboard: the desktop's clipboard unless replaced.
    static Pasteboard *shared();
    // Replaces the shared pasteboard (tests); nullptr restores the desktop's.
    static void setShared(Pasteboard *pasteboard);
};
