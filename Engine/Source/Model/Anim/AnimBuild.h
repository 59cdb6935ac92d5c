// Steps shared by the builders: sizing the data and the first instance, the status
// table, the pruning of inherit-exclusion bits and the finishing flags.
#pragma once

#include "Model/Anim/AnimData.h"

struct ANIMCOUNTS {
  uint32_t helpers, lights, attachments, bones, emitters2, ribbons, events;
  uint32_t geosetAnims, cameras, layers;
  uint32_t Objects() const { return helpers + lights + attachments + bones + emitters2 + ribbons + events; }
};

CAnim* AnimAllocate(const ANIMCOUNTS& counts);
// False when some object id has no object or a record lies outside its status array.
bool AnimBuildStatusTable(CAnim* unique);
void AnimMarkInheritance(CAnimObj* obj, uint32_t mask, uint32_t depth);
void AnimFinalize(CAnim* unique);
// Per-object blending on (one fresh record per object) or off (none).
void AnimEnableBlending(CAnim* unique, bool enable);
// The object flags of the file as the runtime keeps them.
uint8_t AnimConvertObjectFlags(uint32_t fileFlags);
