// The default light manager: scene lights filed into square cells of the x-y plane
// (each cell ordered by how strongly its lights reach its centre), and the choice of
// the four device lights for an object's position. Every operation, the defaults'
// calls among themselves included, goes through the hook table GxuLightHooks, whose
// slots another module (the world) may replace with its own light management; a
// light is then whatever object that module uses, so slots take an opaque HGXULIGHT.
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Gx/CGxDevice/CGxTypes.h"

class CLightList;
class CGxuLight;

class CGxuLightLink {
public:
  CGxuLight* m_light = nullptr;
  CLightList* m_list = nullptr;
  float m_weight = 0.0f;
  TSLink<CGxuLightLink> m_lightLink;  // in the light's links
  TSLink<CGxuLightLink> m_listLink;   // in the list's chain, by decreasing weight
};

class CGxuLight {
public:
  TSLink<CGxuLight> m_link;  // in s_lights, or in the free list
  CGxLight m_light;
  uint32_t m_slot = 0;       // device slot of the last selection
  uint32_t m_selection = 0;  // selection number of that selection
  uint32_t m_lockCount = 0;
  TSExplicitList<CGxuLightLink, offsetof(CGxuLightLink, m_lightLink)> m_links;

  // Every light alive; the link lies first in the record (checked below).
  static TSExplicitList<CGxuLight, 0> s_lights;
};
static_assert(offsetof(CGxuLight, m_link) == 0);

class CLightList : public TSHashObject<CLightList, HASHKEY_DWORD> {
public:
  TSExplicitList<CGxuLightLink, offsetof(CGxuLightLink, m_listLink)> m_links;
};

// A light of the installed light management (a CGxuLight for the defaults).
typedef struct HGXULIGHT__* HGXULIGHT;

struct GxuLightProcs {
  void (*initialize)();
  void (*shutdown)();
  HGXULIGHT (*create)();
  void (*destroy)(HGXULIGHT light);
  CGxLight* (*lock)(HGXULIGHT light);
  void (*unlock)(HGXULIGHT light);
  void (*select)(const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& offset, uint32_t maximum);
  uint32_t (*getEnabled)(HGXULIGHT light);
  void (*setEnabled)(HGXULIGHT light, uint32_t on);
  uint32_t (*setMaxLights)(uint32_t count);
  float (*getBucketSize)();
  void (*setBucketSize)(float size);
  void (*bucketSizeChanged)();
};
static_assert(sizeof(GxuLightProcs) == 13 * sizeof(void*));

// The hook table; the defaults below until a caller replaces an entry.
extern GxuLightProcs GxuLightHooks;
// The default entries, for restoring them.
extern const GxuLightProcs g_gxuLightDefaultProcs;

// Each non-null entry replaces its slot; null entries leave theirs as they are
// (a default or an earlier registration). Cannot fail.
void GxuLightSetHooks(const GxuLightProcs& hooks);

void GxuLightInitialize();
// Fatal while a light exists; frees the free lists and every cell list.
void GxuLightShutdown();
// A light with GxLightInit's description, lock count 0, unfiled.
HGXULIGHT GxuLightCreate();
void GxuLightDestroy(HGXULIGHT light);
// The description for editing.
CGxLight* GxuLightLock(HGXULIGHT light);
// Re-files the light by its description (at every unlock).
void GxuLightUnlock(HGXULIGHT light);
// Loads the device lights for position: every non-positional light (at most four),
// then the cell's strongest while fewer than min(maximum, the stored maximum) are
// loaded; the remaining slots are switched off.
void GxuLightSelect(const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& offset, uint32_t maximum);
uint32_t GxuLightGetEnabled(HGXULIGHT light);
void GxuLightSetEnabled(HGXULIGHT light, uint32_t on);
// Stores and returns min(count, 4).
uint32_t GxuLightSetMaxLights(uint32_t count);
float GxuLightGetBucketSize();
void GxuLightSetBucketSize(float bucketSize);

// The cell of a coordinate and the key of a cell.
int32_t GxuLightCell(float v, float bucketSize);
uint32_t GxuLightCellKey(int32_t column, int32_t row);
// The list of a cell, or null.
CLightList* GxuLightCellList(uint32_t key);
