/*
 * Finds interface objects by name through two levels of hash tables: the context number selects a
 * context, and the kind of object selects one of its three tables. The public functions are typed
 * wrappers that pass their kind to Add, Find and Remove, which share s_contexts. Contexts appear
 * when a first name is added, while searching and removing create nothing.
 */
#include "SimpleFrameRegistry.h"

#include "BTPLHash.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

struct REGENTRY : TSHashObject<REGENTRY, HASHKEY_STR> {
  void* m_object;
};

struct SIMPLECONTEXTHASHOBJ : TSHashObject<SIMPLECONTEXTHASHOBJ, HASHKEY_DWORD> {
  TSHashTable<REGENTRY, HASHKEY_STR> m_tables[3];
  // Empties the three tables before the context goes, which frees the entries but not the objects
  // they point to.
  ~SIMPLECONTEXTHASHOBJ() {
    for (auto& table : m_tables) table.Clear();
  }
};

// The values index both m_tables and kWords, so a new kind needs a place in each, in the same
// order.
enum Kind { KIND_FRAME, KIND_TEXTURE, KIND_FONTSTRING };
const char* const kWords[3] = {"frame", "texture", "string"};

TSHashTable<SIMPLECONTEXTHASHOBJ, HASHKEY_DWORD> s_contexts;

// Sets alreadyExisted to true only when the entry was there before the call. With create false, an
// unknown context or name gives null and changes nothing.
REGENTRY* Lookup(Kind kind, const char* name, uint32_t context, bool create, bool* alreadyExisted) {
  *alreadyExisted = true;
  SIMPLECONTEXTHASHOBJ* ctx = s_contexts.Ptr(context);
  if (!ctx) {
    *alreadyExisted = false;
    if (!create) return nullptr;
    ctx = s_contexts.New(context);
  }
  TSHashTable<REGENTRY, HASHKEY_STR>& table = ctx->m_tables[kind];
  if (REGENTRY* entry = table.Ptr(name)) return entry;
  *alreadyExisted = false;
  if (!create) return nullptr;
  REGENTRY* entry = table.New(name);
  // Add fills this in; until then the entry reads as having no object.
  entry->m_object = nullptr;
  return entry;
}

// With "A" added twice in context 0, the first call returns 1; the second returns 0 and leaves the
// entry pointing to the first object.
int Add(Kind kind, const char* name, void* object, uint32_t context) {
  BRASK_VALIDATE(name, "name");
  BRASK_VALIDATE(*name, "*name");
  BRASK_VALIDATE(object, "object");
  bool existed = false;
  REGENTRY* entry = Lookup(kind, name, context, true, &existed);
  BRASK_VALIDATE(entry, "hash");
  if (existed) {
    SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_UI, "Warning, trying to add duplicate %s \"%s\" in context %d!",
                 kWords[kind], name, int(context));
    return 0;
  }
  entry->m_object = object;
  return 1;
}

void* Find(Kind kind, const char* name, uint32_t context) {
  BRASK_VALIDATE(name, "name");
  BRASK_VALIDATE(*name, "*name");
  bool existed = false;
  REGENTRY* entry = Lookup(kind, name, context, false, &existed);
  return entry ? entry->m_object : nullptr;
}

// Objects without a name may call this freely, whereas Add and Find validate the name. The entry
// goes by name alone, whichever object holds it, so only an object whose Add returned 1 should
// remove it.
void Remove(Kind kind, const char* name, uint32_t context) {
  if (!name || !*name) return;
  SIMPLECONTEXTHASHOBJ* ctx = s_contexts.Ptr(context);
  if (!ctx) return;
  if (REGENTRY* entry = ctx->m_tables[kind].Ptr(name)) ctx->m_tables[kind].Delete(entry);
}

}  // namespace

int SimpleFrameRegistry_AddFrame(const char* name, CSimpleFrame* frame, uint32_t context) {
  return Add(KIND_FRAME, name, frame, context);
}
CSimpleFrame* SimpleFrameRegistry_FindFrame(const char* name, uint32_t context) {
  // The cast from void* is valid because only SimpleFrameRegistry_AddFrame fills the frame table,
  // with this same pointer type. The texture and font string pairs rely on the same rule.
  return static_cast<CSimpleFrame*>(Find(KIND_FRAME, name, context));
}
void SimpleFrameRegistry_RemoveFrame(const char* name, uint32_t context) { Remove(KIND_FRAME, name, context); }

int SimpleFrameRegistry_AddTexture(const char* name, CSimpleTexture* texture, uint32_t context) {
  return Add(KIND_TEXTURE, name, texture, context);
}
CSimpleTexture* SimpleFrameRegistry_FindTexture(const char* name, uint32_t context) {
  return static_cast<CSimpleTexture*>(Find(KIND_TEXTURE, name, context));
}
void SimpleFrameRegistry_RemoveTexture(const char* name, uint32_t context) { Remove(KIND_TEXTURE, name, context); }

int SimpleFrameRegistry_AddFontString(const char* name, CSimpleFontString* fontString, uint32_t context) {
  return Add(KIND_FONTSTRING, name, fontString, context);
}
CSimpleFontString* SimpleFrameRegistry_FindFontString(const char* name, uint32_t context) {
  return static_cast<CSimpleFontString*>(Find(KIND_FONTSTRING, name, context));
}
void SimpleFrameRegistry_RemoveFontString(const char* name, uint32_t context) {
  Remove(KIND_FONTSTRING, name, context);
}

// The table stays usable: a later Add makes its context anew.
void SimpleFrameRegistry_Destroy() { s_contexts.Clear(); }
