/*
 * Ties a game object's words to its model, its cached record and the behaviour picked for its
 * type. The constructor hides the object and picks the behaviour; OnCreated then asks the cache
 * for the record. Whether it is at hand or arrives later, the record goes through SetStats, which
 * shows the object and wires the model's callbacks. CheckModelLoaded reports false until the
 * record is there, so collision and parked animations wait for both record and model. Most later
 * queries are simply passed on to the behaviour.
 */
#include "CGGameObject_C.h"

#include <cstdio>
#include <cstring>

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "MovementTypes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectModel.h"
#include "ObjectWorld.h"
#include "Quorrel/C4Quaternion.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitReaction.h"
#include "UnitTracking.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

// Animation state of each request index: none, spawn, custom 0..3, despawn.
const int32_t s_customAnimState[] = {-1, 0, 8, 8, 8, 8, 12};

void SysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

// The request's user value is the object's GUID, so each object cancels only its own.
int32_t OnStatsCallback(uint32_t key, const uint64_t*, uintptr_t guid, int32_t) {
  GameObjectOnStatsReceived(int32_t(key), uint64_t(guid));
  return 1;
}

// The words are integer storage, so the float goes in bit for bit: 1.5 is stored as 0x3FC00000,
// where a plain assignment would convert it to the integer 1.
void WriteFloat(uint32_t* word, float value) { memcpy(word, &value, sizeof(value)); }

// The box around the eight corners of a local box under a matrix.
CAaBox TransformBox(const C44Matrix& m, const CAaBox& box) {
  // A rotation can make any corner the extreme one, so all eight are transformed. The result is
  // axis-aligned again: a unit square turned by 45 degrees gets a box about 1.41 wide.
  CAaBox out(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  for (uint32_t corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the corner number choose max over min on x, y and z: corner 5 (binary
    // 101) is max x, min y, max z.
    C3Vector p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
               (corner & 4) ? box.max.z : box.min.z);
    C3Vector w = p * m;
    // The first corner seeds both ends; growing from the zero box instead would stretch every
    // result to include the world origin.
    if (!corner) {
      out.min = out.max = w;
      continue;
    }
    out.min = C3Vector(w.x < out.min.x ? w.x : out.min.x, w.y < out.min.y ? w.y : out.min.y,
                       w.z < out.min.z ? w.z : out.min.z);
    out.max = C3Vector(w.x > out.max.x ? w.x : out.max.x, w.y > out.max.y ? w.y : out.max.y,
                       w.z > out.max.z ? w.z : out.max.z);
  }
  return out;
}

}  // namespace

CGGameObject_C::CGGameObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_gameObj(m_obj + OBJECT_FIELD_WORDS),
      m_gameObjSaved(m_objSaved + MirrorWords(ID_OBJECT, false)),
      m_worldBounds(C3Vector(0, 0, 0), C3Vector(0, 0, 0)) {
  // Hidden until SetStats lists it again, which takes both a record and a model.
  ClntObjMgrRemoveFromVisibleList(GetGUID());
  // The position and facing of the create data go into the words before the behaviour is made;
  // AddToWorld later reads the position from there.
  WriteFloat(&m_gameObj[GAMEOBJECT_WORD_POS_X], init.status.position.x);
  WriteFloat(&m_gameObj[GAMEOBJECT_WORD_POS_X + 1], init.status.position.y);
  WriteFloat(&m_gameObj[GAMEOBJECT_WORD_POS_X + 2], init.status.position.z);
  WriteFloat(&m_gameObj[GAMEOBJECT_WORD_FACING], init.status.facing);
  // Unsigned wrap still gives the right time: a value of 100 at message time 300 is kept as 2^32 -
  // 200, and adding it to a tick count of 350 yields 150.
  if (init.createFlags & 0x2) m_timeOffset = init.timeValue - time;
  uint32_t type = GetObjectType();
  m_baseObj = GameObjectCreateBehaviour(this, type);
  // A type without a behaviour is only reported; construction goes on with the null behaviour.
  if (GameObjectIsNullBehaviour(m_baseObj)) {
    char text[48];
    snprintf(text, sizeof(text), "BADBASEGAMEOBJECT|%d", int32_t(type));
    SysMsg(1, 2, text);
    ObjectClientLogProtocol("game object 0x%016llX: type %u has no behaviour",
                            static_cast<unsigned long long>(GetGUID()), type);
  }
}

