/*
 * Runs a cinematic as a chain of callbacks, each started by a finished fade or a finished flight.
 * CinematicStart picks the rows, quiets the sound, hides the interface and fades out; OnFadedOut
 * then flies the first camera. OnCameraDone fades out again into NextCamera, which repeats until
 * no further camera starts and End puts everything back. s_cinematic holds the running sequence,
 * while s_quiet lives apart from it so that a restart does not lose the sound settings to restore.
 */
#include "Cinematic.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "Base/Handle.h"
#include "Base/Status.h"
#include "ChatChannels.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUIPlayerState.h"
#include "GameUIServices.h"
#include "LoadingScreen.h"
#include "Model/Render/ModelRender.h"
#include "Net/Opcodes.h"
#include "ObjectMgrClient.h"
#include "Os/W32/OsSound.h"
#include "ScreenFade.h"
#include "ScriptEventIds.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "Sound/SoundInterfaceZoneMusic.h"

namespace {

#define CINEMATIC_FADE_SECONDS 0.25f
#define CINEMATIC_CAMERAS 8u
#define UNIT_FLAGS_WORD 38u
#define UNIT_FLAG_NO_CONTROL 0x100000u

// The two row pointers belong to the database tables. The sounds and the model are held here and
// must be released before the struct is cleared, or their handles are lost.
struct CINEMATICSTATE {
  const CinematicSequencesRec* sequence;
  const CinematicCameraRec* camera;
  uint32_t cameraIndex;
  Sound* sequenceMusic;
  Sound* cameraMusic;
  HMODEL cameraModel;
};

CINEMATICSTATE s_cinematic = {};

// What a cinematic switched off, kept across a cinematic started over another.
struct CINEMATICQUIET {
  // Each flag is set only if Quiet itself made the change, so Restore leaves alone what was
  // already off.
  bool music;
  bool ambience;
  bool volumeSaved;
  float volume;  // SoundVolume when the first cinematic began
};

CINEMATICQUIET s_quiet = {};

constexpr float CINEMATIC_EFFECTS_VOLUME = 0.25f;

// The zone music paused, the ambience off and the effects turned down.
void Quiet() {
  if (!SoundZoneMusicIsSuppressed()) {
    SoundZoneMusicSuppress(true);
    s_quiet.music = true;
  }
  if (!SoundAmbienceIsDisabled()) {
    SoundAmbienceEnable(true);
    s_quiet.ambience = true;
  }
  // Saved once per quiet period, so a second start keeps the first value. Without the variable,
  // 1.0 is restored.
  if (!s_quiet.volumeSaved) {
    const CVar* volume = CVar_Lookup("SoundVolume");
    s_quiet.volume = volume ? volume->m_floatValue : 1.0f;
    s_quiet.volumeSaved = true;
  }
  OsSoundSetSoundVolume(CINEMATIC_EFFECTS_VOLUME);
}

void Restore() {
  if (s_quiet.music) SoundZoneMusicSuppress(false);
  if (s_quiet.ambience) SoundAmbienceEnable(false);
  if (s_quiet.volumeSaved) OsSoundSetSoundVolume(s_quiet.volume);
  // Clearing the flags makes a second Restore do nothing.
  s_quiet = CINEMATICQUIET{};
}

// The camera rows keep floats as raw 32-bit words, so the bits are copied and not converted: the
// word 0x3F800000 gives 1.0f, where a cast would give 1065353216.0f.
float Bits(int32_t word) {
  float value;
  memcpy(&value, &word, sizeof(value));
  return value;
}

void StopSound(Sound** sound) {
  if (*sound) OsSoundReleaseChannel(sound);
  *sound = nullptr;
}

void ReleaseCameraModel() {
  if (s_cinematic.cameraModel) HandleRelease(s_cinematic.cameraModel);
  s_cinematic.cameraModel = nullptr;
}

void Send(NETMESSAGE opcode) {
  CDataStore msg;
  msg.Put32(opcode);
  msg.Finalize();
  GameUISend(&msg);
}

void FadeIn() { EndScreenFade(CINEMATIC_FADE_SECONDS, nullptr, nullptr); }

void End(void* param);
void NextCamera(void* param);

void OnCameraDone() { StartScreenFade(CINEMATIC_FADE_SECONDS, NextCamera, nullptr); }

// The camera row's model loaded at its place and the flight begun; false when the
// model does not load or no flight starts.
bool StartCamera() {
  const CinematicCameraRec* camera = s_cinematic.camera;
  if (!camera || !camera->m_col1 || !*camera->m_col1) return false;
  ReleaseCameraModel();
  CStatus status;
  s_cinematic.cameraModel = ModelCreate(camera->m_col1, nullptr, &status);
  if (!s_cinematic.cameraModel) return false;
  // Blocks until the load has finished, so the test below sees its final result.
  ModelWaitForLoad(s_cinematic.cameraModel, 0);
  // A camera model the data names but that cannot be read ends the cinematic.
  if (!ModelIsLoaded(s_cinematic.cameraModel, 0)) return false;
  const float position[3] = {Bits(camera->m_col3), Bits(camera->m_col4), Bits(camera->m_col5)};
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  // On failure the model stays in s_cinematic; both callers answer false with End, which releases
  // it.
  if (!w.cinematicCameraStart ||
      !w.cinematicCameraStart(s_cinematic.cameraModel, position, Bits(camera->m_col6), OnCameraDone))
    return false;
  if (!s_cinematic.cameraMusic && camera->m_col2)
    s_cinematic.cameraMusic = SoundInterfacePlayMusicOnce(camera->m_col2, false);
  FadeIn();
  return true;
}

void NextCamera(void* param) {
  // Cleared first, so that when no further row is found StartCamera fails and End runs.
  s_cinematic.camera = nullptr;
  StopSound(&s_cinematic.cameraMusic);
  if (const CinematicSequencesRec* sequence = s_cinematic.sequence) {
    ++s_cinematic.cameraIndex;
    // Stops at the first zero id or after the eighth camera: index 7 becomes 8, which is past the
    // row's last entry.
    if (s_cinematic.cameraIndex < CINEMATIC_CAMERAS && sequence->m_col2[s_cinematic.cameraIndex]) {
      Send(CMSG_NEXT_CINEMATIC_CAMERA);
      s_cinematic.camera = g_cinematicCameraDB.GetRecord(sequence->m_col2[s_cinematic.cameraIndex]);
    }
  }
  if (!StartCamera()) End(nullptr);
}

void OnFadedOut(void* param) {
  LoadingScreenDisable();
  FrameScript_SignalEvent(EVENT_CINEMATIC_START);
  if (!StartCamera()) End(nullptr);
}

void End(void* param) {
  FrameScript_SignalEvent(EVENT_CINEMATIC_STOP);
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  // The flight ends before the model it was given is released.
  if (w.cinematicCameraEnd) w.cinematicCameraEnd();
  ReleaseCameraModel();
  StopSound(&s_cinematic.cameraMusic);
  StopSound(&s_cinematic.sequenceMusic);
  Restore();
  Send(CMSG_COMPLETE_CINEMATIC);
  // Cleared only after the model and both sounds are released, since their handles live here.
  s_cinematic = CINEMATICSTATE{};
  GameUISetCinematicPending(false);
  GameUIShowInterface();
  FadeIn();
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (player && !(GameUIUnitField(player, UNIT_FLAGS_WORD) & UNIT_FLAG_NO_CONTROL)) ChatFrameUpdateZoneChannels();
}

}  // namespace

