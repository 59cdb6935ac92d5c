#include "SampleTables.h"
#include "SamplePanelRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KdbcWriter.h"
#include "SampleHut.h"
#include "SampleModels.h"
#include "SampleScreenTables.h"
#include "SampleScreens.h"
#include "SampleServiceTables.h"
#include "SampleSpellTables.h"
#include "SampleUnitTables.h"
#include "SampleUnits.h"
#include "SampleVisualTables.h"
#include "SampleVisuals.h"
#include "SampleWorldTables.h"
// the player's-action script functions
#include "SampleActionTables.h"
// ---- Outgoing chat and channels
#include "SampleChatTables.h"
// ---- The quest log and the party frame
#include "SamplePanelQuestTables.h"
// ---- The spell book and the action bar
#include "SamplePanelSpellTables.h"
// ---- The world map and the taxi map
#include "SamplePanelMapTables.h"
// ---- The cinematic
#include "SampleCinematicTables.h"

namespace {

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// Races, classes and which class each race may be.
struct Race {
  const char* name;
  const char* file;
};
const Race kRaces[] = {
    {"Human", SAMPLE_SCREEN_RACE_FILE_1}, {"Dwarf", SAMPLE_SCREEN_RACE_FILE_2}, {"Orc", SAMPLE_SCREEN_RACE_FILE_3}};
static_assert(sizeof(kRaces) / sizeof(kRaces[0]) == SAMPLE_SCREEN_RACES);
struct Class {
  const char* name;
  const char* file;
  const char* pet;
};
const Class kClasses[] = {{"Warrior", "WARRIOR", ""}, {"Mage", "MAGE", ""}, {"Hunter", "HUNTER", "PET"}};
const int kRaceClasses[][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 1}, {3, 3}};

std::vector<SampleRow> ChrRaces() {
  std::vector<SampleRow> rows;
  int id = 1;
  for (const Race& race : kRaces) {
    // Faction template, male and female display ids (the character model's), a
    // mount scale of 1.
    const int display = int(SAMPLE_CHARACTER_DISPLAY_BASE) + (id - 1) * 2;
    SampleRow row = {{0, std::to_string(id)},
                     {2, std::to_string(id)},
                     {4, std::to_string(display)},
                     {5, std::to_string(display + 1)},
                     {7, "1.0"},
                     {15, race.file}};
    Loc(row, 17, race.name);
    rows.push_back(row);
    ++id;
  }
  return rows;
}

std::vector<SampleRow> ChrClasses() {
  std::vector<SampleRow> rows;
  int id = 1;
  for (const Class& c : kClasses) {
    SampleRow row = {{0, std::to_string(id)}, {4, c.pet}, {14, c.file}};
    Loc(row, 5, c.name);
    rows.push_back(row);
    ++id;
  }
  return rows;
}

std::vector<SampleRow> CharBaseInfo() {
  std::vector<SampleRow> rows;
  for (const auto& pair : kRaceClasses) rows.push_back({{0, std::to_string(pair[0])}, {1, std::to_string(pair[1])}});
  return rows;
}

// One outfit per race, class and sex: a shirt (display id 1, inventory type 4).
std::vector<SampleRow> CharStartOutfit() {
  std::vector<SampleRow> rows;
  int id = 1;
  for (const auto& pair : kRaceClasses) {
    for (int sex = 0; sex < 2; ++sex) {
      rows.push_back({{0, std::to_string(id++)},
                      {1, std::to_string(pair[0])},
                      {2, std::to_string(pair[1])},
                      {3, std::to_string(sex)},
                      {5, "1"},
                      {17, "1"},
                      {29, "4"}});
    }
  }
  return rows;
}

// Camera 0 of both sexes.
std::vector<SampleRow> CharacterCreateCameras() { return {{{1, "0"}, {3, "1"}}, {{1, "1"}, {3, "1"}}}; }

std::vector<SampleRow> LoadingScreens() {
  return {{{0, "1"}, {1, "Sample"}, {2, "Interface\\Glues\\LoadingScreens\\LoadScreenSample.tga"}}};
}

