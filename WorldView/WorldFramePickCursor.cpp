// What the cursor shows over the world (what a click would do), the mouse-over
// object told to the game UI, and whether the mouse rests on the local player.
#include "Cursor/Cursor.h"
#include "GameUIWorldClick.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SpellTargeting.h"
#include "World.h"
#include "WorldFrameDecal.h"
#include "WorldFramePick.h"

namespace {

const uint32_t kCursorPickup = 7;

void ShowKind(uint32_t kind) {
  if (kind == WORLDPICK_CURSOR_RESET)
    CursorResetMode(0);
  else
    CursorSetMode(kind);
}

void SetMouseOverObject(CGWorldFrame* frame, uint64_t guid) {
  uint64_t old = frame->m_mouseOverObject;
  if (guid == old) return;
  frame->m_mouseOverObject = guid;
  GameUIUpdateMouseOver(guid, old);
}

}  // namespace

void CGWorldFrame::OnObjectUnderCursor(const CGWorldFrameHit& hit) {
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
    switch (object->GetTypeMask()) {
      case TYPEMASK_ITEM: CursorSetMode(kCursorPickup); break;
      case TYPEMASK_UNIT:
      case TYPEMASK_PLAYER: ShowKind(WorldPickUnitCursor(static_cast<CGUnit_C*>(object), m_frameTime)); break;
      case TYPEMASK_GAMEOBJECT: {
        int32_t kind = static_cast<CGGameObject_C*>(object)->GetCursor();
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
  // The decal and the cursor tell whether the spell can be cast here; a placed
  // object's preview follows the mouse.
  NQuorrel::C3Vector centre = hit.position;
  SPELLDECAL& decal = s_spellDecal;
  decal.centre = centre;
  if (SpellCanTargetLocation(centre, true)) {
    // The radius comes from the spell tables: anything but a positive number shows
    // the smallest patch.
    float radius = SpellGetTargetingRadius();
    decal.index = DECAL_ACCEPTABLE;
    decal.radius = !(radius > 0.0f) ? 0.0f : radius < kWorldFrameDecalMaxRadius ? radius : kWorldFrameDecalMaxRadius;
    CursorSetMode(CURSOR_KIND_CAST);
  } else {
    decal.index = DECAL_UNACCEPTABLE;
    decal.radius = 0.0f;
    CursorSetMode(CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET);
  }
  if (void* placement = SpellGetPlacementModel())
    CWorld::MoveObject(static_cast<CMapBaseObj*>(placement), &centre, SpellGetTargetingFacing(), 1);
}

void CGWorldFrame::CheckPlayerMouseOver(float distance) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  const CModelRecord* record = player ? CWorldPick(this).FindRejected(player) : nullptr;
  uint64_t over = record && record->distance <= distance ? player : 0;
  if (over == m_playerMouseOver) return;
  m_playerMouseOver = over;
  StartPlayerFade();
}
