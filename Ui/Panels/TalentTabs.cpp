/*
 * Answers 0 points spent for whatever talent tab is asked.
 */
#include "TalentTabs.h"

uint32_t TalentTabsGetPointsSpent(int32_t) { return 0; }
