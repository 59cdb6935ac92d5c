/*
 * Flies spell models from a start point to a target and plays the target's reaction when they
 * land. MissileLaunch fills a pooled node with its path, flight time, model and optional looping
 * sound and links it into s_missiles; MissilesUpdateAndDraw then walks that list once a frame. For
 * each node it fits the animation speed and lets MissileUpdate place the missile by the share of
 * its flight time gone. A missile still flying is drawn; one that has arrived goes through Arrive
 * if its target is a unit, and its node returns to the pool. Ground heights come from the
 * replaceable s_ground query.
 */
#include "Missiles.h"

#include <cmath>
#include <cstring>
#include <new>

#include "BTPLList.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "MapGeometry.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Os/W32/OsSound.h"
#include "Quorrel/C44Matrix.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"
#include "Sound/SoundInterface.h"
#include "UnitEffects.h"
#include "World.h"
#include "WorldFrameHooks.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

enum : uint32_t {
  MISSILE_TIMED = 0x1,          // the flight lasts at least 1 ms
  MISSILE_SPEED_MATCHED = 0x2,  // the animation's speed has been fitted to the flight
  MISSILE_SHOWN = 0x4,          // a frame has placed it to be drawn
};

// One missile in flight. It owns one reference to model and, when set, the sound channel;
// DeleteNode gives both back. start and flightTime stay as launched while target follows the
// target object, so a moving target bends the path but does not change the arrival time.
struct MISSILENODE : TSLinkedNode<MISSILENODE> {
  HMODEL model;
  uint64_t caster;
  C3Vector start;
  C3Vector current;
  C3Vector target;
  C3Vector normal;
  uint64_t targetGuid;
  uint32_t launchTime;
  uint32_t flightTime;
  float pitch;
  float facing;
  uint32_t spell;
  uint32_t impactKit;
  uint32_t pathMode;
  uint8_t missed;
  uint32_t missReason;
  uint32_t flags;
  Sound* sound;
};

// Nodes come from chunks of 50, kept until world leave finds no missile flying.
constexpr uint32_t kNodesPerChunk = 50;
struct NODECHUNK {
  NODECHUNK* next;
  alignas(MISSILENODE) unsigned char nodes[kNodesPerChunk * sizeof(MISSILENODE)];
};
struct FREENODE {
  FREENODE* next;
};
static_assert(sizeof(FREENODE) <= sizeof(MISSILENODE), "a free node overlays a node");

NODECHUNK* s_chunks = nullptr;
FREENODE* s_freeNodes = nullptr;
TSList<MISSILENODE> s_missiles;
// Nodes handed out by NewNode and not yet given to DeleteNode; while it is above 0 no chunk may be
// freed.
uint32_t s_count = 0;

// The world's segment test over terrain, map objects and doodads.
constexpr uint32_t kGroundFlags = CWorld::WQF_doodadCollision | CWorld::WQF_mapObjCollision | CWorld::WQF_terrain;
// A straight missile keeps this far above the ground it crosses.
constexpr float kGroundClearance = 0.3f;
// The search for ground: above and below the start, and around the height in flight.
constexpr float kStartAbove = 5.0f;
constexpr float kStartBelow = 25.0f;
constexpr float kFlightReach = 5.0f;
constexpr float kTwoPi = 6.28318531f;

// Key objects of the hit locations.
constexpr uint32_t kKeyHead = 24u;
constexpr uint32_t kKeyChest = 25;

// Animations the target plays on arrival.
enum : uint32_t {
  ANIM_COMBAT_WOUND = 9,
  ANIM_SHIELD_BLOCK = 24,
  ANIM_DODGE = 30,
};
// Miss reasons of the spell messages that matter here.
enum : uint32_t {
  MISS_PLAIN = 1,
  MISS_DODGE = 4,
  MISS_DODGE_B = 5,
  MISS_PARRY = 6,
  MISS_BLOCK = 7,
  MISS_NO_REACTION = 8,
  MISS_DODGE_C = 9,
};

// The default s_ground. The first test finds the hit point and decides the result; the second is
// made only for the surface normal, with straight up standing in when it finds no plane.
bool WorldGround(const C3Vector& top, const C3Vector& bottom, C3Vector* hit, C3Vector* normal) {
  float t = 1.0f;
  if (!CWorld::IntersectSegment(&top, &bottom, hit, &t, kGroundFlags)) return false;
  CMapSegment segment = {top, bottom};
  NQuorrel::C4Plane plane;
  float planeT = 1.0f;
  *normal = CWorld::Intersect(&segment, &planeT, &plane, kGroundFlags) ? plane.normal : C3Vector(0.0f, 0.0f, 1.0f);
  return true;
}

