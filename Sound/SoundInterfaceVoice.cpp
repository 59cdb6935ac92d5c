// Voice macros (the macro table, PlayVocalCategory, the relayed line) and error
// speech (the error lines of the active player's race and their repeat rule).
#include "Sound/SoundInterfaceVoice.h"

#include "BTPLArray.h"
#include "CGObject_C.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceInternal.h"

namespace {

// Picks and plays spoken lines: voice macros by race, sex and category, and error lines that
// change when the same error repeats. Macro lines come from a table indexed by the race byte of
// the player object, so the table must be built before a macro can sound. The script function only
// passes a category to the world hook; playing a macro is a separate call that takes the player's
// GUID. Error speech keeps its own table and a small repeat state, both reset whenever the error
// sounds are loaded.
const int32_t kVoiceCategory = 1;
// The race comes as one byte of the unit's fields: races past it are never spoken.
const uint32_t kMaxRaces = 256;
const uint32_t kNormalLines = 3;  // normal lines past this count turn annoyed

// The position of a name is its category number, which goes to the send hook and indexes the macro
// table, so reordering the names changes what each one means.
const char* const kCategoryNames[NUM_VOCAL_CATEGORIES] = {"HELPME",         "INCOMING",  "CHARGE",   "FLEE",
                                                          "ATTACKMYTARGET", "OUTOFMANA", "FOLLOWME", "WAITHERE",
                                                          "HEALME",         "CHEER",     "OPENFIRE", "RASPBERRY"};

struct MACRODESC {
  int32_t sounds[NUM_VOCAL_CATEGORIES][NUM_VOCAL_SEXES];
};

struct ERRORSPEECH {
  int32_t normal;
  int32_t annoyed;
  // File count of the annoyed sound, stored at load so that playing can tell when the lines run
  // out.
  uint32_t annoyedFiles;
};

enum : uint32_t { SPEECH_NORMAL = 0, SPEECH_ANNOYED = 1 };

TSGrowableArray<MACRODESC> s_macros;
// Indexed by sex, then by error code.
ERRORSPEECH s_errorSpeech[2][NUM_ERROR_SPEECH_CODES];
struct {
  // Starts at a value no valid code has, so the first error always counts as new.
  uint32_t lastCode = NUM_ERROR_SPEECH_CODES;
  uint32_t mode = SPEECH_NORMAL;
  uint32_t count = 0;
} s_speech;

bool CVarOn(const char* name) {
  CVar* var = CVar_Lookup(name);
  return var && var->m_intValue != 0;
}

// The macro line of a player for a category; 0 for none. The race and sex are the
// first and third bytes of the player's UNIT_FIELD_BYTES_0, as the server sent them.
int32_t MacroSound(uint64_t player, uint32_t category) {
  CGObject_C* object = ClntObjMgrFindObject(player);
  if (category >= NUM_VOCAL_CATEGORIES || !object || !object->IsA(TYPEMASK_PLAYER)) return 0;
  uint32_t bytes = object->m_obj[UNIT_FIELD_BYTES_0];
  // A field of 0x00010203 gives race 3 and sex 1; the middle byte, 2, is not used.
  uint32_t race = bytes & 0xFF, sex = (bytes >> 16) & 0xFF;
  // Both values come from object data, so they are checked before they index the table. An emptied
  // table has count 0 and refuses every race.
  if (race >= s_macros.Count() || sex >= NUM_VOCAL_SEXES) return 0;
  return s_macros[race].sounds[category][sex];
}

int Script_PlayVocalCategory(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: PlayVocalCategory(\"category\")");
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  uint32_t category = VocalCategoryFromName(FrameScriptApi_ToString(L, 1));
  const SOUNDWORLDHOOKS& world = SoundWorldHooks();
  // An unknown name comes back as NUM_VOCAL_CATEGORIES and is not sent.
  if (category < NUM_VOCAL_CATEGORIES && world.sendVocalCategory) world.sendVocalCategory(category);
  return 0;
}

bool PlayLine(int32_t id, int32_t fileIndex) { return SoundInterfacePlaySoundByIdEx(kVoiceCategory, id, fileIndex); }

}  // namespace

uint32_t VocalCategoryFromName(const char* name) {
  // A null name ends the loop at once and gives the same result as an unknown one.
  for (uint32_t i = 0; name && i < NUM_VOCAL_CATEGORIES; ++i)
    if (SStrCmpI(name, kCategoryNames[i]) == 0) return i;
  return NUM_VOCAL_CATEGORIES;
}

void VoiceMacrosBuildTable() {
  uint32_t races = uint32_t(g_chrRacesDB.GetMaxID() + 1);
  s_macros.Clear();
  // One slot per race id from 0 to the highest, so a highest id of 8 gives 9 slots.
  s_macros.SetCount(races < kMaxRaces ? races : kMaxRaces);
  for (int32_t r = g_soundCharacterMacroLinesDB.GetNumRecords(); r-- > 0;) {
    const SoundCharacterMacroLinesRec* rec = g_soundCharacterMacroLinesDB.GetRecordByIndex(r);
    uint32_t category = uint32_t(rec->m_col1), sex = uint32_t(rec->m_col2), race = uint32_t(rec->m_col3);
    // Rows outside the table are skipped without a log line.
    if (category < NUM_VOCAL_CATEGORIES && sex < NUM_VOCAL_SEXES && race < s_macros.Count())
      s_macros[race].sounds[category][sex] = rec->m_col4;
  }
}

