/*
 * Drops short-lived model shards at random points of a circle, at a steady rate, until told to
 * stop. QuillmarObjectCreate takes an object from the pool and Init gives it a shard model and a
 * world doodad whose render callback draws the shards. QuillmarObjectsUpdate spawns and animates
 * them each frame; after QuillmarObjectStop an object lives on until its last shard has ended,
 * then returns to the pool. Objects and shards are recycled through free lists, and their memory
 * is released only by QuillmarObjectsFreeUnused.
 */
#include "QuillmarObject.h"

#include <cmath>
#include <cstring>
#include <new>

#include "MapDoodadDef.h"
#include "ObjectModel.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CRandom.h"
#include "SMem.h"
#include "UnitEffectsInternal.h"
#include "World.h"
#include "WorldScene.h"

namespace {

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

const char* const kModelNames[QUILLMAR_NUM_MODELS] = {
    "Spells\\Quillmar_Impact_Base.mdx",    "Spells\\RainOfFire_Impact_Base.mdx",
    "Spells\\CallLightning_Impact.mdx",    "Spells\\FlamestrikeSmall_Impact_Base.mdx",
    "Spells\\DeathAndDecay_Area_Base.mdx", "Spells\\ArcaneShot_Area.mdx",
};
const uint32_t kObjectTypeMask = 1;
const uint32_t kShardModelFlags = 0x100800;
// The ground is looked for this far above and below the circle's centre.
const float kGroundSpan = 50.0f;
const uint32_t kGroundQuery = 0x111;  // terrain, map objects, doodads
const float kTwoPi = 6.28318530717959f;

// An object is in one of these two lists at a time. The code moves it by linking it into the other
// without unlinking first, so it relies on LinkNode taking a node out of its old list.
TSList<QuillmarObject> s_active;
TSList<QuillmarObject> s_free;
uint32_t s_activeCount;
TSList<QuillmarObject::Shard> s_freeShards;
NQuorrel::CRandom s_random;
// Shared by the shards of all objects and advanced on every model event, not only on sounds.
uint32_t s_eventCounter;

float Uniform() {
  float v;
  NQuorrel::CRandom::FillUniform(&v, 1, s_random);
  return v;
}

void Release(HMODEL model) {
  if (model) ObjectModelRelease(model);
}

int KeepSequenceEnded(HMODEL, void*) { return 0; }

QuillmarObject::Shard* TakeShard() {
  QuillmarObject::Shard* shard = s_freeShards.Head();
  if (shard) {
    s_freeShards.UnlinkNode(shard);
    return shard;
  }
  return new (SMemAlloc(sizeof(QuillmarObject::Shard), __FILE__, __LINE__, 0)) QuillmarObject::Shard;
}

// Drops the model at once and keeps only the bare shard for reuse, so shards in the free list hold
// no reference.
void FreeShard(QuillmarObject::Shard* shard) {
  Release(shard->model);
  shard->model = nullptr;
  s_freeShards.LinkNode(shard, BTPL_LINK_BEFORE);
}

// The signed difference holds across a wrap of the clock: at 0xFFFFFFF0 a start time of 0x10 gives
// -32, so the shard still waits.
bool Started(const QuillmarObject::Shard& shard) { return int32_t(CWorld::s_curTimeMs - shard.startTime) >= 0; }

void SpawnShard(QuillmarObject& object) {
  float angle = Uniform() * kTwoPi, u = Uniform();
  // The distance is u times the radius, so shards gather towards the centre: about half of them
  // land within half the radius, a quarter of the area.
  C3Vector point(object.m_centre.x + u * std::cos(angle) * object.m_radius,
                 object.m_centre.y + u * std::sin(angle) * object.m_radius, object.m_centre.z);
  C3Vector top(point.x, point.y, point.z + kGroundSpan), bottom(point.x, point.y, point.z - kGroundSpan);
  C3Vector hit;
  float t = 1.0f;
  // Over a cliff edge with no ground within reach the shard falls at the centre.
  if (!CWorld::IntersectSegment(&top, &bottom, &hit, &t, kGroundQuery)) hit = object.m_centre;
  HMODEL model = ObjectModelCopy(object.m_shardModel);
  // Checked before a shard is taken, so a failed copy leaves nothing to hand back.
  if (!model) return;
  ObjectModelSetAnimation(model, 0, 0);
  ObjectModelSetEventCallback(model, QuillmarShardOnModelEvent, nullptr, false);
  ObjectModelSetSequenceDoneCallback(model, KeepSequenceEnded, nullptr);
  QuillmarObject::Shard* shard = TakeShard();
  shard->point = hit;
  shard->model = model;
  // Spreads out shards spawned in the same frame by an even delay of at most 510 ms; a draw of 0.5
  // gives 254.
  shard->startTime = CWorld::s_curTimeMs + 2 * uint32_t(255.0f * Uniform());
  object.m_shards.LinkNode(shard, BTPL_LINK_BEFORE);
}

}  // namespace

// Expects a valid modelIndex, which QuillmarObjectCreate checks, and an empty shard list, which
// both ways back into the pool ensure.
void QuillmarObject::Init(const C3Vector& centre, float radius, uint32_t modelIndex, float rate) {
  m_stopping = 0;
  m_accumulator = 0.0f;
  m_centre = centre;
  m_radius = radius;
  m_rate = rate;
  m_shardModel = ObjectModelCreateForType(kModelNames[modelIndex], kObjectTypeMask, kShardModelFlags);
  C44Matrix matrix;
  matrix.Translate(centre);
  m_doodad = CWorld::AddDoodad(0, nullptr, &matrix, 0);
  // The doodad keeps a bare pointer to this object, so it must be removed before the object is
  // pooled or freed.
  CWorld::SetDoodadCallback(m_doodad, QuillmarObjectRenderCallback, this);
  float half = radius;
  C3Vector boundsCentre;
  float boundsRadius;
  // The box must also cover a shard standing on the rim: radius 8 with model bounds of 3 gives 11
  // each way. Without bounds the radius alone is used.
  if (m_shardModel && ObjectModelGetCurrentBounds(m_shardModel, &boundsCentre, &boundsRadius)) half += boundsRadius;
  NQuorrel::CAaBox box(C3Vector(-half, -half, -half), C3Vector(half, half, half));
  CWorld::SetObjectTransform(m_doodad, &matrix, &box);
}

