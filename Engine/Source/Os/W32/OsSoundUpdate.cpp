// The per-frame update: ended streams, fades, attached sounds, spread, cutoff.
#include <cmath>

#include "Base/Activity.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSoundInternal.h"
#include "SErr.h"

namespace {

// Brings the sounds up to date on a call of OsSoundUpdate, and supplies the callback that reports
// a stream's end. The callback only queues the sound under s_soundEndedLock; the next update takes
// it off and stops or destroys it, so tear-down stays out of the callback. Fades come next, then
// the positions of attached sounds, then spread and cutoff around one listener position. Spread
// and cutoff must follow MoveAttached because they read the m_position it writes. The fade and
// cutoff steps may destroy the sound they are on, so they fetch the next one first.
void DrainEnded() {
  for (;;) {
    s_soundEndedLock.Enter();
    Sound* s = s_soundListEnded.Head();
    // One sound is taken per turn, so that the lock is not held through the stop or destroy below.
    if (s) s_soundListEnded.UnlinkNode(s);
    s_soundEndedLock.Leave();
    if (!s) return;
    if (s->m_flags & ISOUNDFLAG_KEEP)
      OsSoundStop(s);
    else
      OsSoundDestroy(s);
  }
}

void EndFade(Sound* s) {
  bool fadeOut = std::signbit(s->m_fadeRate);
  s_soundListFade.UnlinkNode(s);
  s->m_flags &= ~SOUNDFLAG_INFADE;
  // Lands on the exact level. After a fade out this is the level it started from, so a sound that
  // is suspended or kept does not stay at volume 0.
  OsSoundSetVolume255(s, s->m_fadeLevel);
  if (!fadeOut) return;
  // A release outranks the other cases: the sound goes even if it is kept or out of range.
  if (s->m_flags & SOUNDFLAG_RELEASING)
    OsSoundDestroy(s);
  else if (s->m_flags & SOUNDFLAG_OUTOFRANGE)
    OsSoundSuspend(s);
  else if (s->m_flags & ISOUNDFLAG_KEEP)
    OsSoundStop(s);
  else
    OsSoundDestroy(s);
}

// The tick difference is taken in 32 bits, so it survives a wrap of the counter: a start of
// 0xFFFFFF00 and a now of 0x100 give 512 ms.
void StepFades(uint32_t now) {
  for (Sound *s = s_soundListFade.Head(), *next; s; s = next) {
    next = s_soundListFade.Next(s);
    // With no channel there is nothing to fade, so a sound being released goes now and does not
    // wait for the fade's time.
    if (s->m_channel == -1) {
      if (s->m_flags & SOUNDFLAG_RELEASING) OsSoundDestroy(s);
      continue;
    }
    BRASK_VALIDATE(s->m_stream, "sound->m_stream");
    // Elapsed time in double: the level must meet the end level exactly when the
    // fade's time is up.
    double elapsed = static_cast<double>(now - s->m_fadeStart);
    double level;
    bool ended;
    // The sign tells the direction: a fade out from level 0 has the rate -0.
    if (!std::signbit(s->m_fadeRate)) {
      // A fade in climbs from 0: at a rate of 0.1 the level is 60 after 600 ms.
      level = static_cast<double>(s->m_fadeRate) * elapsed;
      // A fade in to level 0 has nothing to do and ends at once.
      ended = level + 1e-3 >= s->m_fadeLevel;
    } else {
      level = s->m_fadeLevel + static_cast<double>(s->m_fadeRate) * elapsed;
      // The small margin keeps rounding in the float rate from putting the end off to a later
      // update.
      ended = level <= 1e-3;
    }
    if (ended)
      EndFade(s);
    else
      OsSoundSetVolume255(s, static_cast<int32_t>(level));
  }
}

void MoveAttached() {
  const OSSOUNDHOOKS& hooks = g_osSound.hooks;
  if (!hooks.objectPosition) return;
  for (Sound* s = s_soundListUpdate.Head(); s; s = s_soundListUpdate.Next(s)) {
    if (s->m_channel == -1) continue;
    NQuorrel::C3Vector pos;
    // The 64-bit id goes out as its low and high halves. When the hook returns zero, the sound
    // keeps its last position.
    if (!hooks.objectPosition(static_cast<uint32_t>(s->m_guid), static_cast<uint32_t>(s->m_guid >> 32), &pos, 0))
      continue;
    s->m_position = pos;
    FSOUND_VECTOR3 p = OsSoundToLibrary(pos);
    FSOUND_3D_SetAttributes(s->m_channel, &p, nullptr);
  }
}

void ApplySpread(const NQuorrel::C3Vector& listener) {
  for (Sound* s = s_soundListPanning.Head(); s; s = s_soundListPanning.Next(s)) {
    if (s->m_channel == -1) continue;
    float dx = s->m_position.x - listener.x, dy = s->m_position.y - listener.y;
    // Straight above or below the listener there is no horizontal direction, and len could be 0 in
    // the division.
    if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f) continue;
    float len = std::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;
    // Rotating the horizontal unit direction about the horizontal axis (dy, -dx, 0)
    // tilts it toward +z: d cos a + (axis x d) sin a, where axis x d is (0, 0, 1).
    float angle = s->m_spread * 1.5707964f;
    // An offset of (3, 4) has the unit direction (0.6, 0.8), and a spread of 0.5 turns it into
    // about (0.42, 0.57, 0.71). Only the library gets this point; m_position stays true for the
    // cutoff.
    NQuorrel::C3Vector dir(dx * std::cos(angle), dy * std::cos(angle), std::sin(angle));
    FSOUND_VECTOR3 p = OsSoundToLibrary(listener + dir);
    FSOUND_3D_SetAttributes(s->m_channel, &p, nullptr);
  }
}

