#include "SettingsPage.h"

#include <array>

namespace {

struct PageText
{
    SettingsPage page;
    const char16_t *raw;
    const char16_t *title;
    const char16_t *icon;
    const char16_t *keywords;
};

constexpr std::array<PageText, 9> pageTexts{{
    {SettingsPage::general, u"general", u"General", u"gearshape", u"update launch menu bar private"},
    {SettingsPage::account, u"account", u"Account", u"person.crop.circle",
     u"name username email password public profile sign out log out"},
    {SettingsPage::notifications, u"notifications", u"Notifications", u"bell", u"reminders push email"},
    {SettingsPage::capture, u"capture", u"Capture & shortcuts", u"keyboard",
     u"keyboard shortcut screen recording permission"},
    {SettingsPage::iPhone, u"iPhone", u"Vorla for iPhone", u"iphone", u"ios app store qr"},
    {SettingsPage::apiKey, u"apiKey", u"OpenAI API key", u"key", u"openai byok key"},
    {SettingsPage::aiTools, u"aiTools", u"AI tools", u"vorla-connect-ai", u"mcp claude cursor codex connect"},
    {SettingsPage::skills, u"skills", u"Skill files", u"doc.text", u"export skill claude codex local"},
    {SettingsPage::admin, u"admin", u"Admin", u"wrench.and.screwdriver", u"debug simulate"},
}};

const PageText &textOf(SettingsPage page)
{
    return pageTexts[static_cast<std::size_t>(page)];
}

} // namespace

namespace SettingsPages {

QList<SettingsPage> all()
{
    QList<SettingsPage> pages;
    for (const PageText &text : pageTexts)
        pages.append(text.page);
    return pages;
}

QString rawValue(SettingsPage page)
{
    return QString::fromUtf16(textOf(page).raw);
}

std::optional<SettingsPage> fromRawValue(const QString &raw)
{
    for (const PageText &text : pageTexts) {
        if (raw == QString::fromUtf16(text.raw))
            return text.page;
    }
    return std::nullopt;
}

QString title(SettingsPage page)
{
    return QString::fromUtf16(textOf(page).title);
}

QString icon(SettingsPage page)
{
    return QString::fromUtf16(textOf(page).icon);
}

QString keywords(SettingsPage page)
{
    return QString::fromUtf16(textOf(page).keywords);
}

} // namespace SettingsPages
