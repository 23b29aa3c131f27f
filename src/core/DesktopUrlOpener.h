#pragma once

#include "UrlOpener.h"

// Hands links to the desktop (xdg-open through QDesktopServices).
class DesktopUrlOpener final : public UrlOpener
{
protected:
    bool openCheckedUrl(const QUrl &url) override;
};
