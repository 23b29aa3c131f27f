#include "Pasteboard.h"

#include "SystemPasteboard.h"

namespace {

Pasteboard *g_replacement = nullptr;

} // namespace

Pasteboard *Pasteboard::shared()
{
    static SystemPasteboard system;
    return g_replacement ? g_replacement : &system;
}

void Pasteboard::setShared(Pasteboard *pasteboard)
{
    g_replacement = pasteboard;
}
