// Life cycle, settings, the tick and the underwater and ghost states.
#include "Sound/SoundInterface.h"

#include "Base/EngineInit.h"
#include "CGObject_C.h"
#include "ClientHardware.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "GameTime.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"
#include "SStr.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "Sound/SoundInterfaceGlueMusic.h"
#include "Sound/SoundInterfaceInternal.h"
#include "Sound/SoundInterfaceObject.h"
#include "Sound/SoundInterfaceWater.h"
#include "Sound/SoundInterfaceZoneIntro.h"
#include "Sound/SoundInterfaceZoneMusic.h"

SoundInterfaceState g_soundInterface;

namespace {

const uint32_t kCategory = 7;
const uint32_t kCmdLineNoSound = 26;
// A name's index here is also its index in specialIds, so reordering these strings changes which
// sound SoundInterfaceGetSpecialSoundId returns for a given number.
const char* const kSpecialNames[4] = {"(DONOTRENAME)AbsorbGetHit", "(DONOTRENAME)ShieldWoodImpact",
                                      "(DONOTRENAME)WrappedItemPickup", "(DONOTRENAME)WrappedItemDrop"};

SOUNDWORLDHOOKS s_world = {};

bool OnMusicVolume(CVar*, const char*, const char* value, uintptr_t) {
  OsSoundSetMusicVolume(SStrToFloat(value));
  return true;
}
bool OnSoundVolume(CVar*, const char*, const char* value, uintptr_t) {
  OsSoundSetSoundVolume(SStrToFloat(value));
  return true;
}
bool OnMasterVolume(CVar*, const char*, const char* value, uintptr_t) {
  OsSoundSetMasterVolume(SStrToFloat(value));
  return true;
}
bool OnEffects(CVar*, const char*, const char* value, uintptr_t) {
  OsSoundSetEffectsMuted(SStrToInt(value) == 0);
  return true;
}
// Switching on passes an empty path, which restarts the track that GlueMusicStop left remembered,
// and a literal true, so glue music does not look the variable up itself. Switching off suppresses
// zone music first and then cuts glue music without a fade.
bool OnEnableMusic(CVar*, const char*, const char* value, uintptr_t) {
  int32_t on = SStrToInt(value);
  SoundZoneMusicSuppress(on == 0);
  if (on)
    GlueMusicPlayEx("", true);
  else
    GlueMusicStop(0.0f);
  return true;
}
bool OnAmbienceVolume(CVar*, const char*, const char* value, uintptr_t) {
  OsSoundSetAmbienceVolume(SStrToFloat(value));
  return true;
}
// The argument is inverted on purpose: SoundAmbienceEnable takes "disabled", so the value "0"
// passes true and "1" passes false.
bool OnEnableAmbience(CVar*, const char*, const char* value, uintptr_t) {
  SoundAmbienceEnable(SStrToInt(value) == 0);
  return true;
}

// A failed hardware query gives the larger buffer, the same as every processor index other than 1.
const char* DefaultBufferSize() {
  HWINFO hw;
  return DetectHardwareGetInfo(&hw) && hw.m_cpuIdx == 1 ? "50" : "100";
}

// This getter and the two below are handed to OsSoundInitialize as callbacks to read its settings.
// An unregistered name returns 0 and leaves *value untouched, so the result must be checked before
// the value is used.
int32_t GetParamInt(const char* name, int32_t* value) {
  CVar* var = CVar_Lookup(name);
  if (!var) return 0;
  *value = var->m_intValue;
  return 1;
}
int32_t GetParamFloat(const char* name, float* value) {
  CVar* var = CVar_Lookup(name);
  if (!var) return 0;
  *value = var->m_floatValue;
  return 1;
}
int32_t GetParamString(const char* name, const char** value) {
  CVar* var = CVar_Lookup(name);
  if (!var) return 0;
  *value = var->m_stringValue;
  return 1;
}

// Despite the name, the ambience volume and switch are registered here too, so this has to run on
// entering the world even when sound is off.
void RegisterVoiceCVars() {
  CVar_Register("EnableGroupSpeech", "voice macros", 0, "1", nullptr, kCategory, false, 0);
  CVar_Register("EnableErrorSpeech", "error speech", 0, "1", nullptr, kCategory, false, 0);
  CVar_Register("SoundListenerAtCharacter", "lock listener at character", 0, "1", nullptr, kCategory, false, 0);
  CVar_Register("AmbienceVolume", "Ambience Volume (0.0 to 1.0)", 0, "0.6", OnAmbienceVolume, kCategory, false, 0);
  CVar_Register("EnableAmbience", "Enable Ambience", 0, "1", OnEnableAmbience, kCategory, false, 0);
}

}  // namespace

