// The minimap's points of interest, blips and the names under the mouse.
#include "MinimapFrameBlips.h"

#include <cmath>

#include "CGGameObject_C.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameUIParty.h"
#include "Gx/GxApi/GxApi.h"
#include "MinimapFrame.h"
#include "MinimapFrameInternal.h"
#include "MinimapPOI.h"
#include "MinimapParty.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "Services/Texture/Texture.h"
#include "World.h"

namespace {

// Half the side of an icon in frame units. MinimapFrameRenderPOIs draws with it and
// MinimapFrameHover tests against it, so a change moves the picture and its mouse box together.
constexpr float kPOIHalf = 0.00625f;
constexpr float kBlipHalf = 0.003125f;
// Indexed by blip kind, for drawing and hover alike: the last kind has a half size of 0.003125 *
// 1.3 = 0.0040625.
constexpr float kBlipScale[NUM_MINIMAPBLIP_KINDS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.3f};
constexpr uint32_t kRefreshMs = 1000;
constexpr uint32_t kQuestGiverBlipStatus = 5;
const NQuorrel::CImVector kGrey(176, 176, 176, 255);

// One shown point of interest. centre is rewritten by each paint that has a player and read later
// by the hover test; name is never null, since a missing one is stored as an empty string.
struct POIINFO {
  const AreaPOIRec* rec;
  uint32_t icon;
  NQuorrel::C2Vector centre;
  const char* name;
};

// One list per kind, filled by a refresh and then drawn and hovered unchanged until the next one,
// so blips keep their places between refreshes.
TSGrowableArray<OBJINFO> s_blips[NUM_MINIMAPBLIP_KINDS];
TSGrowableArray<POIINFO> s_pois;

// Reads as 0 when the object has no field block or its block ends before this field, so callers
// need no check of their own.
uint32_t Field(const CGObject_C* o, uint32_t field) {
  return o->m_obj && o->GetFieldWords() > field ? o->m_obj[field] : 0u;
}

// Low word first: words 5 and 1 give 0x0000000100000005.
uint64_t Field64(const CGObject_C* o, uint32_t field) {
  return uint64_t(Field(o, field)) | uint64_t(Field(o, field + 1)) << 32;
}

// The building (map object and group) an entity stands in; 0 outside.
void Building(void* entity, int32_t* mapObjId, int32_t* groupId) {
  *mapObjId = 0;
  *groupId = 0;
  CMapEntity* e = static_cast<CMapEntity*>(entity);
  if (!e || !CWorld::IsEntityInMapObject(e)) return;
  int32_t id = 0;
  uint32_t hash = 0;
  int32_t group = 0;
  // The outputs are written only after this succeeds, so a failed lookup reads the same as
  // standing outside.
  if (!CWorld::GetEntityMapObjIds(e, &id, &hash, &group)) return;
  *mapObjId = id;
  *groupId = group;
}

// Copies what the sorting needs into a plain record, so MinimapFrameCollectBlip never touches the
// live object. Unit fields keep their defaults for anything that isn't a unit, and a null tracker
// means nothing counts as tracked.
void Describe(const CGObject_C* o, uint64_t guid, const CGPlayer_C* tracker, MINIMAPBLIPOBJECT* out) {
  *out = MINIMAPBLIPOBJECT();
  out->guid = guid;
  out->typeMask = o->GetTypeMask();
  out->position = o->GetPosition();
  if (o->IsA(TYPEMASK_UNIT)) {
    out->charmedBy = Field64(o, UNIT_FIELD_CHARMEDBY);
    out->summonedBy = Field64(o, UNIT_FIELD_SUMMONEDBY);
    out->health = Field(o, UNIT_FIELD_HEALTH);
    out->bytes1 = Field(o, UNIT_FIELD_BYTES_1);
    out->questGiverStatus = static_cast<const CGUnit_C*>(o)->m_questGiverStatus;
    // A unit a spell marks, or one of a creature type the player tracks.
    out->trackedUnit = tracker && PlayerIsCreatureTracked(tracker, static_cast<const CGUnit_C*>(o));
    out->partyOrSelf = o->IsA(TYPEMASK_PLAYER) && GameUIIsPartyMemberOrSelf(guid);
  }
  // A game object whose lock needs a skill the player tracks as a resource.
  out->trackedGameObject =
      tracker && o->IsA(TYPEMASK_GAMEOBJECT) && PlayerIsResourceTracked(tracker, static_cast<const CGGameObject_C*>(o));
  Building(o->m_worldEntity, &out->mapObjId, &out->groupId);
}

int32_t EnumBlip(CGObject_C* o, void* param) {
  const MINIMAPBLIPCONTEXT& context = *static_cast<const MINIMAPBLIPCONTEXT*>(param);
  const uint64_t guid = o->GetGUID();
  // Skipped before Describe to spare the field and building lookups; the collector repeats the
  // test for its other callers.
  if (guid == context.player) return 1;
  MINIMAPBLIPOBJECT object;
  Describe(o, guid, context.tracker, &object);
  MinimapFrameCollectBlip(object, context);
  return 1;
}

// Asks the live object first and falls back to the name cache. Null when neither has a non-empty
// name, which makes the hover test pass over the blip.
const char* BlipName(uint64_t guid) {
  if (const CGObject_C* o = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__)) {
    const char* name = o->GetName();
    if (name && *name) return name;
  }
  const NameCache* rec = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return rec && rec->m_name[0] ? rec->m_name : nullptr;
}

