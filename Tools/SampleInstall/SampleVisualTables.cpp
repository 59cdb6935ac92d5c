#include "SampleVisualTables.h"

#include <string>

#include "SampleSpells.h"
#include "SampleUnits.h"
#include "SampleVisuals.h"
#include "SampleWorld.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// The races of ChrRaces (1-3) and the two sexes.
constexpr uint32_t kRaces = 3, kSexes = 2;
// The largest monster size class.
constexpr uint32_t kSizeClasses = 5;
// The blood row every living unit's blood levels name.
constexpr uint32_t kBlood = 1;
constexpr uint32_t kSpellEffectBlood = 304;
constexpr uint32_t kSpellEffectHardcoded = 310;
// The attach indices of the effect table: the left hand, the world position, the breath.
constexpr uint32_t kAttachLeftHand = 2, kAttachWorld = 4, kAttachBreath = 5;
// The named effects (in the order of kHardcoded below) that show a model of their own:
// the two footstep sprays and the cold breath; the breath kinds (underwater, cold,
// inebriated) play at the breath point.
constexpr uint32_t kSprayRun = 0, kSprayWalk = 1, kBreathUnderwater = 2, kBreathCold = 3, kInebriated = 7;

// The generated layer pictures below Character\Sample (sample_visual_models.py names
// them the same way).
std::string Layer(const char* what, uint32_t a) { return "Character\\Sample\\" + std::string(what) + Id(a) + ".tga"; }
std::string Layer(const char* what, uint32_t a, uint32_t b) {
  return "Character\\Sample\\" + std::string(what) + Id(a) + "_" + Id(b) + ".tga";
}

// A sound of one file below Sound\Spells\Sample or Sound\Creature\Sample, heard from
// 8 yards and cut off at 45.
SampleRow Sound(uint32_t id, const char* name, const char* folder, const char* file) {
  return {{0, Id(id)}, {1, "1"}, {2, name}, {3, file}, {13, "1"}, {23, folder}, {24, "1.0"}, {26, "8.0"}, {27, "45.0"}};
}

}  // namespace

// One row for each aura effect number 0-130 (the start-up check wants exactly one).
std::vector<SampleRow> SampleSpellAuraNames() {
  std::vector<SampleRow> rows;
  for (uint32_t number = 0; number <= 130; ++number) {
    SampleRow row = {{0, Id(number)}, {2, "SPELL_AURA_" + Id(number)}};
    Loc(row, 3, "Aura " + Id(number));
    rows.push_back(row);
  }
  return rows;
}

// Per race and sex, ordered by kind and variation: the skins (kind 0, a colour each:
// the whole body picture), the faces (kind 1: the lower and upper face, by skin
// colour), the facial hair styles (kind 2, by hair colour: style 0 no pictures, style 1
// the beard over the lower face), the hair styles
// (kind 3: the model's hair picture and the hair over the upper face, by hair colour)
// and the underwear (kind 4: the upper leg's and upper torso's, by skin colour).
std::vector<SampleRow> SampleCharSections() {
  std::vector<SampleRow> rows;
  uint32_t id = 1;
  auto add = [&](uint32_t race, uint32_t sex, uint32_t kind, uint32_t variation, uint32_t colour,
                 const std::string& first, const std::string& second, const std::string& third) {
    rows.push_back({{0, Id(id++)},
                    {1, Id(race)},
                    {2, Id(sex)},
                    {3, Id(kind)},
                    {4, Id(variation)},
                    {5, Id(colour)},
                    {6, first},
                    {7, second},
                    {8, third}});
  };
  for (uint32_t race = 1; race <= kRaces; ++race) {
    for (uint32_t sex = 0; sex < kSexes; ++sex) {
      for (uint32_t skin = 0; skin < SAMPLE_CHARACTER_SKIN_COLOURS; ++skin)
        add(race, sex, 0, 0, skin, Layer("Skin", skin), "", "");
      for (uint32_t face = 0; face < SAMPLE_CHARACTER_FACES; ++face)
        for (uint32_t skin = 0; skin < SAMPLE_CHARACTER_SKIN_COLOURS; ++skin)
          add(race, sex, 1, face, skin, Layer("FaceLower", face, skin), Layer("FaceUpper", face, skin), "");
      for (uint32_t beard = 0; beard < SAMPLE_CHARACTER_FACIAL_HAIR_STYLES; ++beard)
        for (uint32_t hair = 0; hair < SAMPLE_CHARACTER_HAIR_COLOURS; ++hair)
          add(race, sex, 2, beard, hair, beard ? Layer("Beard", hair) : "", "", "");
      for (uint32_t style = 0; style < SAMPLE_CHARACTER_HAIR_STYLES; ++style)
        for (uint32_t hair = 0; hair < SAMPLE_CHARACTER_HAIR_COLOURS; ++hair)
          add(race, sex, 3, style, hair, Layer("Hair", hair), "", Layer("HairUpper", style, hair));
      for (uint32_t skin = 0; skin < SAMPLE_CHARACTER_SKIN_COLOURS; ++skin)
        add(race, sex, 4, 0, skin, Layer("UnderwearLeg", skin), Layer("UnderwearTorso", skin), "");
    }
  }
  return rows;
}

