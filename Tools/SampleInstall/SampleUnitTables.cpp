#include <string>

#include "SampleModels.h"
#include "SampleSpells.h"
#include "SampleUnitTables.h"
#include "SampleUnits.h"
#include "SampleVisualTables.h"
#include "SampleVisuals.h"
#include "SampleWorld.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// Blood levels (UnitBloodLevels rows): the villager's (named by its displays), the
// hound's, the horse's and the player race's (named by their model data). The fallen
// body names none and takes the table's first row.
constexpr uint32_t kBloodVillager = 1, kBloodHound = 2, kBloodHorse = 3, kBloodPlayer = SAMPLE_CHARACTER_BLOOD;
// The player races' displays (ChrRaces) and the walking creatures show model data 1.
constexpr uint32_t kModelDataPlayer = 1;
// Footprints: the FootprintTextures row, length and width in 1/36 yard.
constexpr uint32_t kFootprint = 1;

// id, model data, extra, blood levels (0 none: the model data's); opaque. The sound
// data comes from the model data.
SampleRow Display(uint32_t id, uint32_t modelData, uint32_t extra, uint32_t blood) {
  SampleRow row = {{0, Id(id)}, {1, Id(modelData)}, {5, "255"}};
  if (extra) row[3] = Id(extra);
  if (blood) row[10] = Id(blood);
  return row;
}

// A display whose first skin (column 6) is a texture in its model's folder.
SampleRow Skinned(SampleRow row, const char* skin) {
  row[6] = skin;
  return row;
}

// id, model file, blood levels, footprint length and width (0 none), sound data.
SampleRow ModelData(uint32_t id, const char* model, uint32_t blood, int length, int width, uint32_t sound) {
  SampleRow row = {{0, Id(id)}, {2, model}};
  if (blood) row[5] = Id(blood);
  if (length) {
    row[6] = Id(kFootprint);
    row[7] = std::to_string(length);
    row[8] = std::to_string(width);
  }
  if (sound) row[13] = Id(sound);
  return row;
}

}  // namespace

// The walking creatures and the players (display 1), the villager, the hound, the
// horse, the fallen body, the armed villager, the boar and the steward.
std::vector<SampleRow> SampleCreatureDisplayInfo() {
  return {Display(SAMPLE_CREATURE_DISPLAY_WALKER, kModelDataPlayer, 0, 0),
          Display(SAMPLE_UNIT_DISPLAY_VILLAGER, SAMPLE_UNIT_MODELDATA_VILLAGER, 0, kBloodVillager),
          Skinned(Display(SAMPLE_UNIT_DISPLAY_HOUND, SAMPLE_UNIT_MODELDATA_HOUND, 0, 0), SAMPLE_UNIT_SKIN_HOUND),
          Display(SAMPLE_UNIT_DISPLAY_HORSE, SAMPLE_UNIT_MODELDATA_HORSE, 0, 0),
          Display(SAMPLE_UNIT_DISPLAY_FALLEN, SAMPLE_UNIT_MODELDATA_FALLEN, 0, 0),
          Display(SAMPLE_UNIT_DISPLAY_ARMED, SAMPLE_UNIT_MODELDATA_VILLAGER, SAMPLE_UNIT_DISPLAY_EXTRA_ARMED,
                  kBloodVillager),
          Display(SAMPLE_BOAR_DISPLAY, SAMPLE_BOAR_MODELDATA, 0, kBloodHound),
          Display(SAMPLE_UNIT_DISPLAY_STEWARD, SAMPLE_UNIT_MODELDATA_STEWARD, 0, kBloodVillager)};
}

// The armed villager as a character: race, sex, no styles or items of its own, the
// baked texture.
std::vector<SampleRow> SampleCreatureDisplayInfoExtra() {
  return {{{0, Id(SAMPLE_UNIT_DISPLAY_EXTRA_ARMED)}, {1, "1"}, {2, "0"}, {18, SAMPLE_UNIT_BAKED_TEXTURE_ARMED}}};
}

std::vector<SampleRow> SampleCreatureModelData() {
  return {
      ModelData(kModelDataPlayer, SAMPLE_CREATURE_MODEL_WALKER, kBloodPlayer, 18, 12, kModelDataPlayer),
      ModelData(SAMPLE_UNIT_MODELDATA_VILLAGER, SAMPLE_UNIT_MODEL_VILLAGER, 0, 18, 12, SAMPLE_UNIT_MODELDATA_VILLAGER),
      ModelData(SAMPLE_UNIT_MODELDATA_HOUND, SAMPLE_UNIT_MODEL_HOUND, kBloodHound, 12, 12, SAMPLE_UNIT_MODELDATA_HOUND),
      ModelData(SAMPLE_UNIT_MODELDATA_HORSE, SAMPLE_UNIT_MODEL_HORSE, kBloodHorse, 24, 18, SAMPLE_UNIT_MODELDATA_HORSE),
      ModelData(SAMPLE_UNIT_MODELDATA_FALLEN, SAMPLE_UNIT_MODEL_FALLEN, 0, 0, 0, 0),
      ModelData(SAMPLE_BOAR_MODELDATA, SAMPLE_BOAR_MODEL, kBloodHound, 12, 12, SAMPLE_BOAR_MODELDATA),
      ModelData(SAMPLE_UNIT_MODELDATA_STEWARD, SAMPLE_UNIT_MODEL_STEWARD, 0, 18, 12, SAMPLE_UNIT_MODELDATA_VILLAGER)};
}