// An index outside 0..7 falls back to 0, keeping the lookup in a record's name array within
// bounds.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0; }

}  // namespace

// Sorts one object into at most one list: distance first, then type, then kind, then building. An
// object failing a step is dropped.
void MinimapFrameCollectBlip(const MINIMAPBLIPOBJECT& object, const MINIMAPBLIPCONTEXT& context) {
  if (object.guid == context.player) return;
  const NQuorrel::C3Vector d = object.position - context.position;
  // Squares compared: exactly the radius away still passes.
  if (!(d.x * d.x + d.y * d.y + d.z * d.z <= context.radius * context.radius)) return;
  uint32_t kind = 0;
  bool unit = false;
  // The whole mask is compared, not single bits, so a value equal to none of the three cases is
  // dropped.
  switch (object.typeMask) {
    case TYPEMASK_PLAYER:
      // Party members get their dots from the party records in MinimapFrameRefreshBlips; letting
      // them through here could show them twice.
      if (object.partyOrSelf) return;
      unit = true;
      break;
    case TYPEMASK_UNIT: unit = true; break;
    case TYPEMASK_GAMEOBJECT:
      if (!object.trackedGameObject) return;
      kind = MINIMAPBLIP_RESOURCE;
      break;
    default: return;
  }
  if (unit) {
    // A charmer takes precedence over a summoner: a unit the player summoned but someone else
    // charmed is not the player's pet here.
    const uint64_t controller = object.charmedBy ? object.charmedBy : object.summonedBy;
    if (controller && controller == context.player) {
      kind = MINIMAPBLIP_PET;
    } else {
      // Tested only after the pet case, so the player's pet keeps its blip at zero health. The bit
      // sits in the top byte: 0x04000000 >> 24 is 0x04 and drops the unit.
      if (object.health < 1 || ((object.bytes1 >> 24) & 0x04)) return;
      if (object.questGiverStatus == kQuestGiverBlipStatus)
        kind = MINIMAPBLIP_QUEST;
      else if (object.trackedUnit)
        kind = MINIMAPBLIP_TRACKED;
      else
        return;
    }
  }
  // Inside a building only objects of the same building and group remain; outside, the id is 0 and
  // all pass. The grey "elsewhere" mark is therefore set only when the player is outside and the
  // object is in a building.
  if (context.mapObjId != 0 && (object.mapObjId != context.mapObjId || object.groupId != context.groupId)) return;
  const NQuorrel::C2Vector at = MinimapWorldToFrame(object.position.x, object.position.y, context.position.x,
                                                    context.position.y, context.radius, context.scale);
  *s_blips[kind].New() = {object.guid, at.x, at.y, uint8_t(context.mapObjId != object.mapObjId ? 1 : 0)};
}

void MinimapFrameRefreshBlips(CGMinimapFrame* frame, bool changed, uint32_t now) {
  // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (!changed && frame->m_lastBlipRefresh && now - frame->m_lastBlipRefresh < kRefreshMs) return;
  // A tick of 0 is stored as 1, because 0 means never refreshed.
  frame->m_lastBlipRefresh = now ? now : 1;
  // Cleared before the player check, so without a player the old blips vanish instead of
  // lingering.
  MinimapFrameClearBlips();
  const CGObject_C* player = MinimapFrameActivePlayer();
  if (!player) return;
  MINIMAPBLIPCONTEXT context = {};
  context.player = ClntObjMgrGetActivePlayer();
  context.tracker = ClntObjMgrGetActivePlayerObject();
  Building(player->m_worldEntity, &context.mapObjId, &context.groupId);
  context.position = player->GetPosition();
  context.radius = MinimapFrameRadius();
  context.scale = MinimapFrameScale(frame);
  // EnumBlip reads the context for each object, so it must be complete by now.
  ClntObjMgrEnumObjectPtrs(EnumBlip, &context);
  // The paint refreshed the records already; a refresh of its own keeps the dots
  // right when it runs alone.
  MinimapUpdatePartyMembers(g_minimapFrame.party);
  // These skip the collector's distance and building tests: onMap alone decides, and the dots are
  // never grey.
  for (const MINIMAPPARTYBLIP& member : g_minimapFrame.party) {
    if (!member.onMap) continue;
    const NQuorrel::C2Vector at =
        MinimapWorldToFrame(member.x, member.y, context.position.x, context.position.y, context.radius, context.scale);
    *s_blips[MINIMAPBLIP_PARTY].New() = {member.guid, at.x, at.y, 0};
  }
}

