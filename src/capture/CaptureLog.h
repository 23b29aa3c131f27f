#pragma once

#include <QLoggingCategory>

// The capture subsystem's log ("vorla.capture").
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
