/*
 * Holds the one character being designed and offers the script functions that change it, show it
 * in the creation scene and send it off. A new race or sex builds a whole new component through
 * CreateModel, while a change of looks goes through SetVariation to the existing one. The class
 * lives beside the component in s_classId and must be set before CreateModel, which dresses the
 * character from it. Until a component is set up on a model, changes go into its description
 * alone. Script indexes start at 1, the ones here at 0.
 */
#include "CharacterCreation.h"

#include <cmath>

#include "BTPLArray.h"
#include "CGlueMgr.h"
#include "CGlueMgrInternal.h"
#include "CSimpleModel.h"
#include "CharacterComponent.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GlueScene.h"
#include "GlueTables.h"
#include "NameFilter.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "Quorrel/CRandom.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"

namespace {

// The character model as the objects create theirs: a player's type mask and
// creation flags.
const uint32_t kModelTypeMask = 0x19;
const uint32_t kModelCreateFlags = 0x100800;
const uint32_t kCharacterPoint = 0;
const uint32_t kSceneObject = 0;
const uint32_t kNumOutfitItems = 12;
const float kDegreesPerRadian = 57.29578f;
const float kRadiansPerDegree = 0.017453292f;

// The character-name check's results are these response codes from 55 on.
const char* const kNameResultKeys[] = {
    "CHAR_NAME_NO_NAME",           "CHAR_NAME_TOO_SHORT",       "CHAR_NAME_TOO_LONG",
    "CHAR_NAME_INVALID_CHARACTER", "CHAR_NAME_MIXED_LANGUAGES", "CHAR_NAME_PROFANE",
    "CHAR_NAME_RESERVED",          "CHAR_NAME_FAILURE",         "CHAR_NAME_SUCCESS",
};

// Kept as the script named it, whatever its type; CustomizeFrame checks at each use that it is a
// model frame.
CSimpleFrame* s_customizeFrame = nullptr;
// Owned here: CreateModel frees and replaces it, and Shutdown frees it. Null until the first
// character is made.
CharacterComponent* s_component = nullptr;
// The component was set up on a model: its setters may load textures.
bool s_componentReady = false;
// The IDs of the races on offer, in table order, filled by Initialize. Scripts name a race by its
// position here plus 1.
TSGrowableArray<int32_t> s_races;
// A position in s_races, not a race ID; -1 while none is selected.
int32_t s_raceIndex = -1;
// The classes of the current race, rebuilt with each new character. An entry is null when the
// class table lacks the row.
TSFixedArray<const ChrClassesRec*> s_classes;
// A class ID, unlike s_raceIndex, which is a position.
int32_t s_classId = 1;
// In radians; the script functions convert from and to degrees. It outlasts the character, so a
// new one faces the same way.
float s_facing = 0.0f;

// An unknown locale falls back to 0, which keeps the lookups in the localised name columns inside
// their arrays.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

// 0 for n <= 0, else 0 .. n - 1 from the shared generator.
int32_t Random(int32_t n) { return n > 0 ? int32_t(NQuorrel::CRandom::Roll(uint32_t(n), NQuorrel::g_random)) : 0; }

int32_t CurrentRace() { return s_component ? s_component->m_desc.race : 0; }
int32_t CurrentSex() { return s_component ? s_component->m_desc.sex : 0; }

// The creation model frame, when it is one.
CSimpleModel* CustomizeFrame() { return GlueSceneModelFrame(s_customizeFrame); }

// Null when no frame is set, when the frame is not a model frame or when it has no model yet.
HMODEL SceneModel() {
  CSimpleModel* frame = CustomizeFrame();
  return frame ? frame->m_model : nullptr;
}

// False without a scene, or when the detach call answers 0. Callers attach a character just after
// a true answer, so two never share the point.
bool ClearScenePoint(HMODEL scene) { return scene && ObjectModelDetachAllAt(scene, kCharacterPoint) != 0; }

void FaceScene(HMODEL scene) {
  // The angle becomes a unit vector in the ground plane: 0 looks along (1, 0, 0), a quarter turn
  // along (0, 1, 0).
  if (scene) ObjectModelSetObjectLookDirection(scene, kSceneObject, C3Vector(cosf(s_facing), sinf(s_facing), 0.0f));
}

// The character stands at the cleared point, facing s_facing.
void AttachToScene(HMODEL scene) {
  HMODEL model = s_component ? s_component->m_desc.hModel : nullptr;
  // A character without a model leaves the point empty, but the scene still takes the facing.
  if (model) ObjectModelAttach(scene, kCharacterPoint, model, 1.0f);
  FaceScene(scene);
}

// Random variations for the description's race and sex; the last of each kind is
// never drawn.
void RandomizeVariations(CharacterDesc* desc) {
  // With 5 skin colours this calls Random(4) and gives 0 to 3; a count of 1 or 0 gives 0.
  desc->skinColor = Random(CharacterComponentNumSkinColors(desc->race, desc->sex) - 1);
  desc->hairStyle = Random(CharacterComponentNumHairStyles(desc->race, desc->sex) - 1);
  // The number of colours depends on the hair style, so the style has to be drawn first.
  desc->hairColor = Random(CharacterComponentNumHairColors(desc->race, desc->sex, desc->hairStyle) - 1);
  desc->facialHairStyle = Random(CharacterComponentNumFacialHairStyles(desc->race, desc->sex) - 1);
  desc->face = Random(CharacterComponentNumFaces(desc->race, desc->sex) - 1);
}

// Each base-info row pairs a race with a class. The first pass counts the race's rows to size the
// array, and the second fills it in table order, which is the order the scripts index.
void BuildClasses(int32_t race) {
  uint32_t count = 0;
  for (int32_t i = 0; i < g_charBaseInfoDB.GetNumRecords(); ++i)
    if (g_charBaseInfoDB.GetRecordByIndex(i)->m_col0 == race) ++count;
  s_classes.SetCount(count);
  uint32_t n = 0;
  for (int32_t i = 0; i < g_charBaseInfoDB.GetNumRecords(); ++i) {
    const CharBaseInfoRec* row = g_charBaseInfoDB.GetRecordByIndex(i);
    if (row->m_col0 == race) s_classes[n++] = g_chrClassesDB.GetRecord(row->m_col1);
  }
}

// The class's starting clothes replace whatever the character wore.
void ApplyStartingOutfit() {
  // The slot and item calls need a component that has been set up; before that the character has
  // no clothes to change.
  if (!s_componentReady) return;
  CharacterComponent* c = s_component;
  for (uint32_t slot = 0; slot < NUM_COMPONENT_SLOTS; ++slot) CharacterComponentClearSlot(c, slot);
  for (uint32_t hand = COMPONENT_HAND_MAIN; hand <= COMPONENT_HAND_OFF; ++hand) {
    // Hands are cleared twice over: the remembered item here and the model attached to the
    // character below.
    c->m_handItems[hand] = nullptr;
    CharacterComponentDetachHandItems(c->m_desc.hModel, hand);
  }
  for (int32_t i = 0; i < g_charStartOutfitDB.GetNumRecords(); ++i) {
    const CharStartOutfitRec* row = g_charStartOutfitDB.GetRecordByIndex(i);
    // A row must match race, class and sex. The first match ends the search; with no match the
    // character stays undressed, since the slots are already empty.
    if (row->m_col1 != c->m_desc.race || row->m_col2 != s_classId || row->m_col3 != c->m_desc.sex) continue;
    // m_col17 and m_col29 run in parallel: the same position gives an item and its inventory type.
    // Positions with 0 or less are unused.
    for (uint32_t item = 0; item < kNumOutfitItems; ++item)
      if (row->m_col17[item] > 0)
        CharacterComponentSetInventoryTypeItem(c, uint32_t(row->m_col29[item]), row->m_col17[item]);
    return;
  }
}

// Position index of s_classes selected; false when outside or already selected.
bool SelectClass(int32_t index) {
  // True means that the class has changed, which Script_SetSelectedClass takes as the sign to
  // dress the character again. An index outside the list, a missing row or the current class
  // changes nothing.
  if (index < 0 || index >= int32_t(s_classes.Count())) return false;
  const ChrClassesRec* row = s_classes[uint32_t(index)];
  if (!row || row->m_ID == s_classId) return false;
  s_classId = row->m_ID;
  return true;
}

// Needs a component. Kinds outside the list would read as facial hair;
// Script_CycleCharCustomization keeps them out, since CustomizationCount gives 0 for them.
int32_t CurrentValue(int32_t kind) {
  const CharacterDesc& d = s_component->m_desc;
  switch (kind) {
    case CHARCUSTOMIZE_SKIN: return d.skinColor;
    case CHARCUSTOMIZE_FACE: return d.face;
    case CHARCUSTOMIZE_HAIR_STYLE: return d.hairStyle;
    case CHARCUSTOMIZE_HAIR_COLOR: return d.hairColor;
    default: return d.facialHairStyle;
  }
}

// A variation through the component's setter, or into the description alone
// while there is no model to show it on.
void SetVariation(int32_t kind, int32_t value, bool reload) {
  CharacterComponent* c = s_component;
  CharacterDesc& d = c->m_desc;
  if (!s_componentReady) {
    switch (kind) {
      case CHARCUSTOMIZE_SKIN: d.skinColor = value; break;
      case CHARCUSTOMIZE_FACE: d.face = value; break;
      case CHARCUSTOMIZE_HAIR_STYLE: d.hairStyle = value; break;
      case CHARCUSTOMIZE_HAIR_COLOR: d.hairColor = value; break;
      default: d.facialHairStyle = value; break;
    }
    return;
  }
  switch (kind) {
    case CHARCUSTOMIZE_SKIN: CharacterComponentSetSkinColor(c, value, reload); break;
    case CHARCUSTOMIZE_FACE: CharacterComponentSetFace(c, value, reload); break;
    // This setter takes no reload flag, so the argument has no effect on a change of hair style.
    case CHARCUSTOMIZE_HAIR_STYLE: CharacterComponentSetHairStyle(c, value); break;
    case CHARCUSTOMIZE_HAIR_COLOR: CharacterComponentSetHairColor(c, value, reload); break;
    default: CharacterComponentSetFacialHairStyle(c, value, reload); break;
  }
}

// A new character of a race and sex with random looks.
void NewCharacter(int32_t race, int32_t sex, bool attach) {
  // The class is not part of the description: CreateModel dresses the character by s_classId, so
  // callers settle that first.
  CharacterDesc desc;
  CharacterDescInit(&desc);
  desc.race = race;
  desc.sex = sex;
  RandomizeVariations(&desc);
  CharacterCreation::CreateModel(&desc, attach);
}

// ---- script functions

// A number argument truncated toward zero, or raises the usage error.
int32_t IntArg(lua_State* L, int index, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, index)) FrameScriptApi_Error(L, "%s", usage);
  // A number too large for an integer is limited to its range rather than wrapped. Callers
  // subtract 1 to reach a position, so a script's 2.9 becomes 2 and then position 1.
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
}