CGGameObject_C::~CGGameObject_C() {
  // Entry, callback and GUID are the same three given to GetRecord in OnCreated and PostReenable,
  // so that this object's own request is the one cancelled.
  if (!m_stats)
    g_gameObjectCache.CancelCallback(int32_t(m_obj[OBJECT_FIELD_ENTRY]), OnStatsCallback, uintptr_t(GetGUID()));
  GameObjectDeleteBehaviour(m_baseObj);
  m_baseObj = nullptr;
  m_transportLink.Unlink();
}

float CGGameObject_C::WordFloat(uint32_t word) const {
  float f;
  memcpy(&f, &m_gameObj[word], sizeof(f));
  return f;
}

void CGGameObject_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGObject_C::OnCreated(time, init);
  UpdateWorldMatrix();
  uint64_t guid = GetGUID();
  // A record already in the cache comes back at once and is applied here; otherwise the result is
  // null and OnStatsCallback brings the answer later.
  if (GameObjectStats_C* stats =
          g_gameObjectCache.GetRecord(int32_t(m_obj[OBJECT_FIELD_ENTRY]), &guid, OnStatsCallback, uintptr_t(guid)))
    SetStats(stats);
}

void GameObjectOnStatsReceived(int32_t entry, uint64_t guid) {
  // The object may have gone while the answer travelled (its request is then
  // cancelled, but a revived GUID may have another class).
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return;
  auto* gameObj = static_cast<CGGameObject_C*>(object);
  // A record that is already set stays, or the behaviour would hear OnStatsReady a second time.
  if (gameObj->HasStats()) return;
  // If the answer brought no record this lookup gives null, and the object stays without stats and
  // hidden.
  if (GameObjectStats_C* stats = g_gameObjectCache.GetRecord(entry, nullptr, nullptr, 0)) gameObj->SetStats(stats);
}

void CGGameObject_C::SetStats(GameObjectStats_C* stats) {
  BRASK_VALIDATE(stats, "stats");
  m_stats = stats;
  // Without a model the object stays off the visible list and gets no model callbacks, but the
  // behaviour still hears OnStatsReady.
  if (m_model) {
    ClntObjMgrAddToVisibleList(GetGUID());
    Activate();
    // The user value of both callbacks is the object pointer itself, not its GUID, so the model
    // must not fire them once the object is deleted.
    ObjectModelSetEventCallback(
        m_model,
        [](const char* event, const C3Vector& position, void* user, int32_t) {
          static_cast<CGGameObject_C*>(user)->m_baseObj->OnModelEvent(event, position);
        },
        this, false);
    ObjectModelSetSequenceDoneCallback(
        m_model,
        [](HMODEL, void* user) {
          static_cast<CGGameObject_C*>(user)->m_baseObj->OnAnimDone();
          return 1;
        },
        this);
  }
  m_baseObj->OnStatsReady();
}

uint32_t CGGameObject_C::GetStatsData(uint32_t index) const {
  if (!m_stats || index >= GAMEOBJECT_MAX_PROPERTIES) return 0;
  return m_stats->m_data[index];
}

uint32_t CGGameObject_C::GetPropertyValue(uint32_t propId) const {
  // An index of -1 would become 4294967295 through the cast and fail the range test of
  // GetStatsData, giving 0.
  return GetStatsData(uint32_t(GameObjectDefsGetPropertyIndex(GetObjectType(), propId)));
}

uint32_t CGGameObject_C::GetPageLanguage() const { return GetPropertyValue(PROP_LANGUAGE); }
uint32_t CGGameObject_C::GetPageMaterial() const { return GetPropertyValue(PROP_PAGE_MATERIAL); }
uint32_t CGGameObject_C::GetPageTextID() const { return GetPropertyValue(PROP_PAGE_ID); }

const char* CGGameObject_C::GetTypeName() const {
  return m_stats ? GameObjectDefsGetTypeName(m_stats->m_type) : "UNKNOWN";
}

// Without a record or a first name the result is an empty string, not null.
const char* CGGameObject_C::GetName() const { return m_stats && m_stats->m_name[0] ? m_stats->m_name[0] : ""; }

static const char* DisplayModelName(uint32_t displayId, uint32_t entry) {
  if (!displayId) return nullptr;
  // A row whose file name is null counts as missing too and ends in the message below.
  if (const GameObjectDisplayInfoRec* row = g_gameObjectDisplayInfoDB.GetRecord(int32_t(displayId)))
    if (row->m_col1) return row->m_col1;
  char text[64];
  snprintf(text, sizeof(text), "NOOBJECTFILENAME|%d|%d|Game", int32_t(displayId), int32_t(entry));
  SysMsg(3, 2, text);
  return "NoName";
}

const char* CGGameObject_C::GetDisplayModelName() const {
  return DisplayModelName(m_gameObj[GAMEOBJECT_WORD_DISPLAYID], m_obj[OBJECT_FIELD_ENTRY]);
}

