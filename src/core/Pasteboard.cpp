#include "Pasteboard.h"

#include "SystemPasteboard.h"

namespace {

Pasteboard *g_replacementPasteboard = nullptr;

} // namespace

Pasteboard *Pasteboard::shared()
{
    static SystemPasteboard system;
    return g_replacementPasteboard ? g_replacementPasteboard : &system;
}

void Pasteboard::setShared(Pasteboard *pasteboard)
{
    g_replacementPasteboard = pasteboard;
}