MISSILEGROUNDQUERY s_ground = WorldGround;

MISSILENODE* NewNode() {
  // An empty free list is refilled by a whole chunk, whose 50 slots are threaded together through
  // their own first bytes.
  if (!s_freeNodes) {
    auto* chunk = static_cast<NODECHUNK*>(SMemAlloc(sizeof(NODECHUNK), "11MISSILENODE", __LINE__));
    chunk->next = s_chunks;
    s_chunks = chunk;
    for (uint32_t i = 0; i < kNodesPerChunk; ++i) {
      auto* free = reinterpret_cast<FREENODE*>(chunk->nodes + i * sizeof(MISSILENODE));
      free->next = s_freeNodes;
      s_freeNodes = free;
    }
  }
  FREENODE* free = s_freeNodes;
  s_freeNodes = free->next;
  memset(static_cast<void*>(free), 0xEE, sizeof(MISSILENODE));
  ++s_count;
  // The empty parentheses matter: they zero the fields over the fill pattern. MissileLaunch relies
  // on it, as it sets sound only when one is asked for and adds its bits to flags without clearing
  // them.
  return new (free) MISSILENODE();
}

// The free list runs through the chunks' own memory, so it is emptied together with them, and one
// live node is enough to keep every chunk.
void FreeChunksWhenIdle() {
  if (s_count) return;
  while (s_chunks) {
    NODECHUNK* next = s_chunks->next;
    SMemFree(s_chunks, "11MISSILENODE", __LINE__);
    s_chunks = next;
  }
  s_freeNodes = nullptr;
}

// The node must already be out of s_missiles: its bytes, links included, are overwritten before
// the slot joins the free list.
void DeleteNode(MISSILENODE* node) {
  if (node->model) ObjectModelRelease(node->model);
  if (node->sound) OsSoundReleaseChannel(&node->sound);
  node->~MISSILENODE();
  memset(static_cast<void*>(node), 0xDD, sizeof(MISSILENODE));
  auto* free = reinterpret_cast<FREENODE*>(node);
  free->next = s_freeNodes;
  s_freeNodes = free;
  --s_count;
}

