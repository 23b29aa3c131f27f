#pragma once

#include "DesignTokens.h"

// What the "analyze-image" edge function's answer decoded into.
struct ExtractionResult
{
    DesignTokens tokens;
};