// The glue music (not a UI sound: it is played by file), the interface sounds
// (type 2) the pre-game screens play by name, then the world's sounds.
std::vector<SampleRow> SoundEntries() {
  auto sound = [](int id, int type, const char* name, const char* file, const char* folder) {
    return SampleRow{{0, std::to_string(id)},
                     {1, std::to_string(type)},
                     {2, name},
                     {3, file},
                     {13, "1"},
                     {23, folder},
                     {24, "1.0"},
                     {26, "8.0"},
                     {27, "45.0"}};
  };
  std::vector<SampleRow> rows = {sound(1, 0, "GlueScreenMusic", "GlueScreenMusic.wav", "Sound\\Music"),
                                 sound(2, 2, "GlueButtonClick", "GlueButtonClick.wav", "Sound\\Interface"),
                                 sound(3, 2, "GlueCheckBox", "GlueButtonClick.wav", "Sound\\Interface")};
  for (SampleRow& row : SampleWorldSoundEntries()) rows.push_back(row);
  for (SampleRow& row : SampleVisualSoundEntries()) rows.push_back(row);
  return rows;
}

// The start-up checks: damage classes 0 to 6 with 0 physical, one weapon class
// whose subclasses run from 0 with one unarmed subclass, the four string lookups.
std::vector<SampleRow> Resistances() {
  const char* names[] = {"Physical", "Holy", "Fire", "Nature", "Frost", "Shadow", "Arcane"};
  std::vector<SampleRow> rows;
  for (int id = 0; id < 7; ++id) {
    SampleRow row = {{0, std::to_string(id)}, {1, id == 0 ? "1" : "0"}};
    Loc(row, 3, names[id]);
    rows.push_back(row);
  }
  return rows;
}

std::vector<SampleRow> ItemClass() {
  const char* names[] = {"Consumable", "Container", "Weapon", "Gem", "Armor"};
  std::vector<SampleRow> rows;
  for (int c = 0; c < 5; ++c) {
    SampleRow row = {{0, std::to_string(c)}, {2, c == 2 ? "1" : "0"}};
    Loc(row, 3, names[c]);
    rows.push_back(row);
  }
  return rows;
}

std::vector<SampleRow> ItemSubClass() {
  struct Sub {
    int itemClass, subClass, flags;
    const char* name;
  };
  // Weapon subclass 1 is held in both hands, 7 in one (the sample's sword); armour
  // subclass 6 is the shield.
  const Sub subs[] = {{2, 0, 0, "Axe"},     {2, 1, 0, "Two-Handed Sword"},
                      {2, 2, 4, "Fist"},    {2, 3, 0, "Mace"},
                      {2, 4, 0, "Wand"},    {2, 5, 0, "Two-Handed Mace"},
                      {2, 6, 0, "Polearm"}, {2, 7, 0, "Sword"},
                      {4, 0, 0, "Cloth"},   {4, 6, 0, "Shield"}};
  std::vector<SampleRow> rows;
  for (const Sub& s : subs) {
    SampleRow row = {{0, std::to_string(s.itemClass)}, {1, std::to_string(s.subClass)}, {4, std::to_string(s.flags)}};
    Loc(row, 10, s.name);
    Loc(row, 19, s.name);
    rows.push_back(row);
  }
  return rows;
}

std::vector<SampleRow> StringLookups() {
  // Row 1 names the glue screens' cursor model.
  return {{{0, "0"}}, {{0, "1"}, {1, "Glues\\Models\\Cursor.mdx"}}, {{0, "2"}}, {{0, "3"}, {1, "Interface\\Icons"}}};
}

// Map 0, the sample's only continent, shown with loading screen 1.
std::vector<SampleRow> Map() {
  SampleRow row = {{0, "0"}, {1, "Sample"}, {36, "1"}};
  Loc(row, 3, "Sample Continent");
  return {row};
}

// The sample map's zone and the subzone around the hut (column 1 the map, 2 the parent).
std::vector<SampleRow> AreaTable() {
  const std::string valeId = std::to_string(kMapSampleValeAreaId);
  SampleRow vale = {{0, valeId}, {1, "0"}};
  Loc(vale, 11, "Sample Vale");
  SampleRow hollow = {{0, std::to_string(kMapSampleHutAreaId)}, {1, "0"}, {2, valeId}};
  Loc(hollow, 11, "Hut Hollow");
  return {vale, hollow};
}