int Script_SetCharCustomizeFrame(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetCharCustomizeFrame(\"frameName\")");
  // An unknown name keeps the earlier frame.
  if (CSimpleFrame* frame = SimpleFrameRegistry_FindFrame(FrameScriptApi_ToString(L, 1), 0)) s_customizeFrame = frame;
  return 0;
}

int Script_SetCharCustomizeBackground(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetCharCustomizeBackground(\"filename\")");
  const char* file = FrameScriptApi_ToString(L, 1);
  CSimpleModel* frame = CustomizeFrame();
  if (!frame || !*file) return 0;
  GlueSceneSetModel(frame, file);
  // The new scene model does not carry the character that stood in the old one, so it is attached
  // again and turned to s_facing.
  if (ClearScenePoint(frame->m_model)) AttachToScene(frame->m_model);
  return 0;
}

int Script_ResetCharCustomize(lua_State*) {
  // Each opening of the screen: a damaged table would blank part of it unexplained.
  GlueReportTableFailure(GLUE_TABLES_CHARACTER_CREATE);
  // Without a scene the screen keeps the character it had. Otherwise the old one leaves the scene
  // here, before its component is freed.
  if (!ClearScenePoint(SceneModel())) return 0;
  int32_t sex = Random(2);
  // No available race leaves race 0, which has no model.
  int32_t race = s_races.Count() ? s_races[uint32_t(Random(int32_t(s_races.Count())))] : 0;
  // Set before NewCharacter, which picks the starting clothes by class.
  s_classId = 1;
  // The character is made but not attached; SetCharCustomizeBackground puts it into the scene.
  NewCharacter(race, sex, false);
  // The drawn race is turned back into its position: with races 1, 2 and 5, drawing 5 gives index
  // 2, which scripts see as 3. With no races it stays -1.
  s_raceIndex = -1;
  for (uint32_t i = 0; i < s_races.Count(); ++i)
    if (s_races[i] == race) {
      s_raceIndex = int32_t(i);
      break;
    }
  return 0;
}

