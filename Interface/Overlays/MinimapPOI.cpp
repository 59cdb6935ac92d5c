// The minimap's points of interest and the rim arrows towards distant ones.
#include "MinimapPOI.h"

#include <cmath>
#include <cstring>

#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "MinimapInternal.h"
#include "MoveInfo.h"
#include "Os/OsTime.h"
#include "SStr.h"

namespace {

// Sorts a continent's points of interest, plus three run-time ones, into icons inside the view and
// at most three rim arrows. MinimapBuildPOIs fills s_pois, and the other lists point or index into
// it or its records, so a rebuild resets them. MinimapUpdatePOIs marks the entries within view,
// after which UpdateDistant picks arrows from the unmarked ones. The setters change the run-time
// records in place. Two change flags stay raised until their getter has reported them.
constexpr float kViewFraction = 0.8f;
constexpr float kDistantLimit = 694.44446f;
constexpr int64_t kGossipSeconds = 480;

// At most one of the marks is set. Both zero means the point is out of view or hidden, and
// UpdateDistant considers just these entries.
struct POIENTRY {
  const AreaPOIRec* rec;
  uint8_t drawn;
  uint8_t nearby;
};

// s_pois holds pointers to these records and CustomIndex recognises them by address, so they are
// edited in place. A position of (0, 0) means hidden.
AreaPOIRec s_customPOI[NUM_CUSTOMPOI];
char s_customNames[NUM_CUSTOMPOI][64];
// Zero means that no expiry is running.
int64_t s_gossipPOIExpiry = 0;

TSGrowableArray<POIENTRY> s_pois;
TSGrowableArray<const AreaPOIRec*> s_shown;
bool s_shownChanged = false;

int32_t s_distant[NUM_DISTANTPOI];
float s_distantDirection[NUM_DISTANTPOI];
uint32_t s_numDistantPOI = 0;
bool s_distantChanged = false;

// An unexpected locale falls back to 0, which keeps the index into m_name between 0 and 7.
int32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0; }

const char* POIName(const AreaPOIRec* rec) {
  const char* name = rec->m_name[Locale()];
  return name ? name : "";
}

float Distance2D(const AreaPOIRec* rec) {
  const float dx = rec->m_x - g_minimap.lastPosition.x;
  const float dy = rec->m_y - g_minimap.lastPosition.y;
  return std::sqrt(dx * dx + dy * dy);
}

int32_t CustomIndex(const AreaPOIRec* rec) {
  for (uint32_t i = 0; i < NUM_CUSTOMPOI; ++i)
    if (rec == &s_customPOI[i]) return int32_t(i);
  return -2;
}

void ResetDistant() {
  for (uint32_t i = 0; i < NUM_DISTANTPOI; ++i) {
    s_distant[i] = -1;
    s_distantDirection[i] = -1.0f;
  }
  s_numDistantPOI = 0;
}

struct CANDIDATE {
  float distance;
  int32_t index;
  int32_t importance;
};

// The held slot to give up first: the least important, then the farthest.
uint32_t WorstCandidate(const CANDIDATE* c) {
  uint32_t worst = 0;
  for (uint32_t i = 1; i < NUM_DISTANTPOI; ++i) {
    if (c[i].importance > c[worst].importance ||
        (c[i].importance == c[worst].importance && c[i].distance > c[worst].distance))
      worst = i;
  }
  return worst;
}