// The hut (name set 0) as a whole (group -1) and its room, both in the subzone; sorted
// by the three keys as the lookup needs.
std::vector<SampleRow> WMOAreaTable() {
  const std::string hutId = std::to_string(kMapSampleHutId);
  const std::string areaId = std::to_string(kMapSampleHutAreaId);
  SampleRow hut = {{0, "1"}, {1, hutId}, {2, "0"}, {3, "-1"}, {10, areaId}};
  Loc(hut, 11, "Sample Hut");
  SampleRow room = {{0, "2"}, {1, hutId}, {2, "0"}, {3, std::to_string(kMapSampleHutRoomGroupId)}, {10, areaId}};
  Loc(room, 11, "Hut Room");
  return {hut, room};
}

// The grass layer's ground cover: four doodads a sampled cell, alternating the tuft
// and the flower (columns 5-8 name kinds by their tag; -1 none).
std::vector<SampleRow> GroundEffectTexture() {
  return {{{0, "1"}, {5, "0"}, {6, "1"}, {7, "-1"}, {8, "-1"}, {9, "4"}}};
}

// The two kinds, tags 0 and 1, below "World\NoDXT\Detail\".
std::vector<SampleRow> GroundEffectDoodad() {
  return {{{0, "1"}, {1, "0"}, {2, "Sample\\Tuft.mdx"}}, {{0, "2"}, {1, "1"}, {2, "Sample\\Flower.mdx"}}};
}

std::vector<SampleRow> FootprintTextures() { return {{{0, "1"}, {1, "Textures\\Footprint.tga"}}}; }

// Transports. The lift (game-object entry 2004) rises 8 units and comes down again
// over a 10 s cycle; entry 2006, the test server's bad case, has keys not from 0.
std::vector<SampleRow> TransportAnimation() {
  return {{{0, "1"}, {1, "2004"}, {2, "0"}, {3, "0.0"}, {4, "0.0"}, {5, "0.0"}},
          {{0, "2"}, {1, "2004"}, {2, "5000"}, {3, "0.0"}, {4, "0.0"}, {5, "8.0"}},
          {{0, "3"}, {1, "2004"}, {2, "10000"}, {3, "0.0"}, {4, "0.0"}, {5, "0.0"}},
          {{0, "4"}, {1, "2006"}, {2, "1000"}, {3, "0.0"}, {4, "0.0"}, {5, "0.0"}},
          {{0, "5"}, {1, "2006"}, {2, "2000"}, {3, "0.0"}, {4, "0.0"}, {5, "1.0"}}};
}

// Taxi path 1: a ship's loop of 12 nodes on a circle of radius 60 above the spawn,
// standing 5 s at node 6.
std::vector<SampleRow> TaxiPathNode() {
  std::vector<SampleRow> rows;
  for (int i = 0; i < 12; ++i) {
    double angle = 6.283185307179586 * i / 12.0;
    SampleRow row = {{0, std::to_string(i + 1)},
                     {1, "1"},
                     {2, std::to_string(i)},
                     {3, "0"},
                     {4, std::to_string(-266.66666 + 60.0 * cos(angle))},
                     {5, std::to_string(-266.66666 + 60.0 * sin(angle))},
                     {6, "40.0"}};
    if (i == 6) {
      row[7] = "2";
      row[8] = "5";
    }
    rows.push_back(row);
  }
  return rows;
}

// Factions of the races (templates 1-3, as ChrRaces names them), of the test
// world's creatures (14: hostile to players) and of its traders (35: friendly to
// all). Groups: 0x1 players, 0x2 and 0x4 the two sides, 0x8 monsters.
std::vector<SampleRow> FactionTemplate() {
  auto row = [](int id, int group, int friends, int enemies) {
    return SampleRow{{0, std::to_string(id)},
                     {1, std::to_string(id)},
                     {2, std::to_string(group)},
                     {3, std::to_string(friends)},
                     {4, std::to_string(enemies)}};
  };
  return {row(1, 0x3, 0x2, 0x8), row(2, 0x3, 0x2, 0x8), row(3, 0x5, 0x4, 0x8), row(14, 0x8, 0, 0x1),
          row(35, 0, 0xF, 0)};
}

