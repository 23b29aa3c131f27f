#include "CaptureDeviceSource.h"

CaptureDeviceSource::~CaptureDeviceSource() = default;