// These types get no model file from GetModelFileName; their display name goes to the world
// through AddToWorld instead.
static bool IsMapObjectType(uint32_t type) {
  return type == GAMEOBJECT_TYPE_TRANSPORT || type == GAMEOBJECT_TYPE_MAP_OBJECT ||
         type == GAMEOBJECT_TYPE_MO_TRANSPORT;
}

const char* CGGameObject_C::GetModelFileName() const {
  return IsMapObjectType(GetObjectType()) ? nullptr : GetDisplayModelName();
}

// Needs only the raw block, not an object. Its type test must agree with GetModelFileName, and the
// entry comes from the object words in front of the game-object words.
const char* GameObjectModelFileName(const uint32_t* data) {
  const uint32_t* words = data + OBJECT_FIELD_WORDS;
  if (IsMapObjectType(words[GAMEOBJECT_WORD_TYPE_ID])) return nullptr;
  return DisplayModelName(words[GAMEOBJECT_WORD_DISPLAYID], data[OBJECT_FIELD_ENTRY]);
}

int32_t CGGameObject_C::GetReaction(uint64_t unit) const {
  uint32_t faction = m_gameObj[GAMEOBJECT_WORD_FACTION];
  if (!faction) return 3;
  return FactionTemplateGetReaction(faction, unit);
}

void CGGameObject_C::UpdateWorldMatrix() {
  m_worldMatrix = C44Matrix();
  // The order of these three steps matters, since moving, turning and scaling do not commute: in
  // another order the position itself could be turned or scaled.
  m_worldMatrix.Translate(GetPosition());
  NQuorrel::C4Quaternion rotation(WordFloat(GAMEOBJECT_WORD_ROTATION), WordFloat(GAMEOBJECT_WORD_ROTATION + 1),
                                  WordFloat(GAMEOBJECT_WORD_ROTATION + 2), WordFloat(GAMEOBJECT_WORD_ROTATION + 3));
  m_worldMatrix.Rotate(rotation);
  m_worldMatrix.Scale(GetScale());
  CAaBox local(C3Vector(0, 0, 0), C3Vector(0, 0, 0));
  // Without a loaded model the local box stays a single point, and so do the world bounds.
  if (IsModelLoaded() && m_model) ObjectModelGetCollisionBounds(m_model, &local);
  m_worldBounds = TransformBox(m_worldMatrix, local);
}

bool CGGameObject_C::CheckModelLoaded() {
  // Refusing before the base class is asked holds back OnModelLoaded and the parked animation
  // until the record exists.
  if (!m_stats) return false;
  if (!CGObject_C::CheckModelLoaded()) return false;
  // The bounds worked out in OnCreated may date from before the model was loaded, so they are
  // taken again.
  UpdateWorldMatrix();
  if (m_baseObj->UsesModelBounds()) {
    const CAaBox& b = m_worldBounds;
    // The box must have extent on all three axes: one of 2 by 2 by 0 makes the object not
    // collidable. Behaviours that don't use model bounds leave m_collidable as it was.
    m_collidable = b.min.x < b.max.x && b.min.y < b.max.y && b.min.z < b.max.z;
  }
  m_baseObj->OnModelLoaded();
  // Comes after OnModelLoaded, so the behaviour has heard of its model before it gets the parked
  // request.
  if (m_pendingAnim) PlayCustomAnim(m_pendingAnim);
  return true;
}

void CGGameObject_C::PlayCustomAnim(uint32_t request) {
  if (request >= sizeof(s_customAnimState) / sizeof(s_customAnimState[0])) return;
  if (!IsModelLoaded()) {
    // Only one request is parked: a second one before the model is loaded replaces the first, and
    // request 0 drops it.
    m_pendingAnim = request;
    return;
  }
  // Request 1 reaches the behaviour as state 0, requests 2 to 5 as state 8 and request 6 as state
  // 12.
  m_baseObj->PlayCustomAnim(s_customAnimState[request]);
  m_pendingAnim = 0;
}

void* CGGameObject_C::AddToWorld(uint64_t guid, const char* const* sequenceNames, uint32_t sequenceCount) {
  C3Vector position(WordFloat(GAMEOBJECT_WORD_POS_X), WordFloat(GAMEOBJECT_WORD_POS_X + 1),
                    WordFloat(GAMEOBJECT_WORD_POS_X + 2));
  // GetDisplayModelName is needed here because GetModelFileName gives null for the map-object
  // types.
  return ObjectWorldAddObject(GetDisplayModelName(), position, GetFacing(), sequenceNames, sequenceCount, guid);
}

