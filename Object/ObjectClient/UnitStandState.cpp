// Stand states: the active player's requests, the server's changes and refusals,
// and the transition animations between the nine states in both directions.
#include "Base/CDataStore.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "UnitAnimationCalls.h"
#include "UnitClientHooks.h"

namespace {

const uint32_t kStandStates = 9;
// States 4 to 6 are the chair states. SetStandState refuses to accept them as requests, and
// StartOf hands out their loop directly because they have no start animation of their own here.
const uint32_t kFirstChairSit = 4;
const uint32_t kLastChairSit = 6;

uint32_t ServerStandState(const CGUnit_C& unit) { return unit.m_obj[UNIT_FIELD_BYTES_1] & 0xFF; }

bool Swimming(const CGUnit_C& unit) { return unit.m_move.m_flags & MOVEFLAG_SWIMMING; }

// The loop animation of a state entered from anything but standing; -1 for none.
int32_t LoopOf(uint32_t state) {
  switch (state) {
    case 1: return 97;
    case 3: return 100;
    case 4: return 102;
    case 5: return 103;
    case 6: return 104;
    case 8: return 115;
    default: return -1;
  }
}

// The animation that starts a state from standing; -1 for none (7 is the death pose).
int32_t StartOf(uint32_t state) {
  // A start id is one below its loop, and the end id that PlayStandTransition uses is one above
  // it: 96, 97, 98 for state 1, 99, 100, 101 for state 3 and 114, 115, 116 for state 8.
  // OnStandAnimFinished relies on the loop being the start plus one.
  switch (state) {
    case 1: return 96;
    case 3: return 99;
    case 8: return 114;
    default: return state >= kFirstChairSit && state <= kLastChairSit ? LoopOf(state) : -1;
  }
}

}  // namespace

// An unconfirmed request takes precedence over the server's byte, so the unit shows it at once; -1
// means no request is pending.
uint32_t CGUnit_C::GetStandState() const {
  return m_pendingStandState != -1 ? uint32_t(m_pendingStandState) : ServerStandState(*this);
}

void CGUnit_C::SetStandState(uint32_t state) {
  // The client's own values: chair states only ever come from the server.
  BRASK_VALIDATE(state < kStandStates, "standState < UNIT_NUMSTANDSTATES");
  BRASK_VALIDATE(!(state >= kFirstChairSit && state <= kLastChairSit),
                 "!( ( standState >= UNIT_FIRSTCHAIRSIT ) && ( standState <= UNIT_LASTCHAIRSIT ) )");
  // Repeating the pending request would restart its animation and send a second message.
  if (int32_t(state) == m_pendingStandState) return;
  if (int32_t(m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0) return;
  if (state == 3 && (m_move.m_flags & 0x30)) return;
  if (state != 0 && (m_move.m_flags & 0x10000F)) return;
  if (m_currentSpell) return;
  // The old state must be read before the pending one is written, because GetStandState answers
  // with the pending value from then on. A standing unit asked for state 1 gets oldState 0, so
  // PlayStandTransition starts 96.
  uint32_t oldState = GetStandState();
  m_pendingStandState = int32_t(state);
  PlayStandTransition(oldState);
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_STANDSTATECHANGE)).Put64(m_guid).Put32(state);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

void CGUnit_C::OnStandStateChanged(uint32_t oldState) {
  if (IsReenabling()) return;
  uint32_t now = ServerStandState(*this);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (IsActivePlayer() && now != oldState && hooks.playerOnStandStateChanged)
    hooks.playerOnStandStateChanged(oldState, now);
  // Without a request, the server's change is animated here. A confirmed request is just cleared,
  // since SetStandState has already played its transition. If the server reports some other state,
  // the request stands and GetStandState keeps returning it.
  if (m_pendingStandState == -1)
    PlayStandTransition(oldState);
  else if (uint32_t(m_pendingStandState) == now)
    m_pendingStandState = -1;
}