// id, race, sex, hair style, its geoset in group 0.
std::vector<SampleRow> SampleCharHairGeosets() {
  const uint32_t geosets[SAMPLE_CHARACTER_HAIR_STYLES] = {SAMPLE_CHARACTER_HAIR_GEOSET_0,
                                                          SAMPLE_CHARACTER_HAIR_GEOSET_1};
  std::vector<SampleRow> rows;
  uint32_t id = 1;
  for (uint32_t race = 1; race <= kRaces; ++race)
    for (uint32_t sex = 0; sex < kSexes; ++sex)
      for (uint32_t style = 0; style < SAMPLE_CHARACTER_HAIR_STYLES; ++style)
        rows.push_back({{0, Id(id++)}, {1, Id(race)}, {2, Id(sex)}, {3, Id(style)}, {4, Id(geosets[style])}});
  return rows;
}

// The facial hair styles of every race and sex: no beard geosets (the beard is a layer).
std::vector<SampleRow> SampleCharacterFacialHairStyles() {
  std::vector<SampleRow> rows;
  for (uint32_t race = 1; race <= kRaces; ++race)
    for (uint32_t sex = 0; sex < kSexes; ++sex)
      for (uint32_t beard = 0; beard < SAMPLE_CHARACTER_FACIAL_HAIR_STYLES; ++beard)
        rows.push_back({{0, Id(race)}, {1, Id(sex)}, {2, Id(beard)}});
  return rows;
}

// A chain of bolts cut into half-yard segments moved by a tenth of their length,
// each bolt 300 ms, the next one 100 ms later.
std::vector<SampleRow> SampleSpellChainEffects() {
  return {{{0, Id(SAMPLE_SPELL_CHAIN)},
           {1, "0.5"},
           {2, "1.0"},
           {3, "0.1"},
           {4, "1.0"},
           {5, "300"},
           {6, "100"},
           {7, SAMPLE_SPELL_CHAIN_TEXTURE}}};
}

// A thud on the sample's ground for every size class, dry and in water.
std::vector<SampleRow> SampleDeathThudLookups() {
  std::vector<SampleRow> rows;
  for (uint32_t size = 0; size < kSizeClasses; ++size)
    rows.push_back({{0, Id(size + 1)},
                    {1, Id(size)},
                    {2, Id(SAMPLE_TERRAIN_SOUND_GROUND)},
                    {3, Id(SAMPLE_SOUND_DEATH_THUD)},
                    {4, Id(SAMPLE_SOUND_DEATH_THUD_WATER)}});
  return rows;
}

// The living units' blood: one splash in front, behind and for both second columns.
std::vector<SampleRow> SampleUnitBlood() {
  const std::string splash = Id(kSpellEffectBlood);
  return {{{0, Id(kBlood)}, {1, splash}, {2, splash}, {3, splash}, {4, splash}}};
}

// Cloth (flags bit 2) sounds its own tone.
std::vector<SampleRow> SampleMaterial() {
  return {{{0, Id(SAMPLE_MATERIAL_CLOTH)}, {1, "4"}, {2, Id(SAMPLE_SOUND_CLOTH)}}};
}