int Script_GetNameForRace(lua_State* L) {
  // Before the first character the race is 0. A race without a row gives two nils, so scripts can
  // count on two results.
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(CurrentRace());
  FrameScriptApi_PushStringOrNil(L, race ? race->m_col17[Locale()] : nullptr);
  FrameScriptApi_PushStringOrNil(L, race ? race->m_col15 : nullptr);
  return 2;
}

int Script_GetFactionForRace(lua_State* L) {
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(CurrentRace());
  const FactionTemplateRec* faction = race ? g_factionTemplateDB.GetRecord(race->m_col2) : nullptr;
  uint32_t mask = faction ? uint32_t(faction->m_factionGroup) : 0;
  // The first group that is in the mask and has a name wins. m_col1 is a bit number, so group 2
  // matches a mask with 4 set; it is held to 0 to 31 before the shift, which is undefined beyond
  // that. A mask of 0 skips the loop.
  for (int32_t i = 0; mask && i < g_factionGroupDB.GetNumRecords(); ++i) {
    const FactionGroupRec* group = g_factionGroupDB.GetRecordByIndex(i);
    const char* name = group->m_col3[Locale()];
    if (group->m_col1 < 0 || group->m_col1 > 31 || !(mask & (1u << group->m_col1)) || !name || !*name) continue;
    FrameScriptApi_PushString(L, name);
    FrameScriptApi_PushStringOrNil(L, group->m_col2);
    return 2;
  }
  FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNil(L);
  return 2;
}