void VoiceMacrosInitialize() {
  VoiceMacrosBuildTable();
  FrameScript_RegisterFunction("PlayVocalCategory", Script_PlayVocalCategory);
}

void VoiceMacrosShutdown() {
  s_macros.Clear();
  FrameScript_UnregisterFunction("PlayVocalCategory");
}

// Picks a file for the active player's own line without playing it. VoiceMacrosPlay takes such an
// index, so a line can be chosen in one place and played in another. The result is -1 when there
// is no line.
int32_t VoiceMacrosPickFile(uint32_t category) {
  int32_t sound = MacroSound(ClntObjMgrGetActivePlayerIfPresent(), category);
  return sound ? SoundInterfacePickFileIndex(sound) : -1;
}

uint32_t VoiceMacrosFileCount(uint64_t player, uint32_t category) {
  int32_t sound = MacroSound(player, category);
  const SOUNDDEFINITION* def = sound > 0 ? SoundDefinitionGet(uint32_t(sound)) : nullptr;
  return def ? def->m_numFiles : 0;
}

bool VoiceMacrosPlay(uint64_t player, uint32_t category, int32_t fileIndex) {
  int32_t sound = MacroSound(player, category);
  NQuorrel::C3Vector position;
  if (!sound || !SoundInterfaceObjectPosition(player, &position)) return false;
  return SoundInterfacePlayVoiceSound3D(sound, position, fileIndex);
}

void SoundInterfaceLoadVocalErrorSounds(uint32_t race, uint32_t sex) {
  for (auto& bySex : s_errorSpeech)
    for (ERRORSPEECH& entry : bySex) entry = ERRORSPEECH{};
  // The repeat state goes back to its start too, so counts made with the old lines do not carry
  // over to the new ones.
  s_speech.lastCode = NUM_ERROR_SPEECH_CODES;
  s_speech.mode = SPEECH_NORMAL;
  s_speech.count = 0;
  // Comes after the clearing, so an invalid sex leaves the table empty.
  if (sex > 1) return;
  for (int32_t r = g_vocalUISoundsDB.GetNumRecords(); r-- > 0;) {
    const VocalUISoundsRec* rec = g_vocalUISoundsDB.GetRecordByIndex(r);
    if (uint32_t(rec->m_col2) != race || uint32_t(rec->m_col1) >= NUM_ERROR_SPEECH_CODES) continue;
    // One row holds the lines of both sexes, and both are stored whatever sex was passed in.
    for (uint32_t s = 0; s < 2; ++s) {
      // The file count is read now, so the sound definitions must be loaded before this runs.
      const SOUNDDEFINITION* annoyed = rec->m_col5[s] < 0 ? nullptr : SoundDefinitionGet(uint32_t(rec->m_col5[s]));
      s_errorSpeech[s][rec->m_col1] = {rec->m_col3[s], rec->m_col5[s], annoyed ? annoyed->m_numFiles : 0u};
    }
  }
}

void SoundInterfacePlayErrorSpeech(uint32_t sex, uint32_t code) {
  if (sex > 1 || !CVarOn("EnableErrorSpeech") || code >= NUM_ERROR_SPEECH_CODES || !CVarOn("MasterSoundEffects"))
    return;
  // A different error starts over with normal lines.
  if (code != s_speech.lastCode) {
    s_speech.mode = SPEECH_NORMAL;
    s_speech.count = 0;
    s_speech.lastCode = code;
  }
  const ERRORSPEECH& entry = s_errorSpeech[sex][code];
  if (s_speech.mode == SPEECH_ANNOYED) {
    // With two annoyed files, counts 0 and 1 play files 0 and 1 in order; at 2 the state turns
    // normal and the same call goes on to play a normal line.
    if (s_speech.count < entry.annoyedFiles) {
      // A line that fails to play does not advance the count, so the next call tries the same file
      // again.
      if (PlayLine(entry.annoyed, int32_t(s_speech.count))) ++s_speech.count;
      return;
    }
    s_speech.mode = SPEECH_NORMAL;
    s_speech.count = 0;
  }
  // Without a normal line this call is silent and only switches the mode; the next repeat tries
  // the annoyed lines.
  if (!entry.normal) {
    s_speech.mode = SPEECH_ANNOYED;
    s_speech.count = 0;
    return;
  }
  if (!PlayLine(entry.normal, -1)) return;
  // Counts 1, 2 and 3 stay normal. The fourth played line makes the count 4, which exceeds 3, so
  // the fifth call is the first annoyed one.
  if (++s_speech.count > kNormalLines) {
    s_speech.mode = SPEECH_ANNOYED;
    s_speech.count = 0;
  }
}
