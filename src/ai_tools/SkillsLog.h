#pragma once

#include <QLoggingCategory>

// Diagnostics of the skills export and the beacon registration, category "vorla.skills": one
// line each, never shown to the user. No line carries a beacon token.
Q_DECLARE_LOGGING_CATEGORY(lcSkills)