void ApplyCutoff(const NQuorrel::C3Vector& listener) {
  for (Sound *s = s_soundListCutoff.Head(), *next; s; s = next) {
    next = s_soundListCutoff.Next(s);
    float c = s->m_cutoff;
    NQuorrel::C3Vector delta = s->m_position - listener;
    float d2 = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
    if (d2 > c * c) {
      if (s->m_flags & SOUNDFLAG_OUTOFRANGE) continue;
      // A loop can be taken up again when the listener comes back, so it is only suspended; a
      // one-shot is destroyed.
      if (s->m_flags & SOUNDFLAG_LOOPING) {
        s->m_flags |= SOUNDFLAG_OUTOFRANGE;
        OsSoundSuspend(s);
      } else {
        OsSoundDestroy(s);
      }
      continue;
    }
    // A sound on its way out keeps its attenuation and is not resumed.
    if (s->m_flags & SOUNDFLAG_RELEASING) continue;
    bool inside = d2 < 0.81f * c * c;
    bool changed = false;
    // Once the flag is set the attenuation is already 1, so the square root is skipped until the
    // sound leaves the inner 90%.
    if (!(inside && (s->m_flags & SOUNDFLAG_INSIDE90))) {
      // With c = 100 and a distance of 95, over is 5 in a band of 10, so the attenuation is 0.5.
      float over = std::sqrt(d2) - 0.9f * c;
      over = over < 0.0f ? 0.0f : over > 0.1f * c ? 0.1f * c : over;
      float attenuation = 1.0f - over / (0.1f * c);
      changed = attenuation != s->m_attenuation;
      s->m_attenuation = attenuation;
    }
    if (inside)
      s->m_flags |= SOUNDFLAG_INSIDE90;
    else
      s->m_flags &= ~SOUNDFLAG_INSIDE90;
    if (s->m_flags & SOUNDFLAG_OUTOFRANGE) {
      s->m_flags &= ~SOUNDFLAG_OUTOFRANGE;
      OsSoundSetPauseReason(s, PAUSE_OUTOFRANGE, false);
      OsSoundResume(s);
    } else if (changed) {
      OsSoundApplyVolume(s);
    }
  }
}

}  // namespace

int32_t OsSoundStreamEndCallback(FSOUND_STREAM* stream, void* buffer, int32_t length, void* sound) {
  BRASK_VALIDATE(sound, "param");
  s_soundEndedLock.Enter();
  s_soundListEnded.LinkNode(static_cast<Sound*>(sound), BTPL_LINK_BEFORE);
  s_soundEndedLock.Leave();
  return 0;
}

void OsSoundUpdate() {
  DrainEnded();
  StepFades(OsGetTickCount());
  MoveAttached();
  NQuorrel::C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  ApplySpread(listener);
  ApplyCutoff(listener);
  // Runs last, after the positions and volumes for this update have been set.
  FSOUND_Update();
}

int32_t OsSoundOnIdle(const void* data, void* param) {
  ActivityPush(ACTIVITY_SOUND);
  OsSoundUpdate();
  ActivityPop(ACTIVITY_SOUND);
  return 1;
}