int Script_GetAvailableRaces(lua_State* L) {
  for (uint32_t i = 0; i < s_races.Count(); ++i) {
    const ChrRacesRec* race = g_chrRacesDB.GetRecord(s_races[i]);
    // A missing row is pushed as nil rather than left out, so that the place in the results stays
    // the index SetSelectedRace takes.
    FrameScriptApi_PushStringOrNil(L, race ? race->m_col17[Locale()] : nullptr);
  }
  return int(s_races.Count());
}

int Script_GetClassesForRace(lua_State* L) {
  for (uint32_t i = 0; i < s_classes.Count(); ++i)
    FrameScriptApi_PushStringOrNil(L, s_classes[i] ? s_classes[i]->m_col5[Locale()] : nullptr);
  return int(s_classes.Count());
}

int Script_GetSelectedRace(lua_State* L) {
  // Gives 0 while no race is selected.
  FrameScriptApi_PushNumber(L, s_raceIndex + 1);
  return 1;
}

int Script_GetSelectedSex(lua_State* L) {
  FrameScriptApi_PushNumber(L, CurrentSex() + 1);
  return 1;
}

int Script_GetSelectedClass(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_classId + 1);
  const ChrClassesRec* row = g_chrClassesDB.GetRecord(s_classId);
  FrameScriptApi_PushStringOrNil(L, row ? row->m_col14 : nullptr);
  return 2;
}

