// Sound objects: creation, the play calls, and the controls of one sound.
#include <cmath>
#include <cstring>
#include <new>

#include "Base/CDataAllocator.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSoundInternal.h"
#include "SErr.h"
#include "SStr.h"

// OsSoundCreate puts a sound on the first list; the fade, update, panning and cutoff lists hold
// the sounds that need that kind of work. A sound can be on several at once, and its
// SOUNDFLAG_IN... bits mirror the membership, so link and flag have to change together.
SoundListAll s_soundListAll;
SoundListFade s_soundListFade;
SoundListUpdate s_soundListUpdate;
SoundListSpread s_soundListPanning;
SoundListCutoff s_soundListCutoff;
SoundListEnded s_soundListEnded;
// Held while the ended list changes, because the stream end callback adds to it too.
CCritSect s_soundEndedLock;

namespace {

CDataAllocator s_soundAllocator(sizeof(Sound), 40);

// Indexed by category: category 0 is practically unlimited, category 1 allows one sound, category
// 9 six. OsSoundIsLimited compares these with the counters.
const int32_t kLimits[OS_SOUND_NUM_CATEGORIES] = {0x7FFFFFFF, 1, 2, 2, 1, 1, 2, 2, 1, 6, 4};

// Mode bits for opening a stream. OpenStream also tests MODE_3D to mark the sound as 3D, so
// MODE_2D must not contain that bit.
enum : uint32_t { MODE_2D = 0x82000, MODE_3D = 0x1000, MODE_LOOP = 0x2 };

Sound* OsSoundCreate(const char* name, bool music) {
  void* block = s_soundAllocator.GetData(0, "5Sound", -2);
  // Fills the block with a pattern, so a field the constructor leaves unset shows up as 0xEE bytes
  // rather than as old data.
  std::memset(block, 0xEE, sizeof(Sound));
  Sound* s = new (block) Sound;
  // An effect created while effects are muted carries the mute as a pause reason from the start;
  // music does not.
  if (g_osSound.effectsMuted == 1 && !music) s->m_pauseReasons |= 1 << PAUSE_MUTED;
  s_soundListAll.LinkNode(s, BTPL_LINK_BEFORE);
  s->m_nameHash = name ? SStrHash(name, 0, 0) : 0xFFFFFFFFu;
  ++g_osSound.liveCount;
  return s;
}

// The first matching flag wins, so a sound marked as both music and ambience follows the music
// volume.
float MasterOf(const Sound* s) {
  if (s->m_flags & ISOUNDFLAG_MUSIC) return g_osSound.musicVolume;
  if (s->m_flags & ISOUNDFLAG_AMBIENCE) return g_osSound.ambienceVolume;
  if (s->m_flags & ISOUNDFLAG_NOCATEGORY) return 1.0f;
  return g_osSound.soundVolume;
}

// The flag makes the decrement happen once per start, even though both suspending and stopping
// come through here.
void LeaveCount(Sound* s) {
  if (!(s->m_flags & SOUNDFLAG_COUNTED)) return;
  s->m_flags &= ~SOUNDFLAG_COUNTED;
  --g_osSound.counters[s->m_category];
}

// Brings a fresh channel up to date with the values stored while the sound had none: position,
// velocity, frequency and volume. m_channel must already be set. It also counts the sound in its
// category, once, until LeaveCount.
void OsSoundStartChannel(Sound* s, bool silent) {
  FSOUND_VECTOR3 pos = OsSoundToLibrary(s->m_position), vel = OsSoundToLibrary(s->m_velocity);
  if (s->m_flags & ISOUNDFLAG_POSITIONSET)
    FSOUND_3D_SetAttributes(s->m_channel, &pos, (s->m_flags & SOUNDFLAG_VELOCITYSET) ? &vel : nullptr);
  if (!(s->m_flags & SOUNDFLAG_COUNTED)) {
    s->m_flags |= SOUNDFLAG_COUNTED;
    ++g_osSound.counters[s->m_category];
  }
  if (s->m_flags & SOUNDFLAG_FREQUENCYSET) FSOUND_SetFrequency(s->m_channel, s->m_frequency);
  if (silent)
    FSOUND_SetVolume(s->m_channel, 0);
  else if ((s->m_flags & ISOUNDFLAG_MUSIC) || g_osSound.effectsMuted != 1)
    OsSoundApplyVolume(s);
  else
    FSOUND_SetMute(s->m_channel, true);
  // The fade runs from the moment the channel starts, so time spent waiting for one does not use
  // it up.
  if (s->m_flags & SOUNDFLAG_INFADE) s->m_fadeStart = OsGetTickCount();
}

// Starts a stream on a free channel, volume and position in place before the
// first sample is mixed. False (no channel) when every channel is busy.
bool StartPlaying(Sound* s) {
  int32_t channel = FSOUND_Stream_PlayEx(FSOUND_FREE, s->m_stream, nullptr, true);
  if (channel == -1) return false;
  // Stored before the call below, which works on s->m_channel.
  s->m_channel = channel;
  OsSoundStartChannel(s, false);
  FSOUND_SetPaused(channel, false);
  return true;
}

// Returns null when a non-looping effect is asked for while effects are muted, when the system is
// not initialized, when the file does not open or when no channel is free. A looping effect is
// created even while muted, so it can be heard once the mute is lifted.
Sound* OpenStream(int32_t category, const char* filename, uint32_t mode, bool startPaused, uint32_t flags, bool looping,
                  int32_t loopCount) {
  BRASK_VALIDATE(filename, "filename");
  if (!looping && !(flags & ISOUNDFLAG_MUSIC) && g_osSound.effectsMuted == 1) return nullptr;
  if (!g_osSound.initialized) return nullptr;
  FSOUND_STREAM* stream = FSOUND_Stream_Open(filename, mode, 0, 0);
  if (!stream) return nullptr;
  Sound* s = OsSoundCreate(filename, (flags & ISOUNDFLAG_MUSIC) != 0);
  s->m_flags |= flags & SOUNDFLAG_CALLER_MASK;
  if (looping) s->m_flags |= SOUNDFLAG_LOOPING;
  // Has to be set before StartPlaying, which counts the sound under its category.
  s->m_category = category;
  s->m_stream = stream;
  if (mode & MODE_3D) s->m_flags |= SOUNDFLAG_3D;
  if (startPaused) s->m_pauseReasons |= 1 << PAUSE_CALLER;
  if (looping && loopCount != 0) FSOUND_Stream_SetLoopCount(stream, loopCount);
  FSOUND_Stream_SetEndCallback(stream, OsSoundStreamEndCallback, s);
  // A paused sound holds no channel yet. OsSoundSetPauseReason takes one when the last pause
  // reason goes.
  if (startPaused) return s;
  if (!StartPlaying(s)) {
    OsSoundDestroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace

int32_t OsSoundGetCategoryLimit(int32_t category) {
  return category >= 0 && category < OS_SOUND_NUM_CATEGORIES ? kLimits[category] : 0;
}

bool OsSoundIsSuspended(Sound* s) { return (s->m_pauseReasons & (1 << PAUSE_SUSPENDED)) != 0; }

// Gives up the channel and the stream and leaves the work lists, but keeps the object, so the
// caller's pointer stays valid until OsSoundDestroy. Without a stream the sound cannot be started
// again.
void OsSoundStop(Sound* s) {
  // Cleared first, so the end callback is no longer registered for this sound while its stream is
  // taken down.
  if (s->m_stream) FSOUND_Stream_SetEndCallback(s->m_stream, nullptr, nullptr);
  if (s->m_channel != -1) {
    FSOUND_SetReserved(s->m_channel, false);
    if (FSOUND_IsPlaying(s->m_channel)) FSOUND_StopSound(s->m_channel);
    s->m_channel = -1;
    LeaveCount(s);
  }
  if (s->m_stream) {
    FSOUND_Stream_Stop(s->m_stream);
    FSOUND_Stream_Close(s->m_stream);
    s->m_stream = nullptr;
  }
  s_soundListFade.UnlinkNode(s);
  s_soundListUpdate.UnlinkNode(s);
  s_soundListPanning.UnlinkNode(s);
  s_soundListCutoff.UnlinkNode(s);
  s->m_flags &= ~(SOUNDFLAG_INFADE | SOUNDFLAG_INUPDATE | SOUNDFLAG_INSPREAD | SOUNDFLAG_INCUTOFF);
}

// The sound is stopped before it leaves the ended list; in the other order the callback could
// queue it again after the unlink. The 0xDD fill makes use of a stale pointer easy to recognise.
void OsSoundDestroy(Sound* s) {
  OsSoundStop(s);
  // The end callback may have queued it before it was cleared.
  s_soundEndedLock.Enter();
  s_soundListEnded.UnlinkNode(s);
  s_soundEndedLock.Leave();
  --g_osSound.liveCount;
  s->~Sound();
  std::memset(static_cast<void*>(s), 0xDD, sizeof(Sound));
  s_soundAllocator.PutData(s);
}

// Takes the head anew each time, so the loop relies on OsSoundDestroy removing the sound from this
// list.
void OsSoundDestroyAll() {
  while (Sound* s = s_soundListAll.Head()) OsSoundDestroy(s);
}

void OsSoundAllocatorDestroy() { s_soundAllocator.Destroy("5Sound", -2); }

// Frees the channel and the category count but keeps the stream open for OsSoundResume. A second
// call does nothing, which protects the saved flags from being overwritten after the list bits are
// cleared.
void OsSoundSuspend(Sound* s) {
  if (OsSoundIsSuspended(s)) return;
  if (s->m_stream) FSOUND_Stream_SetEndCallback(s->m_stream, nullptr, nullptr);
  if (s->m_channel != -1) {
    FSOUND_StopSound(s->m_channel);
    s->m_channel = -1;
    LeaveCount(s);
  }
  if (s->m_stream) FSOUND_Stream_Stop(s->m_stream);
  // Saved before the bits below are cleared, since OsSoundResume reads from it which lists to
  // rejoin.
  s->m_savedFlags = s->m_flags;
  s_soundListUpdate.UnlinkNode(s);
  s_soundListPanning.UnlinkNode(s);
  s->m_flags &= ~(SOUNDFLAG_INUPDATE | SOUNDFLAG_INSPREAD);
  s->m_pauseReasons |= 1 << PAUSE_SUSPENDED;
}

void OsSoundResume(Sound* s) {
  if (!OsSoundIsSuspended(s)) return;
  if (s->m_stream) FSOUND_Stream_SetEndCallback(s->m_stream, OsSoundStreamEndCallback, s);
  if (s->m_savedFlags & SOUNDFLAG_INUPDATE) {
    s_soundListUpdate.LinkNode(s, BTPL_LINK_BEFORE);
    s->m_flags |= SOUNDFLAG_INUPDATE;
  }
  if (s->m_savedFlags & SOUNDFLAG_INSPREAD) {
    s_soundListPanning.LinkNode(s, BTPL_LINK_BEFORE);
    s->m_flags |= SOUNDFLAG_INSPREAD;
  }
  // Lifting the reason starts the stream on a new channel, unless another pause reason still holds
  // it.
  OsSoundSetPauseReason(s, PAUSE_SUSPENDED, false);
}

// True means the sound may not start. A category outside the table counts as limited, which also
// keeps the index in range. The counters cover sounds that have been given a channel, so one
// created paused does not count yet.
bool OsSoundIsLimited(int32_t category, const char* filename, uint32_t flags) {
  if (category < 0 || category >= OS_SOUND_NUM_CATEGORIES) return true;
  if (g_osSound.counters[category] >= kLimits[category]) return true;
  if (!(flags & ISOUNDFLAG_UNIQUE) || !filename) return false;
  uint32_t hash = SStrHash(filename, 0, 0);
  for (Sound* s = s_soundListAll.Head(); s; s = s_soundListAll.Next(s)) {
    if (s->m_nameHash != hash) continue;
    // With the unique flag, a sound of the same name blocks a new one unless it is in a fade and
    // within range.
    if (!(s->m_flags & SOUNDFLAG_INFADE) || (s->m_flags & SOUNDFLAG_OUTOFRANGE)) return true;
  }
  return false;
}

Sound* OsSoundPlay(int32_t category, const char* filename, uint32_t flags, bool startPaused) {
  if (OsSoundIsLimited(category, filename, flags)) return nullptr;
  return OpenStream(category, filename, MODE_2D, startPaused, flags, false, 0);
}

Sound* OsSoundPlay3D(int32_t category, const char* filename, uint32_t flags, bool startPaused) {
  if (OsSoundIsLimited(category, filename, flags)) return nullptr;
  return OpenStream(category, filename, MODE_3D, startPaused, flags, false, 0);
}

// playCount is the total number of plays: 1 takes the one-shot path, 3 becomes a loop count of 2,
// and 0 becomes -1, which loops without end.
Sound* OsSoundPlayLooping(int32_t category, const char* filename, uint32_t flags, int32_t playCount, bool startPaused) {
  if (OsSoundIsLimited(category, filename, flags)) return nullptr;
  if (playCount == 1) return OsSoundPlay(category, filename, flags, startPaused);
  BRASK_VALIDATE(playCount - 1 >= -1, "loopCount >= -1");
  return OpenStream(category, filename, MODE_2D | MODE_LOOP, startPaused, flags, true, playCount - 1);
}

Sound* OsSoundPlayLooping3D(int32_t category, const char* filename, uint32_t flags, int32_t playCount,
                            bool startPaused) {
  if (OsSoundIsLimited(category, filename, flags)) return nullptr;
  if (playCount == 1) return OsSoundPlay3D(category, filename, flags, startPaused);
  BRASK_VALIDATE(playCount - 1 >= -1, "loopCount >= -1");
  // Opened paused in every case and started by lifting the caller's pause. While effects are
  // muted, the mute reason therefore keeps an effect waiting without a channel.
  Sound* s = OpenStream(category, filename, MODE_3D | MODE_LOOP, true, flags, true, playCount - 1);
  if (s && !startPaused) OsSoundSetPaused(s, false);
  return s;
}

// Destroys the sound and clears the caller's pointer, so a second call with the same variable does
// nothing.
void OsSoundReleaseChannel(Sound** sound) {
  if (!*sound) return;
  OsSoundDestroy(*sound);
  *sound = nullptr;
}

// Returns true when a fade has begun. With no channel, no stream or less than 0.1 seconds it stops
// the sound at once and returns false; the negated comparison also sends NaN that way.
bool OsSoundFadeOut(Sound* s, float seconds) {
  if (s->m_channel == -1 || !s->m_stream || !(seconds >= 0.1f)) {
    OsSoundStop(s);
    return false;
  }
  s->m_fadeLevel = OsSoundGetVolume255(s);
  // The rate is in levels per millisecond and negative: level 204 over 2 seconds gives 204 / -2000
  // = -0.102. OsSoundIsFadingOut reads the direction from this sign.
  s->m_fadeRate = static_cast<float>(s->m_fadeLevel) / (seconds * -1000.0f);
  s->m_fadeStart = OsGetTickCount();
  s_soundListFade.LinkNode(s, BTPL_LINK_BEFORE);
  s->m_flags |= SOUNDFLAG_INFADE;
  return true;
}

// If no fade begins the sound is destroyed here, so the caller must not use the pointer
// afterwards.
void OsSoundStopWithFade(Sound* s, float seconds) {
  if (OsSoundFadeOut(s, seconds))
    s->m_flags |= SOUNDFLAG_RELEASING;
  else
    OsSoundDestroy(s);
}

namespace {

// Sets a rising fade to the target level: volume 0.8 over 2000 ms gives level 204 and a rate of
// 0.102 per millisecond.
void StartFade(Sound* s, float milliseconds, float volume) {
  s->m_fadeLevel = static_cast<int32_t>(volume * 255.0f);
  s->m_fadeRate = static_cast<float>(s->m_fadeLevel) / milliseconds;
  s->m_fadeStart = OsGetTickCount();
  s_soundListFade.LinkNode(s, BTPL_LINK_BEFORE);
  s->m_flags |= SOUNDFLAG_INFADE;
}

}  // namespace

void OsSoundFadeIn(Sound* s, float seconds, float volume) {
  BRASK_VALIDATE(volume >= 0.0f && volume <= 1.0f, "volume >= 0.0f && volume <= 1.0f");
  if (!s->m_stream) return;
  // Too short to fade, so the stored volume is applied directly; the volume argument is not used
  // on this path.
  if (!(seconds >= 0.1f)) {
    OsSoundApplyVolume(s);
    return;
  }
  StartFade(s, seconds * 1000.0f, volume);
}

// Prepares a fade for a sound that has no channel yet. The start time set here is replaced when
// OsSoundStartChannel runs.
void OsSoundSetStartFade(Sound* s, uint32_t milliseconds, float volume) {
  BRASK_VALIDATE(s->m_channel == -1, "m_channel == -1");
  if (milliseconds == 0 || !s->m_stream || OsSoundIsSuspended(s)) return;
  StartFade(s, static_cast<float>(milliseconds), volume);
}

// The volume is stored even without a channel, and the flag lets OsSoundApplyVolume use it at the
// start. The channel gets the product with the master volume and the cutoff attenuation, cut to a
// whole number: 0.5 * 1.0 * 0.5 * 255 = 63.75 becomes 63.
void OsSoundSetVolume(Sound* s, float volume) {
  BRASK_VALIDATE(volume >= 0.0f && volume <= 1.0f, "volume >= 0.0f && volume <= 1.0f");
  s->m_flags |= SOUNDFLAG_VOLUMESET;
  s->m_volume = volume;
  if (OsSoundIsSuspended(s) || s->m_channel == -1) return;
  FSOUND_SetVolume(s->m_channel, static_cast<int32_t>(volume * MasterOf(s) * s->m_attenuation * 255.0f));
}

void OsSoundSetVolume255(Sound* s, int32_t volume) {
  BRASK_VALIDATE(volume >= 0 && volume <= 255, "volume >= 0 && volume <= 255");
  float v = static_cast<float>(volume) * (1.0f / 255.0f);
  // The product with the rounded 1/255 could come out just above 1, which OsSoundSetVolume does
  // not accept.
  OsSoundSetVolume(s, v > 1.0f ? 1.0f : v);
}

// Gives the sound's own volume without master or attenuation, rounded: 0.5 is 127.5 and becomes
// 128. Without a channel the answer is 0, whatever volume is stored.
int32_t OsSoundGetVolume255(Sound* s) {
  if (s->m_channel == -1) return 0;
  float v = s->m_volume * 255.0f;
  BRASK_VALIDATE(v >= -0.5f && v <= 255.4999f, "volume >= -0.5f && volume <= 255.4999f");
  return static_cast<int32_t>(std::lround(v));
}

void OsSoundApplyVolume(Sound* s) {
  if (s->m_channel == -1 || !(s->m_flags & SOUNDFLAG_VOLUMESET)) return;
  // A channel that starts during a fade begins silent rather than at the stored volume.
  if (s->m_flags & SOUNDFLAG_INFADE)
    FSOUND_SetVolume(s->m_channel, 0);
  else
    OsSoundSetVolume(s, s->m_volume);
}

void OsSoundSetFrequency(Sound* s, int32_t hertz) {
  s->m_frequency = hertz;
  s->m_flags |= SOUNDFLAG_FREQUENCYSET;
  if (!OsSoundIsSuspended(s) && s->m_channel != -1) FSOUND_SetFrequency(s->m_channel, hertz);
}

int32_t OsSoundGetFrequency(Sound* s) { return s->m_frequency; }

int32_t OsSoundGetDefaultFrequency(Sound* s) {
  return s->m_stream ? FSOUND_Sample_GetDefaultFrequency(FSOUND_Stream_GetSample(s->m_stream)) : 0;
}

// Returns 1 when the library accepted the position on a live channel. A return of 0 can also mean
// that the values were just stored for the next start, so it is not always a failure.
int32_t OsSoundSetPosition(Sound* s, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector* velocity) {
  if (!(s->m_flags & SOUNDFLAG_3D)) return 0;
  s->m_position = position;
  s->m_flags |= ISOUNDFLAG_POSITIONSET;
  if (velocity) {
    s->m_velocity = *velocity;
    s->m_flags |= SOUNDFLAG_VELOCITYSET;
  }
  if (OsSoundIsSuspended(s) || s->m_channel == -1) return 0;
  FSOUND_VECTOR3 p = OsSoundToLibrary(position), v = velocity ? OsSoundToLibrary(*velocity) : FSOUND_VECTOR3{};
  return FSOUND_3D_SetAttributes(s->m_channel, &p, velocity ? &v : nullptr) ? 1 : 0;
}

// The position must be set first. Returns false for a non-looping sound already at or beyond the
// cutoff; a looping one is paused as out of range instead. A distance of 0 removes the cutoff.
bool OsSoundSetCutoffDistance(Sound* s, float distance) {
  BRASK_VALIDATE(s->m_flags & ISOUNDFLAG_POSITIONSET, "m_flags & ISOUNDFLAG_POSITIONSET");
  if (!(s->m_flags & SOUNDFLAG_3D)) return true;
  if (distance == 0.0f) {
    s_soundListCutoff.UnlinkNode(s);
    s->m_flags &= ~SOUNDFLAG_INCUTOFF;
    return true;
  }
  s->m_cutoff = distance;
  s_soundListCutoff.LinkNode(s, BTPL_LINK_BEFORE);
  s->m_flags |= SOUNDFLAG_INCUTOFF;
  NQuorrel::C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  NQuorrel::C3Vector d = s->m_position - listener;
  // Compares squares and so needs no root: with the listener at the origin, a sound at (95, 0, 0)
  // and a cutoff of 100 give 9025 < 10000, in range.
  if (d.x * d.x + d.y * d.y + d.z * d.z < distance * distance) return true;
  if (!(s->m_flags & SOUNDFLAG_LOOPING)) return false;
  OsSoundSetPauseReason(s, PAUSE_OUTOFRANGE, true);
  s->m_flags |= SOUNDFLAG_OUTOFRANGE;
  return true;
}

// A guid of 0 detaches the sound and takes it off the update list.
void OsSoundAttachToObject(Sound* s, uint64_t guid) {
  if (!(s->m_flags & SOUNDFLAG_3D)) return;
  s->m_guid = guid;
  if (guid) {
    s_soundListUpdate.LinkNode(s, BTPL_LINK_BEFORE);
    s->m_flags |= SOUNDFLAG_INUPDATE;
  } else {
    s_soundListUpdate.UnlinkNode(s);
    s->m_flags &= ~SOUNDFLAG_INUPDATE;
  }
}

void OsSoundSetSpread(Sound* s, float spread) {
  if (!(s->m_flags & SOUNDFLAG_3D)) return;
  // Exactly -1 turns spreading off; other values are clamped to 0 to 1, so -0.5 becomes 0.
  if (spread == -1.0f) {
    s_soundListPanning.UnlinkNode(s);
    s->m_flags &= ~SOUNDFLAG_INSPREAD;
    return;
  }
  s->m_spread = spread < 0.0f ? 0.0f : spread > 1.0f ? 1.0f : spread;
  if (s->m_channel != -1) {
    s_soundListPanning.LinkNode(s, BTPL_LINK_BEFORE);
    s->m_flags |= SOUNDFLAG_INSPREAD;
  }
}

bool OsSoundSetPaused(Sound* s, bool paused) { return OsSoundSetPauseReason(s, PAUSE_CALLER, paused); }

// Each reason is one bit, and the sound may run when none is left. The result tells whether the
// caller's own pause is off, so it can be true while another reason still holds the sound. It is
// false for a bad reason, a missing stream or no free channel.
bool OsSoundSetPauseReason(Sound* s, int32_t reason, bool on) {
  if (reason < 0 || reason > 3 || !s->m_stream) return false;
  bool was = s->m_pauseReasons > 0;
  if (on)
    s->m_pauseReasons |= 1 << reason;
  else
    s->m_pauseReasons &= ~(1 << reason);
  bool now = s->m_pauseReasons > 0;
  // A sound started while effects were muted had its channel muted: lifting the
  // mute must make it audible again.
  if (reason == PAUSE_MUTED && !on && s->m_channel != -1) FSOUND_SetMute(s->m_channel, false);
  // Only the step between no reason and some reason matters. With the caller's pause and
  // out-of-range both set, lifting one changes nothing on the channel.
  if (was != now) {
    if (s->m_channel != -1)
      FSOUND_SetPaused(s->m_channel, now);
    else if (!now && !StartPlaying(s))
      return false;
  }
  return !(s->m_pauseReasons & (1 << PAUSE_CALLER));
}

bool OsSoundIsPlaying(Sound* s) {
  // A suspended sound has no channel but can be resumed, so it still counts as playing.
  if (OsSoundIsSuspended(s)) return true;
  if (s->m_channel == -1) return false;
  return FSOUND_IsPlaying(s->m_channel);
}

bool OsSoundIsOutOfRange(Sound* s) { return (s->m_flags & SOUNDFLAG_OUTOFRANGE) != 0; }
// Tests the sign bit instead of < 0 because a fade out from level 0 has a rate of -0.0.
bool OsSoundIsFadingOut(Sound* s) { return (s->m_flags & SOUNDFLAG_INFADE) && std::signbit(s->m_fadeRate); }
bool OsSoundIs3D(Sound* s) { return (s->m_flags & SOUNDFLAG_3D) != 0; }
int32_t OsSoundGetChannel(Sound* s) { return s->m_channel; }
FSOUND_STREAM* OsSoundGetStream(Sound* s) { return s->m_stream; }
int32_t OsSoundGetPauseReasons(Sound* s) { return s->m_pauseReasons; }
float OsSoundGetCutoffAttenuation(Sound* s) { return s->m_attenuation; }

int32_t OsSoundGetLengthMs(Sound* s) {
  BRASK_VALIDATE(s->m_stream, "m_stream");
  return FSOUND_Stream_GetLengthMs(s->m_stream);
}

void OsSoundSetTime(Sound* s, int32_t ms) {
  BRASK_VALIDATE(s->m_stream, "m_stream");
  FSOUND_Stream_SetTime(s->m_stream, ms);
}

void OsSoundSetMarked(Sound* s, bool on) {
  if (on)
    s->m_flags |= SOUNDFLAG_MARKED;
  else
    s->m_flags &= ~SOUNDFLAG_MARKED;
}
