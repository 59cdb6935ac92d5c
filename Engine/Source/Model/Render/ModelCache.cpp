// The model cache: one entry per model file (the name without its extension, so the
// binary and the text file share one), holding a copy of the file's first model;
// entries nobody else uses are dropped after 30 s, at most four per check.
#include "BTPLHash.h"
#include "Model/Render/ModelInternal.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SStr.h"

namespace {

constexpr uint32_t MODELCACHE_IDLE_MS = 30000;
constexpr uint32_t MODELCACHE_DROPS_PER_CHECK = 4;

// The key: the name without its extension (ModelFileKey), case folded.
class CHashKeyFilePath {
public:
  using Arg = const char*;

  static uint32_t Hash(const char* key) { return SStrHashKey(key); }
  bool Equals(const char* key) const { return SStrCmpI(m_key, key) == 0; }
  void Set(const char* key) { SStrCopy(m_key, key, 260); }

  char m_key[260] = {};
};

struct CModelHash : TSHashObject<CModelHash, CHashKeyFilePath> {
  HMODEL model = nullptr;
  uint32_t lastUse = 0;
  TSLink<CModelHash> idleLink;
};

typedef TSHashTableReuse<CModelHash, CHashKeyFilePath> CModelHashTable;
struct CModelIdleLink {
  static TSLink<CModelHash>* Link(CModelHash* entry, int32_t) { return &entry->idleLink; }
};
typedef TSList<CModelHash, CModelIdleLink> CModelIdleList;

CModelHashTable* s_table = nullptr;
CModelIdleList* s_idle = nullptr;

bool ModelIsInUse(HMODEL model) {
  CModel* m = ModelFromHandle(model);
  return m->m_refcount > 1 || (m->shared && HandleGetObject(m->shared)->m_refcount > 1);
}

void DropEntry(CModelHash* entry) {
  entry->idleLink.Unlink();
  HMODEL model = entry->model;
  entry->model = nullptr;
  s_table->Delete(entry);
  if (model) HandleRelease(model);
}

}  // namespace

HMODEL ModelCacheLookup(const char* fileName, const MODELCREATEOPTIONS* options) {
  BRASK_VALIDATE(fileName, "modelFName");
  if (!s_table) return nullptr;
  char key[260];
  ModelFileKey(fileName, key);
  CModelHash* entry = s_table->Ptr(key);
  if (!entry || !entry->model) return nullptr;
  HMODEL copy = ModelCopy(entry->model, 0);
  CModel* m = ModelFromHandle(copy);
  if (m->state == CMODEL_LOADED) {
    if (m->Unique()->m_anim) ModelApplyCreateOptions(m->Unique(), options);
  } else if (options) {
    m->createNode = ModelCreateNodeNew(*options);
    m->state = CMODEL_COPY_WAIT;
  }
  return copy;
}

void ModelCacheInsert(const char* fileName, HMODEL model, CStatus* status) {
  BRASK_VALIDATE(fileName, "modelFName");
  uint32_t now = OsGetTickCount();
  ModelCacheFlushIdle(now, status);
  if (!s_table) {
    s_table = new CModelHashTable;
    s_idle = new CModelIdleList;
  }
  char key[260];
  ModelFileKey(fileName, key);
  CModelHash* entry = s_table->New(key);
  BRASK_VALIDATE(entry, "modelHash");
  s_idle->LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
  entry->model = ModelCopy(model, 0);
  entry->lastUse = now;
}

void ModelCacheFlushIdle(uint32_t now, CStatus* status) {
  if (!s_idle) return;
  uint32_t dropped = 0;
  // Entries re-armed in this call go to the tail with last use = now, so the walk
  // stops at them at the latest.
  while (dropped < MODELCACHE_DROPS_PER_CHECK) {
    CModelHash* entry = s_idle->Head();
    if (!entry || int32_t(now - entry->lastUse) < int32_t(MODELCACHE_IDLE_MS)) break;
    entry->idleLink.Unlink();
    if (entry->model && ModelIsInUse(entry->model)) {
      entry->lastUse = now;
      s_idle->LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
      continue;
    }
    DropEntry(entry);
    ++dropped;
  }
  if (dropped && status) status->Add(0, "%u model(s) flushed from model cache\n", dropped);
}

void ModelCacheFlush() {
  if (!s_table) return;
  // Take the table away first: releasing a model may reach the cache again.
  CModelHashTable* table = s_table;
  CModelIdleList* idle = s_idle;
  s_table = nullptr;
  s_idle = nullptr;
  TSGrowableArray<HMODEL> models;
  for (CModelHash* entry = table->Head(); entry; entry = table->Next(entry)) {
    if (entry->model) *models.New() = entry->model;
    entry->model = nullptr;
  }
  idle->UnlinkAll();
  delete idle;
  table->Clear();
  delete table;
  for (uint32_t i = 0; i < models.Count(); ++i) HandleRelease(models[i]);
}

void ModelCacheRemove(const char* fileName) {
  BRASK_VALIDATE(fileName, "sourcefile");
  if (!s_table) return;
  char key[260];
  ModelFileKey(fileName, key);
  if (CModelHash* entry = s_table->Ptr(key)) DropEntry(entry);
}