void SetSelectedRace(int32_t index) {
  // Selecting the current race again is ignored, which keeps the looks the player has chosen.
  if (index < 0 || index >= int32_t(s_races.Count()) || index == s_raceIndex) return;
  s_raceIndex = index;
  int32_t race = s_races[uint32_t(index)];
  // The class comes from the new race's list: a class of the old race might be
  // one the new race cannot be, and the server would refuse the character.
  BuildClasses(race);
  // The first class of the new list is taken, and this has to come before NewCharacter, which
  // dresses the character by it.
  SelectClass(0);
  NewCharacter(race, CurrentSex(), true);
}

int Script_SetSelectedRace(lua_State* L) {
  SetSelectedRace(IntArg(L, 1, "Usage: SetSelectedRace(index)") - 1);
  return 0;
}

int Script_SetSelectedSex(lua_State* L) {
  int32_t sex = IntArg(L, 1, "Usage: SetSelectedSex(index)") - 1;
  // Only male and female have player models.
  if ((sex != 0 && sex != 1) || sex == CurrentSex()) return 0;
  // A change of sex draws new random looks too, because the variation counts differ by sex; race
  // and class stay.
  NewCharacter(CurrentRace(), sex, true);
  return 0;
}

int Script_SetSelectedClass(lua_State* L) {
  if (SelectClass(IntArg(L, 1, "Usage: SetSelectedClass(index)") - 1)) ApplyStartingOutfit();
  return 0;
}

int Script_UpdateCustomizationBackground(lua_State*) {
  SetSelectedRace(s_raceIndex);
  return 0;
}

int Script_UpdateCustomizationScene(lua_State*) {
  if (s_componentReady) CharacterComponentUpdateTextures(s_component, true);
  return 0;
}

int Script_HasCharCustomization(lua_State* L) {
  int32_t kind = IntArg(L, 1, "Usage: HasCharCustomization(index)") - 1;
  // With a single choice there is nothing to cycle through, so the answer is false.
  return FrameScriptApi_PushFlag(L, CharacterCreation::CustomizationCount(kind) >= 2);
}

int Script_CycleCharCustomization(lua_State* L) {
  const char* usage = "Usage: CycleCharCustomization(index, delta)";
  int32_t kind = IntArg(L, 1, usage) - 1;
  int32_t delta = IntArg(L, 2, usage);
  int32_t count = CharacterCreation::CustomizationCount(kind);
  if (delta == 0 || count < 1 || !s_component) return 0;
  // Computed in 64 bits so that a huge delta cannot overflow. Passing an end lands on the other
  // end whatever the distance: of 5 choices, 4 plus 3 gives 0, and 1 minus 4 gives 4.
  int64_t value = int64_t(CurrentValue(kind)) + delta;
  if (value < 0)
    value = count - 1;
  else if (value >= count)
    value = 0;
  // A style that does not go with the present hair colour is refused and the old one stays; the
  // search does not move on to the next style.
  if (kind == CHARCUSTOMIZE_HAIR_STYLE &&
      !CharacterComponentIsValidVariation(s_component, COMPONENT_VARIATION_HAIR, int32_t(value),
                                          s_component->m_desc.hairColor))
    return 0;
  SetVariation(kind, int32_t(value), true);
  return 0;
}