// Picks the arrows in one pass; a lower importance number wins, then the shorter distance. With
// (1, 300), (2, 100) and (2, 200) held as importance and distance, the third is the worst: a
// candidate (2, 150) replaces it, while (2, 250) is dropped.
void UpdateDistant() {
  CANDIDATE held[NUM_DISTANTPOI];
  for (CANDIDATE& c : held) c = {kDistantLimit, -1, 0};
  uint32_t count = 0;
  uint32_t worst = 0;
  for (uint32_t i = 0; i < s_pois.Count(); ++i) {
    const POIENTRY& e = s_pois[i];
    if (e.drawn || e.nearby) continue;
    // Hidden points sit at the origin and must not get an arrow.
    if (std::fabs(e.rec->m_x) < 1.0f / 4194304.0f && std::fabs(e.rec->m_y) < 1.0f / 4194304.0f) continue;
    const float d = Distance2D(e.rec);
    // The corpse keeps its arrow at any distance; other points lose theirs past the limit.
    if (d > kDistantLimit && e.rec != &s_customPOI[CUSTOMPOI_CORPSE]) continue;
    const CANDIDATE candidate = {d, int32_t(i), e.rec->m_importance};
    if (count < NUM_DISTANTPOI) {
      held[count++] = candidate;
    } else if (candidate.importance < held[worst].importance ||
               (candidate.importance == held[worst].importance && d < held[worst].distance)) {
      held[worst] = candidate;
    } else {
      continue;
    }
    // The worst slot matters once all slots are held, and has to be found again after each
    // replacement.
    if (count == NUM_DISTANTPOI) worst = WorstCandidate(held);
  }
  // The comparison goes slot by slot, so the same points in another order also count as a change.
  // Directions are refreshed either way, because the player moves while the set stays the same.
  bool changed = count != s_numDistantPOI;
  for (uint32_t i = 0; i < count; ++i) {
    if (held[i].index != s_distant[i]) changed = true;
    s_distant[i] = held[i].index;
    const AreaPOIRec* rec = s_pois[uint32_t(held[i].index)].rec;
    s_distantDirection[i] = GetFacingAngle(g_minimap.lastPosition, {rec->m_x, rec->m_y, g_minimap.lastPosition.z});
  }
  for (uint32_t i = count; i < NUM_DISTANTPOI; ++i) s_distant[i] = -1;
  s_numDistantPOI = count;
  if (changed) s_distantChanged = true;
}

}  // namespace

void MinimapBuildPOIs(int32_t continent) {
  s_pois.SetCount(0);
  for (int32_t i = g_areaPOIDB.GetNumRecords() - 1; i >= 0; --i) {
    const AreaPOIRec* rec = g_areaPOIDB.GetRecordByIndex(i);
    if (rec->m_continentID == continent && (rec->m_flags & AREAPOI_LISTED)) *s_pois.New() = {rec, 0, 0};
  }
  for (uint32_t i = 0; i < NUM_CUSTOMPOI; ++i) {
    // Zeroing puts the point at (0, 0), so it starts hidden. It also clears the name pointers,
    // which is why the current locale's name is attached afterwards.
    std::memset(&s_customPOI[i], 0, sizeof(s_customPOI[i]));
    s_customNames[i][0] = '\0';
    s_customPOI[i].m_name[Locale()] = s_customNames[i];
    *s_pois.New() = {&s_customPOI[i], 0, 0};
  }
  s_shown.SetCount(0);
  // The old arrow indices would refer to entries of the previous list.
  ResetDistant();
}

void MinimapUpdatePOIs() {
  if (g_minimap.continent == -1) return;
  const float radius = MinimapGetVisRadius();
  BRASK_ASSERT(radius > 0.0f);
  s_shown.SetCount(0);
  for (uint32_t i = 0; i < s_pois.Count(); ++i) {
    POIENTRY& e = s_pois[i];
    uint8_t drawn = 0;
    uint8_t nearby = 0;
    const bool origin = e.rec->m_x == 0.0f && e.rec->m_y == 0.0f;
    // With a view radius of 150 yards, points up to 120 yards away count as inside, which leaves a
    // margin to the rim.
    if (!origin && Distance2D(e.rec) / radius <= kViewFraction) {
      if (e.rec->m_flags & AREAPOI_DRAWN) {
        *s_shown.New() = e.rec;
        drawn = 1;
      } else {
        // In view but without an icon: the mark keeps the point from getting an arrow while the
        // player is close to it.
        nearby = 1;
      }
    }
    if (drawn != e.drawn || nearby != e.nearby) s_shownChanged = true;
    e.drawn = drawn;
    e.nearby = nearby;
  }
  UpdateDistant();
}

