#include "SampleWorldTables.h"

#include <string>

#include "SampleSpells.h"
#include "SampleVisuals.h"
#include "SampleWorld.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

// A sound of one or more files in a folder below Sound\ (file i weighted 1), at full
// volume, heard from 8 yards and cut off at 45.
SampleRow Sound(uint32_t id, const char* name, const char* folder, std::vector<std::string> files, uint32_t flags = 0) {
  SampleRow row = {{0, Id(id)}, {1, "1"},        {2, name},   {23, folder},
                   {24, "1.0"}, {25, Id(flags)}, {26, "8.0"}, {27, "45.0"}};
  for (size_t i = 0; i < files.size() && i < 10; ++i) {
    row[int(3 + i)] = files[i];
    row[int(13 + i)] = "1";
  }
  return row;
}

// The flag that makes a sound a looping emitter of what plays it.
constexpr uint32_t kSoundEmitter = 0x200;

}  // namespace

std::vector<SampleRow> SampleWorldSoundEntries() {
  const char* voices = "Sound\\Character\\Human";
  return {Sound(SAMPLE_SOUND_FOOTSTEP, "FootstepGround", "Sound\\Character\\Footsteps", {"FootstepGround.wav"}),
          Sound(SAMPLE_SOUND_FOOTSTEP_SPLASH, "FootstepSplash", "Sound\\Character\\Footsteps", {"FootstepSplash.wav"}),
          Sound(SAMPLE_SOUND_SWING, "WeaponSwing", "Sound\\Item\\Weapons", {"WeaponSwing.wav"}),
          Sound(SAMPLE_SOUND_SWING_CRIT, "WeaponSwingCrit", "Sound\\Item\\Weapons", {"WeaponSwingCrit.wav"}),
          Sound(SAMPLE_SOUND_WATER_STILL, "WaterStill", "Sound\\Ambience\\Water", {"WaterStill.wav"}),
          Sound(SAMPLE_SOUND_TORCH, "Torch", "Sound\\Doodad", {"Torch.wav"}, kSoundEmitter),
          Sound(SAMPLE_SOUND_ERROR, "HumanError", voices, {"Error1.wav", "Error2.wav"}),
          Sound(SAMPLE_SOUND_ERROR_ANNOYED, "HumanErrorAnnoyed", voices,
                {"ErrorAnnoyed1.wav", "ErrorAnnoyed2.wav", "ErrorAnnoyed3.wav"}),
          Sound(SAMPLE_SOUND_CHEER, "HumanCheer", voices, {"Cheer.wav"})};
}

// A short decaying sideways shake (kind 1, direction 1): amplitude, frequency,
// duration, time offset and decay rate.
std::vector<SampleRow> SampleCameraShakes() {
  return {
      {{0, Id(SAMPLE_CAMERA_SHAKE)}, {1, "1"}, {2, "1"}, {3, "9.0"}, {4, "4.0"}, {5, "0.5"}, {6, "0.0"}, {7, "4.0"}}};
}

// The ground of the sample (terrain sound id 1), dry and splashing, for the one
// creature footstep id.
std::vector<SampleRow> SampleFootstepTerrainLookup() {
  return {{{0, "1"},
           {1, Id(SAMPLE_CREATURE_FOOTSTEP)},
           {2, Id(SAMPLE_TERRAIN_SOUND_GROUND)},
           {3, Id(SAMPLE_SOUND_FOOTSTEP)},
           {4, Id(SAMPLE_SOUND_FOOTSTEP_SPLASH)}}};
}

// Terrain type 0 (the row's position), the sample's ground: the footstep puff run
// and walk raise, its terrain sound and its footprints.
std::vector<SampleRow> SampleTerrainType() {
  const std::string dust = Id(SAMPLE_SPELL_EFFECT_DUST);
  return {{{1, "Ground"}, {2, dust}, {3, dust}, {4, Id(SAMPLE_TERRAIN_SOUND_GROUND)}, {5, "1"}}};
}

// Terrain sound ids 0 (none) and 1 (the ground).
std::vector<SampleRow> SampleTerrainTypeSounds() { return {{{0, "0"}}, {{0, Id(SAMPLE_TERRAIN_SOUND_GROUND)}}}; }

// Every swing size (0..2), plain and critical.
std::vector<SampleRow> SampleWeaponSwingSounds2() {
  std::vector<SampleRow> rows;
  for (uint32_t size = 0; size < 3; ++size)
    for (uint32_t critical = 0; critical < 2; ++critical)
      rows.push_back({{0, Id(size * 2 + critical + 1)},
                      {1, Id(size)},
                      {2, Id(critical)},
                      {3, Id(critical ? SAMPLE_SOUND_SWING_CRIT : SAMPLE_SOUND_SWING)}});
  return rows;
}

// Still water of liquid type 0 (fluid speed 0: sub type 0), the pond's.
std::vector<SampleRow> SampleSoundWaterType() {
  return {{{0, "1"}, {1, "0"}, {2, "0"}, {3, Id(SAMPLE_SOUND_WATER_STILL)}}};
}

// The player's race speaks its errors, the same lines for both sexes.
std::vector<SampleRow> SampleVocalUISounds() {
  std::vector<SampleRow> rows;
  uint32_t id = 1;
  for (uint32_t kind : {SAMPLE_ERROR_SPEECH_NO_TARGET, SAMPLE_ERROR_SPEECH_OUT_OF_RANGE})
    rows.push_back({{0, Id(id++)},
                    {1, Id(kind)},
                    {2, Id(SAMPLE_PLAYER_RACE)},
                    {3, Id(SAMPLE_SOUND_ERROR)},
                    {4, Id(SAMPLE_SOUND_ERROR)},
                    {5, Id(SAMPLE_SOUND_ERROR_ANNOYED)},
                    {6, Id(SAMPLE_SOUND_ERROR_ANNOYED)}});
  return rows;
}

// The player's race cheers, both sexes.
std::vector<SampleRow> SampleSoundCharacterMacroLines() {
  std::vector<SampleRow> rows;
  for (uint32_t sex = 0; sex < 2; ++sex)
    rows.push_back({{0, Id(sex + 1)},
                    {1, Id(SAMPLE_VOICE_CHEER)},
                    {2, Id(sex)},
                    {3, Id(SAMPLE_PLAYER_RACE)},
                    {4, Id(SAMPLE_SOUND_CHEER)}});
  return rows;
}