int Script_RandomizeCharCustomization(lua_State*) {
  if (!s_component) return 0;
  // The looks are drawn into a copy, where the colour can be chosen for the new style, and then
  // handed to the component one by one.
  CharacterDesc desc = s_component->m_desc;
  RandomizeVariations(&desc);
  SetVariation(CHARCUSTOMIZE_SKIN, desc.skinColor, false);
  SetVariation(CHARCUSTOMIZE_HAIR_COLOR, desc.hairColor, false);
  SetVariation(CHARCUSTOMIZE_HAIR_STYLE, desc.hairStyle, false);
  SetVariation(CHARCUSTOMIZE_FACE, desc.face, false);
  SetVariation(CHARCUSTOMIZE_FACIAL_HAIR, desc.facialHairStyle, false);
  // The clothes are taken off and put on again over the new looks.
  ApplyStartingOutfit();
  return 0;
}

int Script_GetCharacterFacing(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_facing * kDegreesPerRadian);
  return 1;
}

int Script_SetCharacterFacing(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: SetCharacterFacing(degrees)");
  s_facing = float(FrameScriptApi_ToNumber(L, 1)) * kRadiansPerDegree;
  // Without a scene the angle is just stored, and AttachToScene applies it later.
  FaceScene(SceneModel());
  return 0;
}

int Script_CreateCharacter(lua_State* L) {
  const char* name = FrameScriptApi_IsString(L, 1) ? FrameScriptApi_ToString(L, 1) : nullptr;
  uint32_t result = name ? NameValidateCharacter(Locale(), name) : CHAR_NAME_NO_NAME;
  // The result indexes the key table, so a code past its end is reported as the general failure.
  if (result >= sizeof(kNameResultKeys) / sizeof(kNameResultKeys[0])) result = CHAR_NAME_FAILURE;
  if (result == CHAR_NAME_SUCCESS) {
    CHARACTER_CREATE_INFO info;
    CharacterCreation::FillCreateInfo(name, &info);
    CGlueMgr::CreateCharacter(&info);
  } else {
    // A refused name sends nothing: the player stays on the screen and reads the reason.
    GlueOpenStatus("OKAY", GlueText(kNameResultKeys[result]));
  }
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is covered by both.
const FrameScript_Method kFunctions[] = {
    {"SetCharCustomizeFrame", Script_SetCharCustomizeFrame},
    {"SetCharCustomizeBackground", Script_SetCharCustomizeBackground},
    {"ResetCharCustomize", Script_ResetCharCustomize},
    {"GetNameForRace", Script_GetNameForRace},
    {"GetFactionForRace", Script_GetFactionForRace},
    {"GetAvailableRaces", Script_GetAvailableRaces},
    {"GetClassesForRace", Script_GetClassesForRace},
    {"GetSelectedRace", Script_GetSelectedRace},
    {"GetSelectedSex", Script_GetSelectedSex},
    {"GetSelectedClass", Script_GetSelectedClass},
    {"SetSelectedRace", Script_SetSelectedRace},
    {"SetSelectedSex", Script_SetSelectedSex},
    {"SetSelectedClass", Script_SetSelectedClass},
    {"UpdateCustomizationBackground", Script_UpdateCustomizationBackground},
    {"UpdateCustomizationScene", Script_UpdateCustomizationScene},
    {"HasCharCustomization", Script_HasCharCustomization},
    {"CycleCharCustomization", Script_CycleCharCustomization},
    {"RandomizeCharCustomization", Script_RandomizeCharCustomization},
    {"GetCharacterFacing", Script_GetCharacterFacing},
    {"SetCharacterFacing", Script_SetCharacterFacing},
    {"CreateCharacter", Script_CreateCharacter},
};

}  // namespace

void CharacterCreation::Initialize() {
  s_customizeFrame = nullptr;
  s_facing = 0.0f;
  s_races.Clear();
  for (int32_t i = 0; i < g_chrRacesDB.GetNumRecords(); ++i) {
    const ChrRacesRec* race = g_chrRacesDB.GetRecordByIndex(i);
    // Races with bit 0 of m_col1 set are not offered.
    if (!(race->m_col1 & 1)) *s_races.New() = race->m_ID;
  }
}

