#include "SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SystemPasteboard::copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void SystemPasteboard::copyImage(const QImage &image)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
}