// The bolt: the precast kit while casting, the impact kit on the hit target, a
// straight missile (the missile effect, hit at the target's "$CCH") with its sound.
std::vector<SampleRow> SampleVisualSpellVisual() {
  return {{{0, Id(SAMPLE_SPELL_VISUAL_BOLT)},
           {1, Id(SAMPLE_SPELL_KIT_BOLT_PRECAST)},
           {3, Id(SAMPLE_SPELL_KIT_BOLT_IMPACT)},
           {6, "1"},
           {7, Id(SAMPLE_SPELL_EFFECT_BOLT_MISSILE)},
           {8, "0"},
           {9, "1"},
           {10, Id(SAMPLE_SOUND_BOLT_MISSILE)}}};
}

// No animations (170: none). The precast kit holds its effect in both hands, the
// impact kit puts its own at the target's place in the world; each plays its tone.
std::vector<SampleRow> SampleVisualSpellVisualKit() {
  return {{{0, Id(SAMPLE_SPELL_KIT_BOLT_PRECAST)},
           {2, "170"},
           {6, Id(SAMPLE_SPELL_EFFECT_BOLT_PRECAST)},
           {7, Id(SAMPLE_SPELL_EFFECT_BOLT_PRECAST)},
           {13, Id(SAMPLE_SOUND_BOLT_CAST)}},
          {{0, Id(SAMPLE_SPELL_KIT_BOLT_IMPACT)},
           {2, "170"},
           {12, Id(SAMPLE_SPELL_EFFECT_BOLT_IMPACT)},
           {13, Id(SAMPLE_SOUND_BOLT_IMPACT)}}};
}

// The bolt's three models, the blood splash, the ground's footstep puff and the
// twelve effects the client binds by name: the sprays a splash, the cold breath its
// puff, the others the spark.
std::vector<SampleRow> SampleVisualSpellVisualEffectName() {
  std::vector<SampleRow> rows = {
      {{0, Id(SAMPLE_SPELL_EFFECT_BOLT_PRECAST)}, {1, "SampleBoltPrecast"}, {2, SAMPLE_SPELL_MODEL_PRECAST}},
      {{0, Id(SAMPLE_SPELL_EFFECT_BOLT_MISSILE)}, {1, "SampleBoltMissile"}, {2, SAMPLE_SPELL_MODEL_MISSILE}},
      {{0, Id(SAMPLE_SPELL_EFFECT_BOLT_IMPACT)},
       {1, "SampleBoltImpact"},
       {2, SAMPLE_SPELL_MODEL_IMPACT},
       {3, Id(kAttachWorld)}},
      {{0, Id(kSpellEffectBlood)}, {1, "SampleBlood"}, {2, SAMPLE_SPELL_MODEL_BLOOD}, {3, Id(kAttachLeftHand)}},
      {{0, Id(SAMPLE_SPELL_EFFECT_DUST)},
       {1, "SampleFootstepDust"},
       {2, SAMPLE_SPELL_MODEL_DUST},
       {3, Id(kAttachWorld)}}};
  const char* kHardcoded[] = {"HARDCODED Footstep Water Run Spray",
                              "HARDCODED Footstep Water Walk Spray",
                              "HARDCODED Breath Underwater",
                              "HARDCODED Breath Cold",
                              "HARDCODED Loot Art",
                              "HARDCODED Unit Level Up",
                              "HARDCODED Mount Poof",
                              "HARDCODED Inebriated Bubbles",
                              "HARDCODED PetLoyalty Up Base",
                              "HARDCODED PetLoyalty Up Head",
                              "HARDCODED PetLoyalty Down Base",
                              "HARDCODED PetLoyalty Down Head"};
  for (uint32_t n = 0; n < sizeof(kHardcoded) / sizeof(kHardcoded[0]); ++n) {
    const char* model = n == kSprayRun || n == kSprayWalk ? SAMPLE_SPELL_MODEL_SPLASH
                        : n == kBreathCold                ? SAMPLE_SPELL_MODEL_BREATH
                                                          : SAMPLE_SPELL_MODEL_SPARK;
    uint32_t attach = n == kSprayRun || n == kSprayWalk                                ? kAttachWorld
                      : n == kBreathUnderwater || n == kBreathCold || n == kInebriated ? kAttachBreath
                                                                                       : kAttachLeftHand;
    rows.push_back({{0, Id(kSpellEffectHardcoded + n)}, {1, kHardcoded[n]}, {2, model}, {3, Id(attach)}});
  }
  return rows;
}

