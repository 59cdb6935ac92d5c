// The sample installation's game-object models: one flat-coloured, unshaded
// model each, listed in GameObjectDisplayInfo under these display ids. The door
// has the sequences Closed, Open, Opened and Close.
#pragma once

#include <cstdint>

struct SAMPLEGAMEOBJECTMODEL {
  uint32_t displayId;
  const char* modelName;
  const char* textureName;
  uint32_t color;  // 0xRRGGBB of the texture
};

#define SAMPLE_DISPLAY_DOOR 1u
#define SAMPLE_DISPLAY_CHEST 2u
#define SAMPLE_DISPLAY_SIGN 3u
#define SAMPLE_DISPLAY_LIFT 4u
#define SAMPLE_DISPLAY_SHIP 5u

inline const SAMPLEGAMEOBJECTMODEL kSampleGameObjectModels[] = {
    {SAMPLE_DISPLAY_DOOR, "World\\Sample\\GameObjects\\Door.mdx", "World\\Sample\\GameObjects\\Door.tga", 0xC02020},
    {SAMPLE_DISPLAY_CHEST, "World\\Sample\\GameObjects\\Chest.mdx", "World\\Sample\\GameObjects\\Chest.tga", 0xE0C020},
    {SAMPLE_DISPLAY_SIGN, "World\\Sample\\GameObjects\\Sign.mdx", "World\\Sample\\GameObjects\\Sign.tga", 0x20C0E0},
    {SAMPLE_DISPLAY_LIFT, "World\\Sample\\GameObjects\\Lift.mdx", "World\\Sample\\GameObjects\\Lift.tga", 0xE020E0},
    {SAMPLE_DISPLAY_SHIP, "World\\Sample\\GameObjects\\Ship.mdx", "World\\Sample\\GameObjects\\Ship.tga", 0x20E040},
};
