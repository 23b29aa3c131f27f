#pragma once

#include "Pasteboard.h"

// The desktop's clipboard through QClipboard (the selection buffer is left alone).
class SystemPasteboard final : public Pasteboard
{
public:
    void copyText(const QString &text) override;
    void copyImage(const QImage &image) override;
};