void CGUnit_C::PlayStandTransition(uint32_t oldState) {
  uint32_t state = GetStandState();
  // A server byte outside the nine states shows the base animation.
  if (oldState >= kStandStates || state >= kStandStates) {
    if (state >= kStandStates)
      ObjectClientLogProtocol("unit 0x%016llX: stand state %u is none of the nine",
                              static_cast<unsigned long long>(m_guid), state);
    UnitAnimUpdateBase(*this);
    return;
  }
  if (state == 0) {
    switch (oldState) {
      case 1: UnitAnimPlay(*this, 98); return;
      case 3: UnitAnimPlay(*this, 101); return;
      case 8: UnitAnimPlay(*this, 116); return;
      case 7:
        ResetAnimSlots();
        UnitAnimUpdateBase(*this);
        return;
      case 0: return;
      default: UnitAnimUpdateBase(*this); return;
    }
  }
  if (oldState == 0) {
    if (state == 7) {
      PlayDeathPose();
      return;
    }
    if (int32_t anim = StartOf(state); anim >= 0) UnitAnimPlay(*this, uint32_t(anim));
    return;
  }
  // Between two states other than 0 the start animation is skipped: going from 1 to 3 plays 100,
  // not 99.
  if (int32_t anim = LoopOf(state); anim >= 0) UnitAnimPlay(*this, uint32_t(anim));
}

void CGUnit_C::OnStandAnimFinished(uint32_t animation) {
  uint32_t state = GetStandState();
  struct CHAIN {
    uint32_t state, start, loop;
  };
  static const CHAIN kChains[] = {{1, 96, 97}, {3, 99, 100}, {8, 114, 115}};
  for (const CHAIN& chain : kChains) {
    if (state != chain.state) continue;
    UnitAnimPlay(*this, chain.loop);
    // The second test holds when the queued animation is the start that just ended: with 96
    // finished and queued, 97 == 96 + 1 and the queue is emptied. A different queued animation
    // stays.
    if (animation == chain.start && int32_t(chain.loop) == m_queuedAnim + 1) m_queuedAnim = -1;
    return;
  }
  if (state == 0 && int32_t(animation) == m_queuedAnim && (animation == 98 || animation == 101 || animation == 116))
    m_queuedAnim = -1;
}

void CGUnit_C::OnMountAnimFinished() { UnitAnimPlay(*this, 91); }

void CGUnit_C::PlayDeathPose() {
  // If slot 0 already shows one of these, a repeated call must not restart the pose.
  uint32_t root = m_currentAnims[0];
  if (root == 1 || root == 6 || root == 131 || root == 132) return;
  m_queuedAnim = -1;
  UnitAnimPlay(*this, Swimming(*this) ? 131 : 1);
}

void CGUnit_C::RestoreStandState(uint32_t refusedState) {
  // A refusal that does not match the pending request is ignored, so a newer request survives it.
  if (m_pendingStandState == -1 || uint32_t(m_pendingStandState) != refusedState) return;
  m_pendingStandState = -1;
  uint32_t current = m_currentAnims[0];
  // These ranges are the animations of states 1, 3 and 8. With anything else in slot 0 there is no
  // transition to undo.
  if (!((current >= 96 && current <= 101) || (current >= 114 && current <= 116))) return;
  auto playing = [current](uint32_t a, uint32_t b) { return current == a || current == b; };
  // The server's byte decides what is shown again. If state 3 is refused while the server has 1
  // and 99 is playing, 97 is played; 96 or 97 would be left running.
  switch (ServerStandState(*this)) {
    case 1:
      if (!playing(96, 97)) UnitAnimPlay(*this, 97);
      break;
    case 3:
      if (!playing(99, 100)) UnitAnimPlay(*this, 100);
      break;
    case 4: UnitAnimPlay(*this, 102); break;
    case 5: UnitAnimPlay(*this, 103); break;
    case 6: UnitAnimPlay(*this, 104); break;
    case 7: UnitAnimPlayDeadPose(*this); break;
    case 8:
      if (!playing(114, 115)) UnitAnimPlay(*this, 115);
      break;
    default: break;
  }
}