void MinimapSetPOI(uint32_t index, int32_t flags, float x, float y, int32_t icon, int32_t importance,
                   const char* name) {
  if (index >= NUM_CUSTOMPOI) return;
  AreaPOIRec& rec = s_customPOI[index];
  rec.m_flags = flags;
  rec.m_x = x;
  rec.m_y = y;
  rec.m_icon = icon;
  rec.m_importance = importance;
  SStrCopy(s_customNames[index], name ? name : "", sizeof(s_customNames[index]));
  rec.m_name[Locale()] = s_customNames[index];
  // Each call for the gossip point restarts its time.
  if (index == CUSTOMPOI_GOSSIP) s_gossipPOIExpiry = OsGetCachedTime() + kGossipSeconds;
  MinimapUpdatePOIs();
  // UpdateDistant compares indices, so it would miss a new name on a point that already has an
  // arrow. Forcing the flag makes MinimapGetDistantPOIs copy the names again.
  s_distantChanged = true;
}

void MinimapSetQuestPOI(float x, float y, int32_t importance, const char* name) {
  MinimapSetPOI(CUSTOMPOI_QUEST, 0, x, y, 5, importance, name);
}

void MinimapSetCorpsePOI(float x, float y) {
  // Importance -1 ranks the corpse ahead of points with importance 0 or more when the arrows are
  // chosen.
  MinimapSetPOI(CUSTOMPOI_CORPSE, AREAPOI_DRAWN, x, y, 7, -1, FrameScript_GetText("CORPSE", -1, 0));
}

bool MinimapExpireGossipPOI() {
  if (!s_gossipPOIExpiry || OsGetCachedTime() < s_gossipPOIExpiry) return false;
  // Moving the point to the origin hides it, but the marks and arrows follow at the next
  // MinimapUpdatePOIs.
  s_customPOI[CUSTOMPOI_GOSSIP].m_x = 0.0f;
  s_customPOI[CUSTOMPOI_GOSSIP].m_y = 0.0f;
  s_gossipPOIExpiry = 0;
  return true;
}

void MinimapHideNearGossipPOI(const NQuorrel::C3Vector& position) {
  AreaPOIRec& rec = s_customPOI[CUSTOMPOI_GOSSIP];
  if (rec.m_x == 0.0f && rec.m_y == 0.0f) return;
  const float dx = rec.m_x - position.x;
  const float dy = rec.m_y - position.y;
  // Squared distances are compared: offsets of 6 and 7 yards give 85 and hide the point, 8 and 7
  // give 113 and keep it.
  if (dx * dx + dy * dy < 100.0f) {
    rec.m_x = 0.0f;
    rec.m_y = 0.0f;
    s_gossipPOIExpiry = 0;
  }
}

// The reference is to the live list, which the next MinimapUpdatePOIs empties and refills.
const TSGrowableArray<const AreaPOIRec*>& MinimapGetShownPOIs(bool* changed) {
  if (changed) *changed = s_shownChanged;
  s_shownChanged = false;
  return s_shown;
}

int32_t MinimapGetDistantPOIs(TSFixedArray<MINIMAPDIRECTION>* directionData) {
  // With the same set, names and indices in the caller's array still hold, so directions alone are
  // written. The array must therefore be the size of the last full fill.
  if (!s_distantChanged) {
    BRASK_ASSERT(s_numDistantPOI == directionData->Count());
    for (uint32_t i = 0; i < s_numDistantPOI; ++i) (*directionData)[i].direction = s_distantDirection[i];
    return 0;
  }
  directionData->SetCount(s_numDistantPOI);
  for (uint32_t i = 0; i < s_numDistantPOI; ++i) {
    const AreaPOIRec* rec = s_pois[uint32_t(s_distant[i])].rec;
    MINIMAPDIRECTION& d = (*directionData)[i];
    SStrCopy(d.name, POIName(rec), sizeof(d.name));
    d.direction = s_distantDirection[i];
    d.customIndex = CustomIndex(rec);
    d.special = d.customIndex == int32_t(CUSTOMPOI_GOSSIP) || d.customIndex == int32_t(CUSTOMPOI_CORPSE) ? 1 : 0;
  }
  s_distantChanged = false;
  return 1;
}
