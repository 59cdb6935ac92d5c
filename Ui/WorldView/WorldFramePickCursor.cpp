// What the cursor shows over the world (what a click would do), the mouse-over
// object told to the game UI, the spell's ground decal, and whether the mouse
// rests on the local player.
#include "Cursor/Cursor.h"
#include "GameUIWorldClick.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SpellTargeting.h"
#include "World.h"
#include "WorldFramePick.h"

namespace {

const float kMaxDecalRadius = 20.0f;
const uint32_t kCursorPickup = 7;

struct DECAL {
  NQuorrel::C3Vector centre;
  uint32_t index = CGWorldFrame::DECAL_NONE;
  float radius = 0.0f;
};
DECAL s_decal;

// The reset value stands for no mode of its own and must not reach CursorSetMode.
void ShowKind(uint32_t kind) {
  if (kind == WORLDPICK_CURSOR_RESET)
    CursorResetMode(0);
  else
    CursorSetMode(kind);
}

// Tells the game UI about changes only, with the new and the old guid. The frame's field is
// written first, so code called from the UI already finds the new object there.
void SetMouseOverObject(CGWorldFrame* frame, uint64_t guid) {
  uint64_t old = frame->m_mouseOverObject;
  if (guid == old) return;
  frame->m_mouseOverObject = guid;
  GameUIUpdateMouseOver(guid, old);
}

}  // namespace

void CGWorldFrame::OnObjectUnderCursor(const CGWorldFrameHit& hit) {
  // Free look drops the mouse-over object but leaves the cursor as it is.
  if (m_state & STATE_FREELOOK) {
    SetMouseOverObject(this, 0);
    return;
  }
  if (SpellIsTargetingActive()) {
    CursorSetMode(SpellCanTargetObject(hit.guid, true) ? CURSOR_KIND_CAST
                                                       : CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET);
  } else {
    CGObject_C* object = hit.guid ? ClntObjMgrFindObject(hit.guid) : nullptr;
    if (!ClntObjMgrGetActivePlayer() || !object || !object->IsSelectable()) {
      CursorResetMode(0);
      SetMouseOverObject(this, 0);
      return;
    }
    // The whole mask is compared, not single bits, so any other combination takes the default
    // cursor. The casts below rely on this match.
    switch (object->GetTypeMask()) {
      case TYPEMASK_ITEM: CursorSetMode(kCursorPickup); break;
      case TYPEMASK_UNIT:
      case TYPEMASK_PLAYER: ShowKind(WorldPickUnitCursor(static_cast<CGUnit_C*>(object), m_frameTime)); break;
      case TYPEMASK_GAMEOBJECT: {
        int32_t kind = static_cast<CGGameObject_C*>(object)->GetCursor();
        // Kinds outside 0 to NUM_CURSOR_KINDS - 1 fall back to the reset; -1, for example, must
        // not be cast to a huge mode number.
        ShowKind(kind < 0 || uint32_t(kind) >= NUM_CURSOR_KINDS ? WORLDPICK_CURSOR_RESET : uint32_t(kind));
        break;
      }
      default: CursorResetMode(0); break;
    }
  }
  SetMouseOverObject(this, hit.guid);
}

void CGWorldFrame::OnWorldPositionUnderCursor(const CGWorldFrameHit& hit) {
  if (!SpellIsTargetingActive() || !SpellTargetingWantsLocation()) {
    CursorResetMode(0);
    SetMouseOverObject(this, 0);
    return;
  }
  s_decal.centre = hit.position;
  if (SpellCanTargetLocation(hit.position, true)) {
    float radius = SpellGetTargetingRadius();
    s_decal.index = DECAL_ACCEPTABLE;
    // Limits the drawn patch only: a spell radius of 35 is stored as 20, one of 8 stays 8.
    s_decal.radius = radius > kMaxDecalRadius ? kMaxDecalRadius : radius;
    CursorSetMode(CURSOR_KIND_CAST);
  } else {
    s_decal.index = DECAL_UNACCEPTABLE;
    s_decal.radius = 0.0f;
    CursorSetMode(CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET);
  }
  // The placement model follows the mouse over unacceptable ground too, as the centre is set
  // before the location is judged.
  if (void* placement = SpellGetPlacementModel())
    CWorld::MoveObject(static_cast<CMapBaseObj*>(placement), &s_decal.centre, SpellGetTargetingFacing(), 1);
}

// Looks for the local player among the rejected records and counts it as under the mouse when it
// is no farther than the given distance: at 3 with a hit at 5 it is, with a hit at 2 it is not.
// The fade is started on entering and on leaving alike, after the new state is stored.
void CGWorldFrame::CheckPlayerMouseOver(float distance) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  const CModelRecord* record = player ? CWorldPick(this).FindRejected(player) : nullptr;
  uint64_t over = record && record->distance <= distance ? player : 0;
  if (over == m_playerMouseOver) return;
  m_playerMouseOver = over;
  StartPlayerFade();
}

uint32_t WorldPickGetDecal(NQuorrel::C3Vector* centre, float* radius) {
  *centre = s_decal.centre;
  *radius = s_decal.radius;
  return s_decal.index;
}