void CharacterCreation::Shutdown() {
  CharacterComponentFree(s_component);
  s_component = nullptr;
  // Cleared along with the pointer: functions that see the flag set use the component without a
  // null check.
  s_componentReady = false;
  s_customizeFrame = nullptr;
}

void CharacterCreation::RegisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_RegisterFunction(row.name, row.method);
}

void CharacterCreation::UnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}

void CharacterCreation::CreateModel(CharacterDesc* desc, bool attach) {
  // The races and sexes come from the tables and the scripts: one without a player
  // model is designed without one (it shows nothing) rather than ending the program.
  const CreatureModelDataRec* record = PlayerGetModelRecord(uint32_t(desc->race), uint32_t(desc->sex));
  const char* file = record ? record->m_col2 : nullptr;
  CharacterComponentFree(s_component);
  s_component = CharacterComponentAlloc();
  // The new component has no model yet, so nothing may use its setters until the setup below
  // succeeds.
  s_componentReady = false;
  HMODEL model = file && *file ? ObjectModelCreateForType(file, kModelTypeMask, kModelCreateFlags) : nullptr;
  // The stored description starts without a model, so a handle left in the caller's description is
  // not taken over.
  desc->hModel = nullptr;
  s_component->m_desc = *desc;
  // Done even without a model, so that the class list fits the race in either case.
  BuildClasses(desc->race);
  if (model) {
    ObjectModelSetAnimation(model, 0, 0);
    desc->hModel = model;
    if (CharacterComponentIsInitialized()) {
      // A failed setup leaves the flag false: later variations are then just noted in the
      // description, and no clothes are put on.
      s_componentReady = CharacterComponentSetup(s_component, desc) != 0;
    } else {
      s_component->m_desc.hModel = model;  // the component keeps the reference
    }
    ApplyStartingOutfit();
  }
  HMODEL scene = SceneModel();
  // The point is cleared first, so the new character replaces the old one. With attach false the
  // scene is left alone.
  if (attach && ClearScenePoint(scene)) AttachToScene(scene);
}

int32_t CharacterCreation::CustomizationCount(int32_t kind) {
  // Both are 0 before the first character, so the counts are then those of race 0 and sex 0.
  int32_t race = CurrentRace(), sex = CurrentSex();
  switch (kind) {
    case CHARCUSTOMIZE_SKIN: return CharacterComponentNumSkinColors(race, sex);
    case CHARCUSTOMIZE_FACE: return CharacterComponentNumFaces(race, sex);
    case CHARCUSTOMIZE_HAIR_STYLE: return CharacterComponentNumHairStyles(race, sex);
    case CHARCUSTOMIZE_HAIR_COLOR:
      // The count belongs to the current hair style and can change with it.
      return CharacterComponentNumHairColors(race, sex, s_component ? s_component->m_desc.hairStyle : 0);
    case CHARCUSTOMIZE_FACIAL_HAIR: return CharacterComponentNumFacialHairStyles(race, sex);
    default: return 0;
  }
}

// Still owned here: the next CreateModel or Shutdown frees it, so callers must not keep the
// pointer.
const CharacterComponent* CharacterCreation::Component() { return s_component; }

void CharacterCreation::FillCreateInfo(const char* name, CHARACTER_CREATE_INFO* info) {
  *info = CHARACTER_CREATE_INFO();
  SStrCopy(info->name, name ? name : "", sizeof(info->name));
  CharacterDesc d;
  CharacterDescInit(&d);
  // Without a component the record carries the description's initial values.
  if (s_component) d = s_component->m_desc;
  info->race = uint8_t(d.race);
  // The class comes from the selection here, since the description has none.
  info->classId = uint8_t(s_classId);
  info->sex = uint8_t(d.sex);
  info->skin = uint8_t(d.skinColor);
  info->face = uint8_t(d.face);
  info->hairStyle = uint8_t(d.hairStyle);
  info->hairColor = uint8_t(d.hairColor);
  info->facialHair = uint8_t(d.facialHairStyle);
  info->outfit = 0;
}
