/*
 * Holds the character list of the current realm and the selected index, and lets the glue scripts
 * read and change them. CharacterListReceived refills the list through AddCharacter and then calls
 * Select, which stores the index, has DisplaySelected build the scene and signals the scripts. The
 * script functions turn 1-based script indices into 0-based ones and go through Entry, which
 * answers null outside the list. The frame named by the scripts supplies the scene model, so
 * nothing can be attached until SetCharSelectModelFrame has found one.
 */
#include "CharacterSelection.h"

#include "BTPLArray.h"
#include "CGlueMgr.h"
#include "CSimpleModel.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GlueScene.h"
#include "GlueScriptEvents.h"
#include "GlueTables.h"
#include "SReg.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"

namespace {

TSGrowableArray<CharacterSelectionDisplay> s_characterList;
// Zero-based; -1 lasts until the first Select, which stores 0 or more even for an empty list.
int32_t s_selectionIndex = -1;
// Not owned; it may be a frame of another kind, which is why users go through ModelFrame.
class CSimpleFrame* s_modelFrame = nullptr;

// The model frame set by script, when it is one.
CSimpleModel* ModelFrame() { return GlueSceneModelFrame(s_modelFrame); }

// Indexes the localized string columns of the tables, so a locale outside the range falls back to
// column 0.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0; }

void AddCharacter(const CHARACTER_INFO* character, void*) {
  // More characters than a realm holds: the first ones are kept.
  if (s_characterList.Count() >= MAX_CHARACTERS_PER_REALM) return;
  CharacterSelectionDisplay* entry = s_characterList.New();
  *entry = CharacterSelectionDisplay();
  entry->info = *character;
  // Scripts see level 1 at the least for a listed character, since GetCharacterInfo reports level
  // 0 for a missing entry.
  if (entry->info.level == 0) entry->info.level = 1;
  entry->itemsDirty = 1;
}

// A 1-based index argument, or raises the usage error.
int32_t IndexArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) - 1;
}

int Script_SetCharSelectModelFrame(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetCharSelectModelFrame(\"frameName\")");
  // An unknown name keeps the frame set before.
  if (CSimpleFrame* frame = SimpleFrameRegistry_FindFrame(FrameScriptApi_ToString(L, 1), 0)) s_modelFrame = frame;
  return 0;
}

// The scene model: the characters stand at its named attachment points.
int Script_SetCharSelectBackground(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetCharSelectBackground(\"filename\")");
  const char* file = FrameScriptApi_ToString(L, 1);
  CSimpleModel* frame = ModelFrame();
  if (frame && *file) GlueSceneSetModel(frame, file);
  return 0;
}

// Empties the list and the scene before asking for a new list. The selection index stays as it
// was, but Entry answers null for it while the list is empty.
int Script_GetCharacterListUpdate(lua_State*) {
  CharacterSelection::ClearList();
  CharacterSelection::DetachScene();
  CGlueMgr::GetCharacterList();
  return 0;
}

int Script_GetNumCharacters(lua_State* L) {
  FrameScriptApi_PushNumber(L, CharacterSelection::Count());
  return 1;
}

// Returns six values in either case. A missing race or class row gives empty strings, a missing
// area gives nil.
int Script_GetCharacterInfo(lua_State* L) {
  int32_t index = IndexArg(L, "Usage: GetCharacterInfo(index)");
  const CharacterSelectionDisplay* entry = CharacterSelection::Entry(index);
  if (!entry) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 6;
  }
  const CHARACTER_INFO& c = entry->info;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(c.race);
  const ChrClassesRec* cls = g_chrClassesDB.GetRecord(c.classId);
  const AreaTableRec* area = g_areaTableDB.GetRecord(int32_t(c.zone));
  FrameScriptApi_PushString(L, c.name);
  FrameScriptApi_PushString(L, race && race->m_col17[Locale()] ? race->m_col17[Locale()] : "");
  FrameScriptApi_PushString(L, cls && cls->m_col5[Locale()] ? cls->m_col5[Locale()] : "");
  FrameScriptApi_PushNumber(L, c.level);
  FrameScriptApi_PushStringOrNil(L, area ? area->m_col11[Locale()] : nullptr);
  FrameScriptApi_PushString(L, race && race->m_col15 ? race->m_col15 : "");
  return 6;
}