void CinematicStart(uint32_t sequenceId) {
  ReleaseCameraModel();
  // A cinematic may still be running, so its model and music go before the state is overwritten.
  StopSound(&s_cinematic.cameraMusic);
  StopSound(&s_cinematic.sequenceMusic);
  s_cinematic = CINEMATICSTATE{};
  const CinematicSequencesRec* sequence = g_cinematicSequencesDB.GetRecord(int32_t(sequenceId));
  s_cinematic.sequence = sequence;
  const CVar* music = CVar_Lookup("EnableMusic");
  // A missing EnableMusic variable counts as music on.
  if (sequence && (!music || music->m_intValue) && sequence->m_col1)
    s_cinematic.sequenceMusic = SoundInterfacePlayMusicOnce(sequence->m_col1, false);
  s_cinematic.camera = sequence ? g_cinematicCameraDB.GetRecord(sequence->m_col2[0]) : nullptr;
  Quiet();
  GameUISetCinematicPending(true);
  GameUIHideInterface();
  if (ClntObjMgrGetActivePlayerIfPresent()) StartScreenFade(CINEMATIC_FADE_SECONDS, OnFadedOut, nullptr);
}

void CinematicPendingStart() {
  if (GameUICinematicPending()) StartScreenFade(CINEMATIC_FADE_SECONDS, OnFadedOut, nullptr);
}

void CinematicStop() {
  // The camera's music stops at once; the sequence's music plays on through the fade until End.
  StopSound(&s_cinematic.cameraMusic);
  StartScreenFade(CINEMATIC_FADE_SECONDS, End, nullptr);
}

bool CinematicIsPending() { return GameUICinematicPending(); }
