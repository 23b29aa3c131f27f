#pragma once

#include <QLoggingCategory>

// The account's diagnostic log, category "auth". Lines never carry a URL's values, a code, a
// token or a password.
Q_DECLARE_LOGGING_CATEGORY(lcAccountAuth)
