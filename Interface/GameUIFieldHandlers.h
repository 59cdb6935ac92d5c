// The interface's field watches on the object mirror's per-object handler lists: a
// GAMEUIFIELDHANDLER runs when the watched bytes of the object's block change.
// Nothing is watched for an object not in view. Main thread only.
#pragma once

#include <cstdint>

#include "GameUIServices.h"

void GameUIAddFieldHandler(uint64_t guid, uint32_t block, uint32_t offset, uint32_t bytes, GAMEUIFIELDHANDLER handler);
void GameUIRemoveFieldHandler(uint64_t guid, uint32_t block, uint32_t offset, GAMEUIFIELDHANDLER handler);