void CGGameObject_C::UpdateWorldEntity(uint32_t time) {
  m_baseObj->OnFrame(time);
  if (m_worldEntity) ObjectWorldUpdateEntity(m_worldEntity);
}

void CGGameObject_C::Disable() {
  if (m_stats) {
    const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
    // Only an object with both record and model can have been shown by SetStats, so only that one
    // fades out.
    if (m_model && hooks.worldFrameAddFadeOutObject) hooks.worldFrameAddFadeOutObject(GetGUID(), m_alpha);
    m_baseObj->OnDisable();
  } else {
    // No answer should reach a disabled object; PostReenable asks for the record again.
    g_gameObjectCache.CancelCallback(int32_t(m_obj[OBJECT_FIELD_ENTRY]), OnStatsCallback, uintptr_t(GetGUID()));
  }
  CGObject_C::Disable();
}

void CGGameObject_C::Reenable() {
  CGObject_C::Reenable();
  if (m_stats) {
    m_baseObj->OnReenable();
    if (m_model) Activate();
  } else {
    // Without a record the object has to stay hidden, as after construction, until SetStats lists
    // it.
    ClntObjMgrRemoveFromVisibleList(GetGUID());
  }
}

void CGGameObject_C::PostReenable() {
  CGObject_C::PostReenable();
  if (m_stats) {
    m_baseObj->OnPostReenable();
    return;
  }
  uint64_t guid = GetGUID();
  if (GameObjectStats_C* stats =
          g_gameObjectCache.GetRecord(int32_t(m_obj[OBJECT_FIELD_ENTRY]), &guid, OnStatsCallback, uintptr_t(guid)))
    SetStats(stats);
}

C3Vector CGGameObject_C::GetPosition() const { return m_baseObj->GetPosition(); }

bool CGGameObject_C::GetPositionOut(C3Vector* out) const {
  *out = GetPosition();
  return true;
}

float CGGameObject_C::GetFacing() const { return m_baseObj->GetFacing(); }

// This is the matrix of the last UpdateWorldMatrix: a new position from the behaviour shows here
// only after another update.
void CGGameObject_C::GetWorldMatrix(C44Matrix* out) const { *out = GetLocalMatrix(); }

// A selectable object wants a render record even without collision, while picking goes by
// collision alone.
bool CGGameObject_C::WantsRenderRecord() const { return m_collidable || IsSelectable(); }

bool CGGameObject_C::WantsPickRecord(uint32_t queryFlags) const {
  // Query bit 0x8000 leaves doors out, even collidable ones.
  if ((queryFlags & 0x8000) && GetObjectType() == GAMEOBJECT_TYPE_DOOR) return false;
  return m_collidable;
}

bool CGGameObject_C::IsSelectable() const { return m_baseObj->IsSelectable(); }

bool CGGameObject_C::HasTooltipAnchor() const { return GetPropertyValue(PROP_FLOATING_TOOLTIP) != 0; }

void CGGameObject_C::OnRendered() {
  if (m_model) ObjectModelShowCollision(m_model, 0);
}

C3Vector CGGameObject_C::GetVelocity() const { return m_baseObj->GetVelocity(); }

bool CGGameObject_C::IsPointInside(const C3Vector& point) const { return m_baseObj->IsPointInside(point); }

int32_t CGGameObject_C::GetCursor() const { return m_baseObj->GetCursor(); }
bool CGGameObject_C::CanUse() const { return m_baseObj->CanUse(); }
// Only the yes or no matters here, so both outs are null; Use passes real ones to learn the error
// and the range.
bool CGGameObject_C::CanUseNow() const { return m_baseObj->CanUse() && m_baseObj->CanUseNow(nullptr, nullptr); }
const char* CGGameObject_C::GetStatusString() const { return m_baseObj->GetStatusString(); }
void CGGameObject_C::OnInteractionEnd() { m_baseObj->OnInteractionEnd(); }

void CGGameObject_C::Use() {
  if (!m_baseObj->CanUse()) return;
  uint32_t error = 0;
  float range = 0.0f;
  uint64_t player = ClntObjMgrGetActivePlayer();
  if (m_baseObj->CanUseNow(&error, &range)) {
    m_baseObj->Use(player);
    return;
  }
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  // Being too far away is no error as long as the player can start walking towards the object; the
  // message appears only when no walk starts.
  if (error == GAMEERR_USE_TOO_FAR && UnitStartMoveToGameObjectOf(player, GetGUID(), range)) return;
  if (hooks.displayGameError) hooks.displayGameError(error, nullptr, 0);
}