CGUnit_C* AsUnit(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// A unit's hit point for the caster's spell; any other object's position.
C3Vector TargetPoint(CGObject_C* object, uint64_t caster, uint32_t spell) {
  // object must not be null; both callers test it first.
  CGUnit_C* unit = AsUnit(object);
  if (!unit) return object->GetPosition();
  C3Vector point;
  UnitGetImpactPoint(unit, SpellGetMissileHitLocation(caster, spell), &point);
  return point;
}

// The heading in radians, with negative results moved up a full turn: straight along -y, atan2f
// gives -1.571 and this returns 4.712.
float GroundAngle(const C3Vector& from, const C3Vector& to) {
  float angle = atan2f(to.y - from.y, to.x - from.x);
  return angle < 0.0f ? angle + kTwoPi : angle;
}

// Distance over speed in ms less half a ms, to the nearest (ties to even).
uint32_t FlightTime(const C3Vector& from, const C3Vector& to, float speed) {
  // A time of 0 leaves MISSILE_TIMED unset, and the missile arrives at its first update. The
  // negated comparisons send NaN the same way. For example 30 units at speed 24 are 1250 ms, less
  // a half 1249.5, rounded to 1250.
  if (!(speed > 0.0f)) return 0;
  float ms = (to - from).Mag() / speed * 1000.0f - 0.5f;
  if (!(ms > 0.0f)) return 0;
  // 4294967040 is the largest float below 2^32. Converting 2^32 or more to uint32_t is undefined,
  // so longer flights are capped at that same value.
  if (!(ms < 4294967040.0f)) return 0xFFFFFF00u;
  return uint32_t(std::nearbyint(ms));
}

// Picks the model in a fixed order: the effect's file, then the item's projectile if the caster
// has no prepared model, then the prepared one. The result carries a reference that the node takes
// over; null means no missile is launched.
HMODEL LaunchModel(const MISSILESTRUCT& missile, HMODEL prepared, CGObject_C* caster, bool* usesPrepared) {
  *usesPrepared = false;
  const SpellVisualEffectNameRec* effect = g_spellVisualEffectNameDB.GetRecord(int32_t(missile.missileEffect));
  if (effect && effect->m_col2 && *effect->m_col2) {
    if (!caster) return UnitEffectCreateModel(effect->m_col2, nullptr, nullptr);
    char fileName[260];
    UnitEffectGetModelFileName(effect->m_col2, caster, fileName, sizeof(fileName));
    return UnitEffectCreateModel(fileName, nullptr, nullptr);
  }
  if (missile.itemDisplayId && !prepared) {
    const ItemDisplayInfoRec* item = g_itemDisplayInfoDB.GetRecord(int32_t(missile.itemDisplayId));
    return item ? CharacterComponentCreateProjectileModel(item, missile.itemInventoryType) : nullptr;
  }
  if (!prepared) return nullptr;
  ObjectModelAddRef(prepared);
  *usesPrepared = true;
  return prepared;
}

void StartAnimation(MISSILENODE* node, bool usesPrepared) {
  // Animation 1 is preferred and runs at its own speed. Without it, sequence 0 is stretched or
  // squeezed to last the whole flight, but not on the prepared model, which is shared with the
  // caster.
  if (ObjectModelHasAnimation(node->model, 1)) {
    if (usesPrepared) {
      // The caster's model keeps its own animation state.
      HMODEL copy = ObjectModelCopy(node->model);
      // The copy replaces the shared model in the node, so the reference taken in LaunchModel is
      // given back here. If copying fails the node keeps the shared one.
      if (copy) {
        ObjectModelRelease(node->model);
        node->model = copy;
      }
    }
    ObjectModelSetAnimation(node->model, 1, 0);
    return;
  }
  uint32_t duration = 0;
  if (usesPrepared || !node->flightTime || !ObjectModelGetSequenceDuration(node->model, 0, &duration) || !duration)
    return;
  ObjectModelSetAnimation(node->model, 0, 0);
  ObjectModelSetAnimationSpeed(node->model, float(duration) / float(node->flightTime), true);
}

void MatchAnimationSpeed(MISSILENODE* node, uint32_t now) {
  // Catches up for a model whose sequence was not loaded at launch. It runs before each move until
  // the model is loaded, then once only, since the flag is set even when no duration is found.
  if (!(node->flags & MISSILE_TIMED) || (node->flags & MISSILE_SPEED_MATCHED)) return;
  if (!ObjectModelIsLoaded(node->model, 1)) return;
  node->flags |= MISSILE_SPEED_MATCHED;
  uint32_t duration = 0;
  if (!ObjectModelGetSequenceDuration(node->model, 0, &duration) || !duration) return;
  // Fits the sequence to the time that is left, not the whole flight: a 1000 ms sequence with 400
  // ms to go runs at 2.5. The signed difference shows a flight already over as 0 or less, and the
  // speed is then left alone.
  int32_t left = int32_t(node->launchTime + node->flightTime - now);
  if (left > 0) ObjectModelSetAnimationSpeed(node->model, float(duration) / float(left), true);
}

// The target's reaction, then the impact kit.
void Arrive(const MISSILENODE* node, CGUnit_C* unit) {
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(int32_t(node->impactKit));
  bool reacted = false;
  if (node->missed) {
    uint32_t reason = node->missReason;
    uint64_t info = 0;
    // A block needs something in weapon slot 1 to block with; otherwise the unit dodges instead.
    if (reason == MISS_BLOCK && !unit->GetWeaponInfo(1, true, &info)) reason = MISS_DODGE_C;
    switch (reason) {
      case MISS_DODGE:
      case MISS_DODGE_B:
      case MISS_DODGE_C:
        unit->PlayAnimation(ANIM_DODGE);
        reacted = true;
        break;
      case MISS_PARRY:
        unit->PlayParryAnimation();
        reacted = true;
        break;
      case MISS_BLOCK:
        unit->PlayAnimation(ANIM_SHIELD_BLOCK);
        reacted = true;
        break;
      default: break;
    }
  } else if (!kit || uint32_t(kit->m_col2) >= KIT_NO_ANIMATION) {
    unit->PlayAnimation(ANIM_COMBAT_WOUND);
    reacted = true;
  }
  // A plain miss shows no kit; hits and the other misses do. The last argument tells the kit
  // whether the unit is still free to animate, so that it does not play over a reaction started
  // above.
  if (kit && (!node->missed || node->missReason != MISS_PLAIN)) unit->ApplyImpactKit(node->spell, kit, !reacted);
}

// Moves the missile; false when it has arrived (the node is then freed).
bool MissileUpdate(MISSILENODE* node, uint32_t now) {
  CGObject_C* target = node->targetGuid ? ClntObjMgrObjectPtr(node->targetGuid, __FILE__, __LINE__) : nullptr;
  // Once the object is gone the last known point stays, and the missile flies on to it and ends
  // without a reaction.
  if (target) node->target = TargetPoint(target, node->caster, node->spell);
  uint32_t elapsed = now - node->launchTime;
  // A flight that passed within one long frame is still seen once, at its end.
  if (elapsed >= node->flightTime && (node->flags & MISSILE_TIMED) && !(node->flags & MISSILE_SHOWN))
    elapsed = node->flightTime - 1;
  // Unsigned subtraction keeps elapsed right when the millisecond clock wraps. A 200 ms flight
  // first updated after 350 ms has been set back to 199 here, so it is placed at t = 0.995 and
  // arrives on the next frame.
  if (elapsed < node->flightTime) {
    node->flags |= MISSILE_SHOWN;
    float t = float(elapsed) / float(node->flightTime);
    C3Vector from = node->start;
    C3Vector to = node->target;
    float height = from.z + t * (to.z - from.z);
    C3Vector at(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), height);
    C3Vector hit, normal(0.0f, 0.0f, 1.0f);
    // The search is centred on the height of the previous frame, not on the straight line, so a
    // ground-hugging missile can follow slopes that lead far away from that line.
    C3Vector top(at.x, at.y, node->current.z + kFlightReach);
    C3Vector bottom(at.x, at.y, node->current.z - kFlightReach);
    if (s_ground(top, bottom, &hit, &normal)) {
      if (node->pathMode == 1) {
        at.z = hit.z;
      } else {
        // With the line at 10.0 and ground at 9.9 the missile is lifted to 10.2; over lower ground
        // it stays on the line. Only the ground-hugging path uses the surface normal, so it is
        // reset here.
        at.z = std::fmax(height, hit.z + kGroundClearance);
        normal = C3Vector(0.0f, 0.0f, 1.0f);
      }
    } else {
      normal = C3Vector(0.0f, 0.0f, 1.0f);
    }
    node->current = at;
    node->normal = normal;
    node->facing = GroundAngle(from, to);
    if (node->sound) {
      C3Vector velocity = to - at;
      OsSoundSetPosition(node->sound, at, &velocity);
    }
    node->pitch = -atan2f(to.z - from.z, (to - from).Mag());
    return true;
  }
  // Arrive reads the node, so it has to run before the node is unlinked and freed.
  if (CGUnit_C* unit = AsUnit(target)) Arrive(node, unit);
  s_missiles.UnlinkNode(node);
  DeleteNode(node);
  return false;
}