// The races' factions keep a reputation (slots 0-2); the others none.
std::vector<SampleRow> Faction() {
  struct Named {
    int id, reputation;
    const char* name;
  };
  const Named kFactions[] = {
      {1, 0, "Humans"}, {2, 1, "Dwarves"}, {3, 2, "Orcs"}, {14, -1, "Monsters"}, {35, -1, "Friendly"}};
  std::vector<SampleRow> rows;
  for (const Named& f : kFactions) {
    SampleRow row = {{0, std::to_string(f.id)}, {1, std::to_string(f.reputation)}};
    Loc(row, 14, f.name);
    rows.push_back(row);
  }
  return rows;
}

// Game objects: the sample models by display id (no sounds); the chest's lock 1
// needs lock type 1 (lockpicking) at skill 0, in the closed state without the locked
// flag, so the sample chest opens for anyone in reach.
std::vector<SampleRow> GameObjectDisplayInfo() {
  std::vector<SampleRow> rows;
  for (const SAMPLEGAMEOBJECTMODEL& model : kSampleGameObjectModels)
    rows.push_back({{0, std::to_string(model.displayId)}, {1, model.modelName}});
  return rows;
}

// The strongbox's lock: the key item in the bags while the box is closed (action 3).
std::vector<SampleRow> Lock() {
  return {{{0, "1"}, {1, "2"}, {5, "1"}, {9, "0"}, {13, "0"}},
          {{0, std::to_string(SAMPLE_LOCK_KEY)}, {1, "1"}, {5, std::to_string(SAMPLE_ITEM_ENTRY_KEY)}, {13, "3"}}};
}

std::vector<SampleRow> LockType() {
  SampleRow row = {{0, "1"}, {28, "PICKLOCK"}};
  Loc(row, 1, "Lockpicking");
  Loc(row, 10, "Picked");
  Loc(row, 19, "Picking");
  return {row};
}
// Two taxi nodes on the sample's continent, at the vale's middle and by the hut (id, map,
// x, y, height, name), and one flight path between them (id, from, to, cost).
std::vector<SampleRow> TaxiNodes() {
  SampleRow vale = {{0, "1"}, {1, "0"}, {2, "-266.6"}, {3, "-266.6"}, {4, "0.0"}};
  Loc(vale, 5, "Sample Vale");
  SampleRow hut = {{0, "2"}, {1, "0"}, {2, "-226.6"}, {3, "-276.6"}, {4, "0.0"}};
  Loc(hut, 5, "Hut Hollow");
  return {vale, hut};
}

std::vector<SampleRow> TaxiPath() { return {{{0, "1"}, {1, "1"}, {2, "2"}, {3, "10"}}}; }

// The minimap's points of interest on the sample's continent: the vale's middle and
// the hut (importance, icon, x, y, continent, flags listed and drawn, name).
std::vector<SampleRow> AreaPOI() {
  SampleRow vale = {{0, "1"}, {1, "1"}, {2, "1"}, {4, "-266.6"}, {5, "-266.6"}, {7, "0"}, {8, "3"}};
  Loc(vale, 10, "Sample Vale");
  SampleRow hut = {{0, "2"}, {1, "0"}, {2, "2"}, {4, "-226.6"}, {5, "-276.6"}, {7, "0"}, {8, "3"}};
  Loc(hut, 10, "Sample Hut");
  return {vale, hut};
}

// The units' spells, then the player's.
std::vector<SampleRow> Spell() {
  std::vector<SampleRow> rows = SampleSpell();
  for (SampleRow& row : SampleCombatSpell()) rows.push_back(row);
  return rows;
}

// The rows of several makers, one after another.
template <std::vector<SampleRow> (*... makers)()>
std::vector<SampleRow> Joined() {
  std::vector<SampleRow> rows;
  auto append = [&rows](const std::vector<SampleRow>& more) { rows.insert(rows.end(), more.begin(), more.end()); };
  (append(makers()), ...);
  return rows;
}

bool IsNumber(const std::string& text, bool* isFloat) {
  if (text.empty()) return false;
  char* end = nullptr;
  *isFloat = text.find('.') != std::string::npos;
  if (*isFloat)
    strtof(text.c_str(), &end);
  else
    strtoll(text.c_str(), &end, 0);
  return *end == '\0';
}

}  // namespace

