/*
 * Defines the starting values of shared world state, with all enable bits clear.
 */
#include "World.h"

uint32_t CWorld::s_enables = 0;
CiRect CWorld::s_chunkRect;
CiRect CWorld::s_prepareRect;
int32_t CWorld::s_prepareRectJumped = 0;
float CWorld::s_curTimeSec = 0.0f;
float CWorld::s_tickTimeSec = 0.0f;
int32_t CWorld::s_nearLod = 3;
int32_t CWorld::s_farLod = 2;
float CWorld::s_lodDist = 77.0f;