const TSGrowableArray<OBJINFO>& MinimapFrameBlipList(uint32_t kind) {
  return s_blips[kind < NUM_MINIMAPBLIP_KINDS ? kind : 0];
}

// Also empties the points and party records. The next MinimapFrameRenderPOIs rebuilds the points
// from the count mismatch, even if the core reports no change.
void MinimapFrameClearBlips() {
  for (TSGrowableArray<OBJINFO>& list : s_blips) list.SetCount(0);
  s_pois.SetCount(0);
  for (MINIMAPPARTYBLIP& member : g_minimapFrame.party) member = MINIMAPPARTYBLIP();
}

void MinimapFrameRenderPOIs(CGMinimapFrame* frame) {
  bool changed = false;
  const TSGrowableArray<const AreaPOIRec*>& list = MinimapGetShownPOIs(&changed);
  if (changed || list.Count() != s_pois.Count()) {
    s_pois.SetCount(list.Count());
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const AreaPOIRec* rec = list[i];
      const char* name = rec->m_name[Locale()];
      // A negative icon becomes a huge unsigned value, which the cell check in drawing and hover
      // then skips.
      s_pois[i] = {rec, uint32_t(rec->m_icon), NQuorrel::C2Vector(0.0f, 0.0f), name ? name : ""};
    }
  }
  const CGObject_C* player = MinimapFrameActivePlayer();
  if (!player) return;
  const NQuorrel::C3Vector at = player->GetPosition();
  const float radius = MinimapFrameRadius();
  const float scale = MinimapFrameScale(frame);
  CGxTex* texture = g_minimapFrame.iconTexture ? TextureGetGxTex(g_minimapFrame.iconTexture, 0, nullptr) : nullptr;
  for (uint32_t i = 0; i < s_pois.Count(); ++i) {
    POIINFO& poi = s_pois[i];
    if (poi.icon >= MINIMAP_ICON_CELLS) continue;
    // Computed even without a texture, since the hover test needs it.
    poi.centre = MinimapWorldToFrame(poi.rec->m_x, poi.rec->m_y, at.x, at.y, radius, scale);
    if (texture) MinimapDrawIcon(texture, poi.centre, kPOIHalf, poi.icon, NQuorrel::CImVector(255, 255, 255, 255));
  }
}

void MinimapFrameRenderBlips() {
  CGxTex* texture = g_minimapFrame.blipTexture ? TextureGetGxTex(g_minimapFrame.blipTexture, 0, nullptr) : nullptr;
  if (!texture) return;
  // Ascending order puts higher kinds over lower ones; the kind is also the icon's cell.
  for (uint32_t kind = 0; kind < NUM_MINIMAPBLIP_KINDS; ++kind) {
    const TSGrowableArray<OBJINFO>& list = s_blips[kind];
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const OBJINFO& blip = list[i];
      MinimapDrawIcon(texture, NQuorrel::C2Vector(blip.x, blip.y), kBlipHalf * kBlipScale[kind], kind,
                      blip.elsewhere ? kGrey : NQuorrel::CImVector(255, 255, 255, 255));
    }
  }
}

// The first hit wins: points, then blips from kind 0 up, then arrows. tooltipHeld is set for
// points and blips only, which stops a vanishing arrow from hiding their tooltip.
bool MinimapFrameHover(CGMinimapFrame* frame, float mx, float my) {
  NQuorrel::CRect rect;
  if (!frame->GetRect(&rect)) return false;
  // Centres are stored relative to the frame's lower-left corner, so the mouse is moved there
  // first.
  const float x = mx - rect.minx;
  const float y = my - rect.miny;
  for (uint32_t i = 0; i < s_pois.Count(); ++i) {
    const POIINFO& poi = s_pois[i];
    if (poi.icon >= MINIMAP_ICON_CELLS || !poi.name[0]) continue;
    if (std::fabs(x - poi.centre.x) <= kPOIHalf && std::fabs(y - poi.centre.y) <= kPOIHalf) {
      g_minimapFrame.tooltipHeld = true;
      return frame->ShowTooltip(poi.name, frame->m_tooltipColor, mx, my);
    }
  }
  for (uint32_t kind = 0; kind < NUM_MINIMAPBLIP_KINDS; ++kind) {
    const float half = kBlipHalf * kBlipScale[kind];
    const TSGrowableArray<OBJINFO>& list = s_blips[kind];
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const OBJINFO& blip = list[i];
      if (std::fabs(x - blip.x) > half || std::fabs(y - blip.y) > half) continue;
      const char* name = BlipName(blip.guid);
      // A nameless blip doesn't end the search; another one under the mouse may still answer.
      if (!name) continue;
      g_minimapFrame.tooltipHeld = true;
      return frame->ShowTooltip(name, blip.elsewhere ? kGrey : frame->m_tooltipColor, mx, my);
    }
  }
  return frame->HoverArrows(mx, my);
}