int Script_SelectCharacter(lua_State* L) {
  int32_t index = IndexArg(L, "Usage: SelectCharacter(index)");
  // Select turns -1 into the first character: with three characters, SelectCharacter(4) gives
  // index 3, then -1, then 0, and the event carries 1.
  if (index < -1 || index >= int32_t(CharacterSelection::Count())) index = -1;
  CharacterSelection::Select(index);
  return 0;
}

int Script_DeleteCharacter(lua_State* L) {
  int32_t index = IndexArg(L, "Usage: DeleteCharacter(index)");
  // An index outside the list is ignored; the entry itself stays in the list here.
  if (const CharacterSelectionDisplay* entry = CharacterSelection::Entry(index))
    CGlueMgr::DeleteCharacter(entry->info.guid);
  return 0;
}

int Script_UpdateSelectionCustomizationScene(lua_State*) {
  CharacterSelection::UpdateScene();
  return 0;
}

const FrameScript_Method kFunctions[] = {
    {"SetCharSelectModelFrame", Script_SetCharSelectModelFrame},
    {"SetCharSelectBackground", Script_SetCharSelectBackground},
    {"GetCharacterListUpdate", Script_GetCharacterListUpdate},
    {"GetNumCharacters", Script_GetNumCharacters},
    {"GetCharacterInfo", Script_GetCharacterInfo},
    {"SelectCharacter", Script_SelectCharacter},
    {"DeleteCharacter", Script_DeleteCharacter},
    {"UpdateSelectionCustomizationScene", Script_UpdateSelectionCustomizationScene},
};

}  // namespace

void CharacterSelection::Initialize() {
  s_modelFrame = nullptr;
  StartScene();
}

void CharacterSelection::Shutdown() {
  ClearList();
  StopScene();
  s_modelFrame = nullptr;
}

void CharacterSelection::CharacterListReceived() {
  ClearList();
  if (ClientServices_GetCurrentConnection()) ClientServices_EnumerateCharacters(AddCharacter, nullptr);
  if (s_characterList.Count() == 0) {
    Select(-1);
    // DisplaySelected returns before its own detach when there is no entry, so the old models have
    // to be taken down here.
    DetachScene();
  } else {
    int32_t index = 0;
    char last[GLUE_NAME_CHARS] = {};
    if (SRegLoadString(GLUE_REGISTRY_KEY, "LastAccount", 0, last, sizeof(last)) &&
        SStrCmpI(last, CGlueMgr::GetAccountName(), SSTR_UNBOUNDED) == 0) {
      int32_t value = 0;
      if (SRegLoadValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, &value)) index = value;
    }
    // A stored index past the end is harmless: 7 with three characters selects 0.
    Select(index);
  }
  GlueSignal(GLUE_CHARACTER_LIST_UPDATE);
  GlueReportTableFailure(GLUE_TABLES_CHARACTER_LIST);
}

void CharacterSelection::Select(int32_t index) {
  if (index < 0 || index >= int32_t(s_characterList.Count())) index = 0;
  // Must be stored before DisplaySelected, which reads the selection back through SelectionIndex.
  s_selectionIndex = index;
  DisplaySelected();
  GlueSignalNumber(GLUE_UPDATE_SELECTED_CHARACTER, s_selectionIndex + 1);
}

void CharacterSelection::ClearList() {
  // The entries hold plain pointers and have no destructor, so clearing the array alone would leak
  // their components and pet models.
  for (uint32_t i = 0; i < s_characterList.Count(); ++i) FreeEntry(&s_characterList[i]);
  s_characterList.Clear();
}

uint32_t CharacterSelection::Count() { return s_characterList.Count(); }

// The pointer leads into the list's own storage and must not be kept across ClearList.
CharacterSelectionDisplay* CharacterSelection::Entry(int32_t index) {
  return index >= 0 && index < int32_t(s_characterList.Count()) ? &s_characterList[uint32_t(index)] : nullptr;
}

int32_t CharacterSelection::SelectionIndex() { return s_selectionIndex; }

HMODEL CharacterSelection::SceneModel() {
  CSimpleModel* frame = ModelFrame();
  return frame ? frame->m_model : nullptr;
}

void CharacterSelection::RegisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_RegisterFunction(row.name, row.method);
}

// Walks the same table as the registration, so a row added there is covered by both.
void CharacterSelection::UnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