void DrawModel(MISSILENODE* node, const C44Matrix& matrix, const C3Vector& relative, const C3Vector& cameraPosition,
               const C3Vector& cameraForward) {
  // A model that cannot be animated yet is skipped for this frame. The transform is set even when
  // the model is out of view; only joining the scene depends on the frustum test.
  if (!ObjectModelAnimate(node->model)) return;
  bool inView = ObjectModelIsInFrustumAt(node->model, relative, node->facing, C3Vector(0, 0, 1), 1.0f);
  ObjectModelSetWorldTransform(node->model, matrix, 1.0f, cameraPosition, cameraForward, -1);
  if (inView) ObjectModelAddToScene(node->model, 0);
}

}  // namespace

uint32_t SpellGetMissileHitLocation(uint64_t caster, uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return SPELL_VISUAL_ATTACH_CHEST;
  CGUnit_C* unit = caster ? AsUnit(ClntObjMgrObjectPtr(caster, __FILE__, __LINE__)) : nullptr;
  // A unit caster may choose another visual than the spell's own, so its answer comes first.
  // Column 9 is returned unchecked; UnitGetImpactPoint copes with values out of range.
  if (unit) {
    int32_t visual[16];
    return unit->GetSpellVisual(rec, visual) ? uint32_t(visual[9]) : uint32_t(SPELL_VISUAL_ATTACH_CHEST);
  }
  const SpellVisualRec* visual = g_spellVisualDB.GetRecord(rec->m_col107);
  return visual ? uint32_t(visual->m_col9) : uint32_t(SPELL_VISUAL_ATTACH_CHEST);
}

void UnitGetImpactPoint(const CGUnit_C* unit, uint32_t hitLocation, C3Vector* point) {
  *point = unit->GetPosition();
  if (hitLocation == SPELL_VISUAL_ATTACH_BASE) return;
  uint32_t key = hitLocation == uint32_t(SPELL_VISUAL_ATTACH_HEAD) ? kKeyHead : kKeyChest;
  C3Vector relative;
  // The key object's position is relative to the camera, so the camera position is added to bring
  // it into the world.
  if (unit->m_model && ObjectModelGetEventObjectPosition(unit->m_model, key, false, &relative)) {
    *point = relative + WorldFrameCameraPosition();
    return;
  }
  if (unit->m_model) {
    const char* file = unit->GetModelFileName();
    SysMsgPrintf(1, SYSMSG_CAT_ANIMATION, "Model \"%s\" missing %s: %s (%d)", file ? file : "", "event object",
                 key == kKeyHead ? "$CHD" : "$CCH", int32_t(key));
  }
  // For a model height of 2 at render scale 1.5 the point is raised by 1.5.
  point->z += 0.5f * unit->m_modelHeight * unit->GetRenderScale();
}