// False means the object has just gone back to the pool and must not be used by the caller any
// more.
bool QuillmarObject::Update() {
  if (m_stopping && m_shards.IsEmpty()) {
    if (m_doodad) CWorld::RemoveObject(m_doodad);
    m_doodad = nullptr;
    Release(m_shardModel);
    m_shardModel = nullptr;
    --s_activeCount;
    s_free.LinkNode(this, BTPL_LINK_BEFORE);
    return false;
  }
  if (!m_stopping) {
    // The fraction carries over between frames: a rate of 10 over a 0.25 s frame owes 2.5 shards,
    // so two are spent and 0.5 stays.
    m_accumulator += m_rate * CWorld::s_tickTimeSec;
    bool loaded = m_shardModel && ObjectModelIsLoaded(m_shardModel, 0);
    // Owed shards are spent whether or not the model can show them: a model still
    // loading loses them.
    for (; m_accumulator >= 1.0f; m_accumulator -= 1.0f)
      if (loaded) SpawnShard(*this);
  }
  Shard* next;
  for (Shard* shard = m_shards.Head(); shard; shard = next) {
    // FreeShard moves the shard to another list, so its successor is read first. Waiting shards
    // are not animated, which keeps their sequence from running before they are shown.
    next = m_shards.Next(shard);
    if (!Started(*shard)) continue;
    if (!ObjectModelAnimate(shard->model)) FreeShard(shard);
  }
  return true;
}

void QuillmarObject::ReleaseShards() {
  while (Shard* shard = m_shards.Head()) FreeShard(shard);
}

QuillmarObject* QuillmarObjectCreate(const C3Vector& point, float radius, uint32_t modelIndex, float rate) {
  // The index is a kit table's value: none of the six makes no shards.
  if (modelIndex >= QUILLMAR_NUM_MODELS) return nullptr;
  QuillmarObject* object = s_free.Head();
  if (!object) object = new (SMemAlloc(sizeof(QuillmarObject), __FILE__, __LINE__, 0)) QuillmarObject;
  s_active.LinkNode(object, BTPL_LINK_BEFORE);
  ++s_activeCount;
  object->Init(point, radius, modelIndex, rate);
  return object;
}

// Only marks the object; Update retires it later. The caller's pointer is cleared because the
// object may then be reused for another circle.
void QuillmarObjectStop(QuillmarObject** object) {
  if (!object) return;
  if (*object) (*object)->m_stopping = 1;
  *object = nullptr;
}

void QuillmarObjectsUpdate() {
  QuillmarObject* next;
  for (QuillmarObject* object = s_active.Head(); object; object = next) {
    // Update may move the object to the free list, so the next one is read beforehand.
    next = s_active.Next(object);
    object->Update();
  }
}

// Ends everything at once, without waiting for shards to finish, but keeps the memory pooled.
void QuillmarObjectsDestroyAll() {
  while (QuillmarObject* object = s_active.Head()) {
    object->ReleaseShards();
    Release(object->m_shardModel);
    object->m_shardModel = nullptr;
    if (object->m_doodad) CWorld::RemoveObject(object->m_doodad);
    object->m_doodad = nullptr;
    s_free.LinkNode(object, BTPL_LINK_BEFORE);
  }
  s_activeCount = 0;
}

void QuillmarObjectsFreeUnused() {
  // Touches pooled entries only. Both loops rely on the destructor taking the node off its list,
  // as nothing else here does.
  while (QuillmarObject* object = s_free.Head()) {
    object->~QuillmarObject();
    SMemFree(object, __FILE__, __LINE__, 0);
  }
  while (QuillmarObject::Shard* shard = s_freeShards.Head()) {
    shard->~Shard();
    SMemFree(shard, __FILE__, __LINE__, 0);
  }
}

uint32_t QuillmarObjectActiveCount() { return s_activeCount; }

// Only places and draws; the animation is advanced in Update. Shards are moved relative to the
// camera and not rotated.
void QuillmarObjectRenderCallback(void* user, const C44Matrix&) {
  const QuillmarObject* object = static_cast<const QuillmarObject*>(user);
  if (!object) return;
  const WORLDSCENECAMERA& camera = WorldSceneGetCamera();
  for (QuillmarObject::Shard* shard = object->m_shards.Head(); shard; shard = object->m_shards.Next(shard)) {
    if (!Started(*shard)) continue;
    C44Matrix matrix;
    matrix.Translate(shard->point - camera.position);
    ObjectModelSetWorldTransform(shard->model, matrix, 1.0f, camera.position, camera.target - camera.position, -1);
    ObjectModelAddToScene(shard->model, 0);
  }
}

void QuillmarShardOnModelEvent(const char* event, const C3Vector& position, void*, int32_t) {
  // At most every second shard's sound plays.
  bool even = (s_eventCounter++ & 1) == 0;
  // The text after the four-character prefix names the sound to play.
  if (even && event && !strncmp(event, "$SND", 4)) UnitEffectPlayEventSound(event + 4, position);
}
