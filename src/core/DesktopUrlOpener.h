#pragma once

#include "UrlOpener.h"

#include <chrono>

class Clock;

// Hands links to the desktop: every open runs "xdg-open <link>" and reads its answer, because
// xdg-open itself ends with an error where no program takes the link (no browser set up, or the
// one set up fails to start) while QDesktopServices only says that xdg-open started. Where xdg-open runs the browser
// itself (a plain window manager without a desktop's opener) it stays until the browser ends:
// still running after `answerTime`, it has started the browser.
class DesktopUrlOpener final : public UrlOpener
{
public:
    static constexpr std::chrono::seconds answerTime{4};

    // The computer's clock when null.
    explicit DesktopUrlOpener(Clock *clock = nullptr);

protected:
    bool openCheckedUrl(const QUrl &url) override;
    QCoro::Task<bool> openCheckedUrlAwaited(QUrl url) override;

private:
    Clock *m_clock;
};
