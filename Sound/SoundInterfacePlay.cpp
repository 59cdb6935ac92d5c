// The play operations of the game sound interface.
#include "ConsoleVar.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceInternal.h"

namespace {

// Plays sounds by id through the OS sound layer. A play resolves its id to a definition, lets that
// pick a file, starts the sound paused, applies volume and position, and then unpauses it, so the
// settings are in place before it is heard. One-shot plays report a bool, while loops and music
// return the Sound for the caller to keep, or null when nothing started. Negative ids count as
// having no definition.
SOUNDDEFINITION* Definition(int32_t id) { return id < 0 ? nullptr : SoundDefinitionGet(static_cast<uint32_t>(id)); }

// Unpauses a sound that was started paused; a sound that cannot start is released.
bool Unpause(Sound** sound) {
  // Takes the caller's pointer by address because the release call needs it. After false the
  // caller must not use the sound again.
  if (OsSoundSetPaused(*sound, false)) return true;
  OsSoundReleaseChannel(sound);
  return false;
}

}  // namespace

bool SoundInterfacePlayUISound(const char* name) {
  // Interface sounds stay off while uiSuppress is above zero; other plays in this file do not look
  // at it.
  if (!name || !name[0] || g_soundInterface.uiSuppress > 0) return false;
  CVar* effects = CVar_Lookup("MasterSoundEffects");
  if (!effects || effects->m_intValue == 0 || SoundUITableIsEmpty()) return false;
  int32_t id = SoundUILookup(name);
  // An id of 0 from the lookup means the name has no sound.
  return id && SoundInterfacePlaySoundById(id);
}

bool SoundInterfacePlaySoundById(int32_t id) { return SoundInterfacePlaySoundByIdEx(0, id, -1); }

// A fileIndex of -1 names no particular file; error speech passes 0 and up to step through the
// files of a definition.
bool SoundInterfacePlaySoundByIdEx(int32_t category, int32_t id, int32_t fileIndex) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return false;
  const char* file = def->PickFile(false, nullptr, fileIndex);
  Sound* sound = OsSoundPlay(category, file, def->IsUnique(), true);
  if (!sound) return false;
  def->ApplyVolume(sound, 1.0f);
  return Unpause(&sound);
}

bool SoundInterfacePlay3DSoundEx(int32_t category, int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex,
                                 float scale) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return false;
  // A sound beyond its cutoff distance counts as handled and returns true, so false means a
  // missing definition or a sound that did not start. Testing here also avoids picking a file and
  // starting a sound nobody would hear.
  if (!SoundListenerWithin(position, def->m_cutoffDistance)) return true;
  const char* file = def->PickFile(false, nullptr, fileIndex);
  Sound* sound = OsSoundPlay3D(category, file, def->IsUnique(), true);
  if (!sound) return false;
  def->ApplyVolume(sound, scale);
  def->Apply3D(sound, position);
  // Must succeed before the reverb step, since a failed unpause has released the sound.
  if (!Unpause(&sound)) return false;
  def->ApplyReverb(sound);
  return true;
}

bool SoundInterfacePlay3DSound(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex, float scale) {
  return SoundInterfacePlay3DSoundEx(0, id, position, fileIndex, scale);
}

bool SoundInterfacePlay3DSoundAt(int32_t category, int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex,
                                 float scale) {
  return SoundInterfacePlay3DSoundEx(category, id, position, fileIndex, scale);
}

// Category 1 is the one error speech uses too, so both kinds of voice share it.
bool SoundInterfacePlayVoiceSound3D(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex) {
  return SoundInterfacePlay3DSoundEx(1, id, position, fileIndex, 1.0f);
}

Sound* SoundInterfacePlayLoopingSound(int32_t id, bool ambience, bool unscaled) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return nullptr;
  // The caller keeps the sound, so the OS layer must only stop it when its stream ends.
  uint32_t flags = def->IsUnique() | ISOUNDFLAG_KEEP | (ambience ? ISOUNDFLAG_AMBIENCE : 0u) |
                   (unscaled ? ISOUNDFLAG_NOCATEGORY : 0u);
  Sound* sound = OsSoundPlayLooping(0, def->PickFile(false, nullptr, -1), flags, 0, true);
  if (!sound) return nullptr;
  def->ApplyVolume(sound, 1.0f);
  return Unpause(&sound) ? sound : nullptr;
}