void MissileLaunch(const MISSILESTRUCT* missile, HMODEL prepared) {
  if (!missile) return;
  C3Vector target = missile->targetPoint;
  if (missile->target) {
    CGObject_C* object = ClntObjMgrObjectPtr(missile->target, __FILE__, __LINE__);
    // A target that is named but not found cancels the launch, while a missing caster does not.
    if (!object) return;
    target = TargetPoint(object, missile->caster, missile->spell);
  }
  CGObject_C* caster = missile->caster ? ClntObjMgrObjectPtr(missile->caster, __FILE__, __LINE__) : nullptr;
  bool usesPrepared = false;
  HMODEL model = LaunchModel(*missile, prepared, caster, &usesPrepared);
  // The model comes before the node, so a failure here leaves nothing to undo.
  if (!model) return;

  MISSILENODE* node = NewNode();
  s_missiles.LinkNode(node, BTPL_LINK_BEFORE);
  node->start = missile->start;
  node->target = target;
  node->normal = C3Vector(0.0f, 0.0f, 1.0f);
  node->caster = missile->caster;
  node->pathMode = missile->pathMode;
  node->targetGuid = missile->target;
  node->spell = missile->spell;
  node->impactKit = missile->impactKit;
  node->missed = !missile->hit;
  node->missReason = missile->missReason;
  node->launchTime = MovementNow();
  // Hugging the ground needs ground to start on. A start at height 100 is searched from 105 down
  // to 75; with no hit the missile flies straight instead.
  if (node->pathMode == 1) {
    C3Vector hit, normal;
    C3Vector top(node->start.x, node->start.y, node->start.z + kStartAbove);
    C3Vector bottom(node->start.x, node->start.y, node->start.z - kStartBelow);
    if (s_ground(top, bottom, &hit, &normal))
      node->start.z = hit.z;
    else
      node->pathMode = 0;
  }
  // Has to follow the ground snap: the sound's place, the flight time and the first ground search
  // all build on the corrected start.
  node->current = node->start;
  if (missile->sound) node->sound = SoundInterfacePlayLooping3DSound(int32_t(missile->sound), node->current);
  node->flightTime = FlightTime(node->start, node->target, missile->speed);
  if (node->flightTime) node->flags |= MISSILE_TIMED;
  node->model = model;
  StartAnimation(node, usesPrepared);
}

void MissilesRender(const C3Vector& cameraPosition, const C3Vector& cameraForward) {
  MissilesUpdateAndDraw(cameraPosition, cameraForward);
}

void MissilesUpdateAndDraw(const C3Vector& cameraPosition, const C3Vector& cameraForward) {
  uint32_t now = MovementNow();
  for (MISSILENODE* node = s_missiles.Head(); node;) {
    // Taken before the update, which may free the node.
    MISSILENODE* next = s_missiles.Next(node);
    MatchAnimationSpeed(node, now);
    if (MissileUpdate(node, now)) {
      C3Vector relative = node->current - cameraPosition;
      C44Matrix matrix;
      if (node->pathMode == 1) {
        ObjectModelGetGroundMatrixBlended(node->model, relative, node->normal, node->facing, 1.0f, 0, 0.0f, &matrix);
      } else {
        // Both matrices are built relative to the camera. A straight missile is turned by its
        // heading and then tilted by its pitch; a ground-hugging one is laid on the surface
        // normal.
        matrix.Translate(relative);
        matrix.Rotate(node->facing, C3Vector(0.0f, 0.0f, 1.0f), true);
        matrix.Rotate(node->pitch, C3Vector(0.0f, 1.0f, 0.0f), true);
      }
      DrawModel(node, matrix, relative, cameraPosition, cameraForward);
    }
    node = next;
  }
}

void MissilesDestroyAll() {
  // Goes past Arrive, so no unit reacts. Afterwards the count is 0 and the chunks can go.
  while (MISSILENODE* node = s_missiles.Head()) {
    s_missiles.UnlinkNode(node);
    DeleteNode(node);
  }
  FreeChunksWhenIdle();
}

uint32_t MissilesCount() { return s_count; }

void MissilesSetGroundQuery(MISSILEGROUNDQUERY query) { s_ground = query ? query : WorldGround; }
