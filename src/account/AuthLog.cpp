#include "AuthLog.h"

Q_LOGGING_CATEGORY(lcAccountAuth, "auth")