Sound* SoundInterfacePlayAmbienceLoop(int32_t id) { return SoundInterfacePlayLoopingSound(id, true, false); }

Sound* SoundInterfacePlayMusicLoop(int32_t id, bool unscaled) {
  return SoundInterfacePlayLoopingSound(id, false, unscaled);
}

// Plays once but still carries the keep flag, because the pointer goes back to the caller.
Sound* SoundInterfacePlayMusicOnce(int32_t id, bool unscaled) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return nullptr;
  uint32_t flags = ISOUNDFLAG_KEEP | (unscaled ? ISOUNDFLAG_NOCATEGORY : 0u) | def->IsUnique();
  Sound* sound = OsSoundPlay(0, def->PickFile(false, nullptr, -1), flags, true);
  if (!sound) return nullptr;
  def->ApplyVolume(sound, 1.0f);
  return Unpause(&sound) ? sound : nullptr;
}

namespace {

Sound* Looping3D(SOUNDDEFINITION* def, const NQuorrel::C3Vector& position, int32_t fileIndex, float fadeIn,
                 uint64_t guid) {
  Sound* sound =
      OsSoundPlayLooping3D(0, def->PickFile(false, nullptr, fileIndex), def->IsUnique() | ISOUNDFLAG_KEEP, 0, true);
  if (!sound) return nullptr;
  def->ApplyVolume(sound, 1.0f);
  def->Apply3D(sound, position);
  // A guid of 0 means a loop fixed at the given position: fadeIn is then ignored and nothing is
  // attached. With an object, fade and attachment are set while the sound is still paused, so it
  // does not start at full volume.
  if (guid) {
    OsSoundFadeIn(sound, fadeIn, 1.0f);
    SoundInterfaceAttachToObject(sound, guid);
  }
  if (!Unpause(&sound)) return nullptr;
  def->ApplyReverb(sound);
  return sound;
}

}  // namespace

Sound* SoundInterfacePlayLooping3DSound(int32_t id, const NQuorrel::C3Vector& position) {
  SOUNDDEFINITION* def = Definition(id);
  return def ? Looping3D(def, position, -1, 0.0f, 0) : nullptr;
}

Sound* SoundInterfacePlayObjectLoopSound(uint64_t guid, int32_t id, float fadeInSeconds, int32_t fileIndex) {
  SOUNDDEFINITION* def = Definition(id);
  NQuorrel::C3Vector position;
  // Without a position for the object no sound is started, so there is nothing to release on this
  // path.
  if (!def || !SoundInterfaceObjectPosition(guid, &position)) return nullptr;
  return Looping3D(def, position, fileIndex, fadeInSeconds, guid);
}

// Moves the sound to the object at once and then ties it to the GUID. If the object cannot be
// found, the sound is attached to 0 and keeps the position it had.
void SoundInterfaceAttachToObject(Sound* sound, uint64_t guid) {
  NQuorrel::C3Vector position;
  if (SoundInterfaceObjectPosition(guid, &position)) {
    OsSoundSetPosition(sound, position, nullptr);
    OsSoundAttachToObject(sound, guid);
  } else {
    OsSoundAttachToObject(sound, 0);
  }
}

int32_t SoundInterfacePickFileIndex(int32_t id) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return -1;
  int32_t index = -1;
  // Called only for the index it writes; the file name is dropped. A caller can then pass the
  // index to a play function to get that same file.
  def->PickFile(false, &index, -1);
  return index;
}

// The result tells whether the id has a definition. On false, emitter is not written, so callers
// must check the result first.
bool SoundInterfaceIsEmitterSound(int32_t id, bool* emitter) {
  SOUNDDEFINITION* def = Definition(id);
  if (!def) return false;
  *emitter = (def->m_flags & SOUNDDEF_EMITTER) != 0;
  return true;
}
