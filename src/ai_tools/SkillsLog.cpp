#include "SkillsLog.h"

Q_LOGGING_CATEGORY(lcSkills, "vorla.skills")
