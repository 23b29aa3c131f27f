#include "ScreenCaptureBackend.h"

ScreenCaptureBackend::~ScreenCaptureBackend() = default;
