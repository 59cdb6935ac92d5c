// What the unit's floating texts, interaction icons, right-click use, name plates
// and weapon display need of the code above the object layer: the floating name
// records, the interface's NPC windows, the active player's actions,
// the world frame and the name-plate frames and the weapon-trail service. Every
// entry may be null: the unit then skips that step (no world frame: no plate; no
// record: no text). Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CGUnit_C;

// The NPC windows a unit's flag changes may close.
enum UNITNPCWINDOW : uint32_t {
  UNITNPCWINDOW_GOSSIP,
  UNITNPCWINDOW_QUEST,
  UNITNPCWINDOW_TAXI,
  UNITNPCWINDOW_TRAINER,
  UNITNPCWINDOW_BANK,
};

struct UNITOVERLAYHOOKS {
  // Floating name records: one per unit (a handle the caller releases), marked for
  // rebuild, a floating text added (null colour: the type's own), and the name
  // display mode (UnitNameRenderMode, 0..3).
  void* (*nameRecordCreate)(CGUnit_C* unit);
  void (*nameRecordRelease)(void* record);
  void (*nameRecordSetTextDirty)(void* record);
  void (*nameRecordAddWorldText)(void* record, uint32_t type, const char* text, const NQuorrel::CImVector* color);
  int32_t (*nameRenderMode)();

  // The interface: the NPC window open with a unit (0 for none), and closing it.
  uint64_t (*npcWindowUnit)(UNITNPCWINDOW window);
  void (*npcWindowClose)(UNITNPCWINDOW window);

  // The active player's actions: the unit it controls (0 none), a pet action with
  // a target, the melee attack started, a game error with a text and two numbers,
  // the skinning spell it knows (0 none) and the lowest points of a spell's first
  // effect of a type (0 without one), an experience gain written to the combat log.
  uint64_t (*controlledUnit)();
  void (*petAction)(uint32_t action, uint64_t target);
  void (*startAttack)(uint64_t target);
  void (*displayGameErrorArgs)(uint32_t error, const char* text, int32_t a, int32_t b);
  uint32_t (*skinningSpell)();
  int32_t (*spellEffectPointsMin)(uint32_t spell, uint32_t effectType);
  void (*combatLogExperience)(uint64_t victim, uint32_t amount, uint32_t baseAmount);

  // The world frame: the active camera's target (0 none), a world point projected
  // to the frame's screen coordinates, and the name-plate layout marked to run after
  // the frame's render.
  uint64_t (*cameraTarget)();
  bool (*worldToScreen)(const NQuorrel::C3Vector& point, float* x, float* y);
  void (*namePlateLayoutDirty)();

  // Name-plate frames (never destroyed): a new frame, filled from its unit (name,
  // level text, health bar, reaction colours), shown or hidden, its level display
  // refreshed (rewriting the text or not), its name's colour and flash time, placed
  // at an anchor in screen-rectangle grid 0, and its mouse input enabled.
  void* (*namePlateCreate)();
  void (*namePlateFill)(void* frame, CGUnit_C* unit);
  void (*namePlateShow)(void* frame, bool shown);
  void (*namePlateRefreshLevel)(void* frame, bool rewriteText);
  void (*namePlateFlash)(void* frame, uint32_t flashMs, uint32_t nameArgb);
  void (*namePlatePlace)(void* frame, float x, float y);
  void (*namePlateSetMouseEnabled)(void* frame, bool enabled);

  // Weapon trails of the world's service (null trail: none).
  void* (*weaponTrailCreate)(HMODEL model);
  void (*weaponTrailDestroy)(void* trail);
  void (*weaponTrailStart)(void* trail, const NQuorrel::CImVector* color, int32_t length, uint32_t durationMs);
  void (*weaponTrailStop)(void* trail);

  // The world frame's render pass: the frame's bowstring lines (positions) and
  // quivering quads (position and colour, 16 bytes a vertex) drawn relative to the
  // camera.
  void (*drawBowstringLines)(const NQuorrel::C3Vector* vertices, uint32_t vertexCount, const uint16_t* indices,
                             uint32_t indexCount, const NQuorrel::C3Vector& camera);
  void (*drawBowstringQuads)(const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                             const NQuorrel::C3Vector& camera);
};
// Installs the table (copied); null restores the empty one.
void UnitOverlaySetHooks(const UNITOVERLAYHOOKS* hooks);
const UNITOVERLAYHOOKS& UnitOverlayHooks();