std::vector<SampleRow> SampleVisualSoundEntries() {
  const char* spells = "Sound\\Spells\\Sample";
  const char* creatures = "Sound\\Creature\\Sample";
  return {Sound(SAMPLE_SOUND_BOLT_CAST, "SampleBoltCast", spells, "BoltCast.wav"),
          Sound(SAMPLE_SOUND_BOLT_MISSILE, "SampleBoltMissile", spells, "BoltMissile.wav"),
          Sound(SAMPLE_SOUND_BOLT_IMPACT, "SampleBoltImpact", spells, "BoltImpact.wav"),
          Sound(SAMPLE_SOUND_UNIT_ATTACK, "SampleUnitAttack", creatures, "Attack.wav"),
          Sound(SAMPLE_SOUND_UNIT_WOUND, "SampleUnitWound", creatures, "Wound.wav"),
          Sound(SAMPLE_SOUND_UNIT_DEATH, "SampleUnitDeath", creatures, "Death.wav"),
          Sound(SAMPLE_SOUND_UNIT_STEP, "SampleUnitStep", creatures, "Step.wav"),
          Sound(SAMPLE_SOUND_DEATH_THUD, "SampleDeathThud", creatures, "Thud.wav"),
          Sound(SAMPLE_SOUND_DEATH_THUD_WATER, "SampleDeathThudWater", creatures, "ThudWater.wav"),
          Sound(SAMPLE_SOUND_CLOTH, "SampleCloth", "Sound\\Item\\Sample", "Cloth.wav")};
}

// The start shirt: texture components on the upper and lower arm and torso (columns
// 14-21: the eight body regions).
std::vector<SampleRow> SampleVisualItemDisplayInfo() {
  return {{{0, Id(SAMPLE_ITEM_DISPLAY_SHIRT)},
           {14, SAMPLE_ITEM_TEXTURE_SHIRT},
           {15, SAMPLE_ITEM_TEXTURE_SHIRT},
           {17, SAMPLE_ITEM_TEXTURE_SHIRT},
           {18, SAMPLE_ITEM_TEXTURE_SHIRT}}};
}

// The players' displays of every race and sex: the character model, opaque, with the
// player races' blood.
std::vector<SampleRow> SampleCharacterDisplayInfo() {
  std::vector<SampleRow> rows;
  for (uint32_t i = 0; i < kRaces * kSexes; ++i)
    rows.push_back({{0, Id(SAMPLE_CHARACTER_DISPLAY_BASE + i)}, {1, Id(SAMPLE_CHARACTER_MODELDATA)}, {5, "255"}});
  return rows;
}

// The character model with the players' footprints (18 by 12) and its own sound row.
std::vector<SampleRow> SampleCharacterModelData() {
  return {{{0, Id(SAMPLE_CHARACTER_MODELDATA)},
           {2, SAMPLE_CHARACTER_MODEL},
           {5, Id(SAMPLE_CHARACTER_BLOOD)},
           {6, "1"},
           {7, "18"},
           {8, "12"},
           {13, Id(SAMPLE_CHARACTER_MODELDATA)}}};
}

// The swing (types 0 and 1), the wound (2, 3 and 12), the death (4) and the four
// "$FD" sounds.
void SampleAddCreatureSounds(SampleRow* row) {
  for (int column : {1, 2}) (*row)[column] = Id(SAMPLE_SOUND_UNIT_ATTACK);
  for (int column : {3, 4, 5}) (*row)[column] = Id(SAMPLE_SOUND_UNIT_WOUND);
  (*row)[6] = Id(SAMPLE_SOUND_UNIT_DEATH);
  for (int column = 14; column <= 17; ++column) (*row)[column] = Id(SAMPLE_SOUND_UNIT_STEP);
}