std::vector<SampleRow> SampleTableRows(const std::string& table) {
  using Maker = std::vector<SampleRow> (*)();
  static const std::map<std::string, Maker> kMakers = {
      {"ChrRaces", ChrRaces},
      {"ChrClasses", ChrClasses},
      {"CharBaseInfo", CharBaseInfo},
      {"CharStartOutfit", CharStartOutfit},
      {"CharacterCreateCameras", CharacterCreateCameras},
      {"LoadingScreens", LoadingScreens},
      {"SoundEntries", SoundEntries},
      {"Resistances", Resistances},
      {"ItemClass", ItemClass},
      {"ItemSubClass", ItemSubClass},
      {"StringLookups", StringLookups},
      {"Map", Map},
      {"AreaTable", Joined<AreaTable, SampleMapAreaTable>},
      {"WMOAreaTable", WMOAreaTable},
      {"GroundEffectTexture", GroundEffectTexture},
      {"GroundEffectDoodad", GroundEffectDoodad},
      {"FootprintTextures", FootprintTextures},
      // walking in the world: its sounds and the camera's shake
      {"TerrainType", SampleTerrainType},
      {"TerrainTypeSounds", SampleTerrainTypeSounds},
      {"FootstepTerrainLookup", SampleFootstepTerrainLookup},
      {"WeaponSwingSounds2", SampleWeaponSwingSounds2},
      {"SoundWaterType", SampleSoundWaterType},
      {"VocalUISounds", SampleVocalUISounds},
      {"SoundCharacterMacroLines", SampleSoundCharacterMacroLines},
      {"CameraShakes", SampleCameraShakes},
      // Transports
      {"TransportAnimation", TransportAnimation},
      {"TaxiPathNode", TaxiPathNode},
      {"GameObjectDisplayInfo", GameObjectDisplayInfo},
      {"Lock", Lock},
      {"LockType", LockType},
      {"TaxiNodes", Joined<TaxiNodes, SampleMapTaxiNodes>},
      {"TaxiPath", TaxiPath},
      {"AreaPOI", AreaPOI},
      // unit reactions
      {"FactionTemplate", FactionTemplate},
      {"Faction", Faction},
      // units and what they show
      {"AnimationData", SampleAnimationData},
      {"Emotes", SampleEmotes},
      {"CreatureDisplayInfo", Joined<SampleCreatureDisplayInfo, SampleCharacterDisplayInfo, SamplePetDisplayInfo>},
      {"CreatureDisplayInfoExtra", SampleCreatureDisplayInfoExtra},
      {"CreatureModelData", Joined<SampleCreatureModelData, SampleCharacterModelData, SamplePetModelData>},
      {"CreatureSoundData", SampleCreatureSoundData},
      {"UnitBloodLevels", SampleUnitBloodLevels},
      {"ItemDisplayInfo", Joined<SampleVisualItemDisplayInfo, SampleItemDisplayInfo, SampleServiceItemDisplayInfo>},
      {"Spell", Joined<Spell, SamplePanelSpells>},
      {"SpellVisual", Joined<SampleSpellVisual, SampleVisualSpellVisual>},
      {"SpellVisualKit", Joined<SampleSpellVisualKit, SampleVisualSpellVisualKit>},
      {"SpellVisualEffectName", Joined<SampleSpellVisualEffectName, SampleVisualSpellVisualEffectName>},
      // spell visuals, unit sounds and character looks
      {"SpellAuraNames", SampleSpellAuraNames},
      {"SpellChainEffects", SampleSpellChainEffects},
      {"DeathThudLookups", SampleDeathThudLookups},
      {"UnitBlood", SampleUnitBlood},
      {"Material", SampleMaterial},
      {"CharSections", SampleCharSections},
      {"CharHairGeosets", SampleCharHairGeosets},
      {"CharacterFacialHairStyles", SampleCharacterFacialHairStyles},
      // the character screens: rest states, the pet's family, the races' sides
      {"Exhaustion", SampleExhaustion},
      {"CreatureFamily", SampleCreatureFamily},
      {"FactionGroup", SampleFactionGroup},
      // the player's spell
      {"SpellCastTimes", SampleSpellCastTimes},
      {"SpellRange", SampleSpellRange},
      {"SpellDuration", SampleSpellDuration},
      {"SpellCategory", SampleSpellCategory},
      {"SkillLine", SampleSkillLine},
      {"SkillLineAbility", SampleSkillLineAbility},
      {"SkillRaceClassInfo", SampleSkillRaceClassInfo},
      // the player services: the enchantment the combat log names, the area trigger
      {"SpellItemEnchantment", SampleSpellItemEnchantment},
      {"AreaTrigger", SampleAreaTrigger},
      // the player's-action script functions: the GM ticket categories
      {"GMTicketCategory", SampleGMTicketCategory},
      // ---- Outgoing chat and channels: the zone channel, languages and text emotes
      {"ChatChannels", SampleChatChannels},
      {"Languages", SampleLanguages},
      {"LanguageWords", SampleLanguageWords},
      {"EmotesText", SampleEmotesText},
      {"EmotesTextData", SampleEmotesTextData},
      // the sample spell's icon
      {"SpellIcon", SampleSpellIcon},
      // ---- The quest log and the party frame: quest types and categories
      {"QuestInfo", SampleQuestInfo},
      {"QuestSort", SampleQuestSort},
      // ---- The spell book and the action bar: the shapeshift form
      {"SpellShapeshiftForm", SampleShapeshiftForms},
      // ---- The world map and the taxi map
      {"WorldMapArea", SampleWorldMapArea},
      {"WorldMapContinent", SampleWorldMapContinent},
      {"WorldMapOverlay", SampleWorldMapOverlay},
      // ---- The cinematic: its sequence and camera
      {"CinematicSequences", SampleCinematicSequences},
      {"CinematicCamera", SampleCinematicCamera},
  };
  using PanelMaker = std::vector<SampleRow> (*)(const std::string&);
  static const PanelMaker kPanelRows[] = {
      // ---- The character window and reputation
      SamplePanelCharacterRows,
      // ---- The bags, bank, merchant and trade
      SamplePanelBagsRows,
      // ---- The mail
      SamplePanelMailRows,
      // ---- The auction house and the item text
      SamplePanelAuctionRows,
      // ---- The class trainer
      SamplePanelTrainerRows,
      // ---- Trade skills and crafts
      SamplePanelCraftRows,
      // ---- Skills, talents, the pet and the stable
      SamplePanelSkillsPetsRows,
      // ---- The guild, petitions, duels and battlefields
      SamplePanelGuildRows,
  };
  auto it = kMakers.find(table);
  std::vector<SampleRow> rows = it == kMakers.end() ? std::vector<SampleRow>() : it->second();
  // The panel windows' rows come after the table's own.
  for (PanelMaker panel : kPanelRows) {
    std::vector<SampleRow> more = panel(table);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

bool SampleTableFile(const std::string& table, const char* kinds, const std::vector<SampleRow>& rows,
                     std::vector<unsigned char>* file) {
  KdbcWriter writer(kinds);
  const int columns = int(strlen(kinds));
  for (const SampleRow& row : rows) {
    for (const auto& [column, value] : row) {
      bool isFloat = false;
      if (column < 0 || column >= columns) {
        fprintf(stderr, "sampletables: %s has no column %d\n", table.c_str(), column);
        return false;
      }
      if (kinds[column] != 's' && !IsNumber(value, &isFloat)) {
        fprintf(stderr, "sampletables: %s column %d: \"%s\" is no number\n", table.c_str(), column, value.c_str());
        return false;
      }
    }
    writer.Row();
    for (int c = 0; c < columns; ++c) {
      auto cell = row.find(c);
      const std::string value = cell == row.end() ? std::string() : cell->second;
      bool isFloat = false;
      bool number = IsNumber(value, &isFloat);
      if (kinds[c] == 's')
        writer.Str(value);
      else if (kinds[c] == 'b')
        writer.U8(uint8_t(number ? strtol(value.c_str(), nullptr, 0) : 0));
      else if (number && isFloat)
        writer.F32(strtof(value.c_str(), nullptr));
      else
        writer.U32(uint32_t(number ? strtoll(value.c_str(), nullptr, 0) : 0));
    }
  }
  *file = writer.Build();
  return true;
}