// One sound row for each living creature's model, the walkers' and the players' (the
// same ids): their steps' creature footstep id (column 9, SampleWorld.h) and the
// sounds of SampleVisualTables.cpp.
std::vector<SampleRow> SampleCreatureSoundData() {
  std::vector<SampleRow> rows;
  for (uint32_t id : {kModelDataPlayer, SAMPLE_UNIT_MODELDATA_VILLAGER, SAMPLE_UNIT_MODELDATA_HOUND,
                      SAMPLE_UNIT_MODELDATA_HORSE, SAMPLE_BOAR_MODELDATA, SAMPLE_CHARACTER_MODELDATA}) {
    SampleRow row = {{0, Id(id)}, {9, Id(SAMPLE_CREATURE_FOOTSTEP)}};
    SampleAddCreatureSounds(&row);
    rows.push_back(row);
  }
  return rows;
}

// The same blood (UnitBlood row 1) at every violence level.
std::vector<SampleRow> SampleUnitBloodLevels() {
  std::vector<SampleRow> rows;
  for (uint32_t id : {kBloodVillager, kBloodHound, kBloodHorse, kBloodPlayer})
    rows.push_back({{0, Id(id)}, {1, "1"}, {2, "1"}, {3, "1"}});
  return rows;
}

// id, left model and its texture, inventory icon.
std::vector<SampleRow> SampleItemDisplayInfo() {
  return {{{0, Id(SAMPLE_ITEM_DISPLAY_SWORD)},
           {1, SAMPLE_ITEM_MODEL_SWORD},
           {3, SAMPLE_ITEM_TEXTURE_SWORD},
           {5, SAMPLE_ITEM_ICON_SWORD}},
          {{0, Id(SAMPLE_ITEM_DISPLAY_SHIELD)},
           {1, SAMPLE_ITEM_MODEL_SHIELD},
           {3, SAMPLE_ITEM_TEXTURE_SHIELD},
           {5, SAMPLE_ITEM_ICON_SHIELD}},
          {{0, Id(SAMPLE_ITEM_DISPLAY_BAG)}, {5, SAMPLE_ITEM_ICON_BAG}},
          {{0, Id(SAMPLE_ITEM_DISPLAY_BREAD)}, {5, SAMPLE_ITEM_ICON_BREAD}}};
}

// The aura (effect kind 6, an aura) and the area effect (kind 27, a persistent area
// aura): first effect kind, visual, visual priority, name.
std::vector<SampleRow> SampleSpell() {
  SampleRow aura = {{0, Id(SAMPLE_SPELL_AURA)}, {83, "6"}, {107, Id(SAMPLE_SPELL_VISUAL_AURA)}, {110, "1"}};
  Loc(aura, 111, "Sample Ward");
  SampleRow area = {{0, Id(SAMPLE_SPELL_AREA)}, {83, "27"}, {107, Id(SAMPLE_SPELL_VISUAL_AREA)}, {110, "1"}};
  Loc(area, 111, "Sample Circle");
  return {aura, area};
}

// The aura's visual shows its kit while the aura lasts (the state kit, column 4); the
// area effect's has an area model (columns 11 and 12) and a kit (column 13).
std::vector<SampleRow> SampleSpellVisual() {
  return {{{0, Id(SAMPLE_SPELL_VISUAL_AURA)}, {4, Id(SAMPLE_SPELL_KIT_AURA)}},
          {{0, Id(SAMPLE_SPELL_VISUAL_AREA)},
           {11, "1"},
           {12, Id(SAMPLE_SPELL_EFFECT_AREA)},
           {13, Id(SAMPLE_SPELL_KIT_AREA)}}};
}

// Neither kit plays an animation (170: none). The aura's glows about the unit's base.
std::vector<SampleRow> SampleSpellVisualKit() {
  return {{{0, Id(SAMPLE_SPELL_KIT_AURA)}, {2, "170"}, {5, Id(SAMPLE_SPELL_EFFECT_AURA)}},
          {{0, Id(SAMPLE_SPELL_KIT_AREA)}, {2, "170"}}};
}

// id, name, model file, the model's own radius (the area effect's).
std::vector<SampleRow> SampleSpellVisualEffectName() {
  return {{{0, Id(SAMPLE_SPELL_EFFECT_AURA)}, {1, "SampleWard"}, {2, SAMPLE_SPELL_MODEL_AURA}},
          {{0, Id(SAMPLE_SPELL_EFFECT_AREA)},
           {1, "SampleCircle"},
           {2, SAMPLE_SPELL_MODEL_AREA},
           {4, std::to_string(SAMPLE_SPELL_AREA_RADIUS)}}};
}
