// The sample installation's game-object models, listed in GameObjectDisplayInfo
// under these display ids, and the walking creatures' model (CreatureModelData
// row 1, shown by CreatureDisplayInfo row 1). sample_models.py writes them (one flat colour each,
// unshaded); the door has the sequences Closed, Open, Opened and Close.
#pragma once

#include <cstdint>

struct SAMPLEGAMEOBJECTMODEL {
  uint32_t displayId;
  const char* modelName;
};

#define SAMPLE_DISPLAY_DOOR 1u
#define SAMPLE_DISPLAY_CHEST 2u
#define SAMPLE_DISPLAY_SIGN 3u
#define SAMPLE_DISPLAY_LIFT 4u
#define SAMPLE_DISPLAY_SHIP 5u

inline const SAMPLEGAMEOBJECTMODEL kSampleGameObjectModels[] = {
    {SAMPLE_DISPLAY_DOOR, "World\\Sample\\GameObjects\\Door.mdx"},
    {SAMPLE_DISPLAY_CHEST, "World\\Sample\\GameObjects\\Chest.mdx"},
    {SAMPLE_DISPLAY_SIGN, "World\\Sample\\GameObjects\\Sign.mdx"},
    {SAMPLE_DISPLAY_LIFT, "World\\Sample\\GameObjects\\Lift.mdx"},
    {SAMPLE_DISPLAY_SHIP, "World\\Sample\\GameObjects\\Ship.mdx"},
};

#define SAMPLE_CREATURE_DISPLAY_WALKER 1u
#define SAMPLE_CREATURE_MODEL_WALKER "Creature\\Sample\\Walker.mdx"