void SoundWorldSetHooks(const SOUNDWORLDHOOKS* hooks) { s_world = hooks ? *hooks : SOUNDWORLDHOOKS{}; }

const SOUNDWORLDHOOKS& SoundWorldHooks() { return s_world; }

bool SoundInterfaceObjectPosition(uint64_t guid, NQuorrel::C3Vector* position) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (object) *position = object->GetPosition();
  return object != nullptr;
}

// Day is the half-open range from 330 to 1260 minutes: 329 gives 1, 330 gives 0, 1259 gives 0 and
// 1260 gives 1. The result is used directly as an index into the zone's ambience pair, so it must
// stay 0 or 1.
int32_t SoundInterfaceComputeDayNight() {
  int32_t minutes = GameTimeGetMinutes();
  return minutes >= 5 * 60 + 30 && minutes < 21 * 60 ? 0 : 1;
}

bool SoundInterfaceNoSound() { return CmdLineGetBool(kCmdLineNoSound); }

void SoundInterfaceRegisterCVars() {
  const struct {
    const char* name;
    const char* value;
    const char* help;
  } setup[] = {{"SoundBufferSize", DefaultBufferSize(), "sound buffer size (milliseconds)"},
               {"SoundOutputSystem", "-1", "sound output system"},
               {"SoundDriver", "-1", "sound driver"},
               {"SoundMixer", "-1", "sound mixer"},
               {"SoundMinHardwareChannels", "-1", "sound minimum hardware channels"},
               {"SoundMaxHardwareChannels", "12", "sound maximum hardware channels"},
               {"SoundMixRate", "44100", "sound mix rate (Hz)"},
               {"SoundSoftwareChannels", "12", "sound software channels"},
               {"SoundInitFlags", "128", "sound initialization flags"},
               {"SoundMemoryCache", "4", "sound cache memory size (MB)"},
               {"SoundRolloffFactor", "4", "sound rolloff factor"}};
  // The table lists name, value, help, while CVar_Register takes the help text before the value;
  // keep the two orders apart when adding a row.
  for (const auto& s : setup) CVar_Register(s.name, s.help, 2, s.value, nullptr, kCategory, false, 0);
  CVar_Register("MusicVolume", "music volume (0.0 to 1.0)", 0, "0.6", OnMusicVolume, kCategory, false, 0);
  CVar_Register("SoundVolume", "sound volume (0.0 to 1.0)", 0, "1.0", OnSoundVolume, kCategory, false, 0);
  CVar_Register("MasterVolume", "master volume (0.0 to 1.0)", 0, "1.0", OnMasterVolume, kCategory, false, 0);
  CVar_Register("MasterSoundEffects", "", 0, "1", OnEffects, kCategory, false, 0);
  CVar_Register("EnableMusic", "Enables music", 0, "1", OnEnableMusic, kCategory, false, 0);
}

// The variables come first because OsSoundInitialize reads its settings through them. With sound
// switched off nothing further is loaded, but a device that fails to start does not end the
// function: the definitions, footstep cache and special ids are still built.
void SoundInterfaceInitialize() {
  SoundInterfaceRegisterCVars();
  if (SoundInterfaceNoSound()) return;
  if (int32_t code = OsSoundInitialize(GetParamInt, GetParamFloat, GetParamString)) {
    // The game goes on without sound; the reason is in Logs\Sound.log too.
    ConsoleWriteFormat("Sound could not be started (error %d); the game runs without sound.", code);
  }
  // The volume variables were registered before the layer existed: apply them now.
  const char* volumes[] = {"MusicVolume", "SoundVolume", "MasterVolume", "MasterSoundEffects"};
  // Runs parallel to the volumes array: entry i handles name i, and the loop bound of 4 must match
  // both. The handlers ignore the variable and the old value, so passing null for the latter is
  // fine.
  CVARHANDLER handlers[] = {OnMusicVolume, OnSoundVolume, OnMasterVolume, OnEffects};
  for (int32_t i = 0; i < 4; ++i)
    if (CVar* var = CVar_Lookup(volumes[i]))
      if (var->m_stringValue) handlers[i](var, nullptr, var->m_stringValue, 0);
  SoundDefinitionsLoad();
  SoundInterfaceBuildFootstepCache();
  // The scan does not stop at a match, so if two records share a special name the later one wins.
  // Records without a name are skipped by the loop condition.
  for (int32_t r = 0; r < g_soundEntriesDB.GetNumRecords(); ++r) {
    const SoundEntriesRec* rec = g_soundEntriesDB.GetRecordByIndex(r);
    for (int32_t i = 0; i < 4 && rec->m_col2; ++i)
      if (SStrCmp(rec->m_col2, kSpecialNames[i], 0x7FFFFFFF) == 0) g_soundInterface.specialIds[i] = rec->m_ID;
  }
}

void SoundInterfaceEnterWorld() {
  RegisterVoiceCVars();
  if (SoundInterfaceNoSound()) return;
  // Starting at the full threshold makes the first idle event run the tick at once, even when no
  // time has elapsed.
  g_soundInterface.tickMs = 1000;
  SoundZoneMusicInitialize();
  SoundAmbienceInitialize();
  // Water sounds and doodad emitters: positioned loops kept for each stay in the world.
  SoundWaterInitialize();
  SoundDoodadInitialize();
  EventRegister(EVENT_ID_IDLE, SoundInterfaceOnIdle);
  SoundZoneIntroInitialize();
  // Must be set before the ambience update, which picks the day or night sound by this value;
  // otherwise the zone could start with the wrong loop and cross-fade a moment later.
  g_soundInterface.dayNight = SoundInterfaceComputeDayNight();
  SoundAmbienceUpdateFade();
}

void SoundInterfaceLeaveWorld() {
  EventUnregister(EVENT_ID_IDLE, SoundInterfaceOnIdle);
  if (SoundInterfaceNoSound()) return;
  SoundZoneMusicShutdown();
  SoundWaterShutdown();
  SoundAmbienceStop();
  SoundDoodadShutdown();
  SoundZoneIntroRelease();
}

// The OS layer goes down last because stopping the glue music still calls into it.
void SoundInterfaceShutdown() {
  SoundReverbClear();
  GlueMusicShutdown();
  SoundInterfaceDestroyFootstepCache();
  SoundDefinitionsDestroy();
  // -1 equals neither 0 nor 1, so the first SoundInterfaceSetUnderwater or SoundInterfaceSetGhost
  // call afterwards takes effect whichever value it brings.
  g_soundInterface.underwater = -1;
  g_soundInterface.ghost = -1;
  for (int32_t& id : g_soundInterface.specialIds) id = 0;
  OsSoundShutdown();
}

// A count rather than a flag, so suppressions can nest: each call needs its own
// SoundInterfaceAllowUISounds to bring the count back.
void SoundInterfaceSuppressUISounds() { ++g_soundInterface.uiSuppress; }
void SoundInterfaceAllowUISounds() { --g_soundInterface.uiSuppress; }
bool SoundInterfaceIsSilent() { return SoundInterfaceNoSound() || !OsSoundIsInitialized(); }

int32_t SoundInterfaceOnIdle(const void* data, void* param) {
  const auto* idle = static_cast<const EVENT_DATA_IDLE*>(data);
  float seconds = idle ? idle->elapsedSec : 0.0f;
  // The range test also rejects NaN, and the upper bound keeps the conversion to milliseconds
  // within int32_t: just under 1.0e6 seconds gives about 1.0e9.
  g_soundInterface.tickMs += seconds > 0.0f && seconds < 1.0e6f ? static_cast<int32_t>(seconds * 1000.0f) : 0;
  if (g_soundInterface.tickMs < 1000) return 1;
  // Subtracting instead of clearing keeps the remainder. After a 2500 ms stall from zero, this
  // event ticks and leaves 1500, the next ticks and leaves about 500, so at most one tick runs per
  // event.
  g_soundInterface.tickMs -= 1000;
  SoundZoneIntroCheck();
  int32_t dayNight = SoundInterfaceComputeDayNight();
  if (dayNight != g_soundInterface.dayNight) {
    g_soundInterface.dayNight = dayNight;
    SoundAmbienceUpdateFade();
  }
  return 1;
}

void SoundInterfaceSetUnderwater(bool on) {
  int32_t state = on ? 1 : 0;
  if (g_soundInterface.underwater == state) return;
  // Stored before the calls below because the ambience and reverb updates read it from
  // g_soundInterface. The ambience switches without a fade here, unlike the ghost change.
  g_soundInterface.underwater = state;
  SoundWaterUnderwaterChanged(on);
  SoundAmbienceUpdateNow();
  SoundReverbUpdate();
}

// Reverb is not refreshed because its choice depends only on the underwater state. Repeating the
// current state does nothing, so callers may report it as often as they like.
void SoundInterfaceSetGhost(bool on) {
  int32_t state = on ? 1 : 0;
  if (g_soundInterface.ghost == state) return;
  g_soundInterface.ghost = state;
  SoundZoneMusicGhostChanged();
  SoundAmbienceUpdateFade();
}

int32_t SoundInterfaceGetUnderwater() { return g_soundInterface.underwater; }
int32_t SoundInterfaceGetGhost() { return g_soundInterface.ghost; }
int32_t SoundInterfaceGetDayNight() { return g_soundInterface.dayNight; }

int32_t SoundInterfaceGetSpecialSoundId(int32_t which) {
  return which >= 0 && which < 4 ? g_soundInterface.specialIds[which] : 0;
}
