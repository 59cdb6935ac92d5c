// The generic object record that heads every node, the object table and its fix-up.
#include "Model/File/MdlFile.h"
#include "Model/File/MdlSection.h"
#include "Model/File/MdlTrack.h"

// The size counts itself: 4 bytes of size, 80 of name and three 4-byte words make 96, the count
// MDLGenObjectReadBinary also starts from. The tracks come on top.
uint32_t MDLGenObjectBinarySize(const MDLGENOBJECT& obj) {
  return 96 + MDLTrackBinarySize(obj.transKeys) + MDLTrackBinarySize(obj.rotKeys) + MDLTrackBinarySize(obj.scaleKeys);
}

void MDLGenObjectWriteBinary(const MDLGENOBJECT& obj, CMsgBuffer& writer) {
  // The fixed fields must keep the order in which MDLGenObjectReadBinary takes them; the tracks
  // are told apart by tag.
  writer.Put32(MDLGenObjectBinarySize(obj));
  writer.PutString(obj.name, 80, true);
  writer.Put32(obj.objectId);
  writer.Put32(obj.parentId);
  writer.Put32(obj.flags);
  MDLTrackWriteBinary(obj.transKeys, MDLTag("KGTR"), writer);
  MDLTrackWriteBinary(obj.rotKeys, MDLTag("KGRT"), writer);
  MDLTrackWriteBinary(obj.scaleKeys, MDLTag("KGSC"), writer);
}

bool MDLGenObjectReadBinary(MDLGENOBJECT& obj, CMsgBufferReader& reader, CStatus* status, uint32_t& consumed) {
  if (!status) return false;
  // One check covers the whole fixed part, so the reads up to the flags need none.
  if (reader.Bytes() < 96) {
    MDLErrorOverrun(status, "Genobject keys");
    return false;
  }
  uint32_t size = 0, c = 96;
  reader.Get32(size);
  reader.GetBytes(obj.name, 80);
  // A name filling all 80 bytes in the file would otherwise lack its closing zero.
  obj.name[79] = 0;
  reader.Get32(obj.objectId);
  reader.Get32(obj.parentId);
  reader.Get32(obj.flags);
  auto lookup = [&](uint32_t tag, uint32_t& cc) {
    if (tag == MDLTag("KGTR"))
      return MDLSubChunkRead(MDLTrackReadBinary(obj.transKeys, reader, cc), status,
                             "Could not read trans keys in gen object.\n");
    if (tag == MDLTag("KGRT"))
      return MDLSubChunkRead(MDLTrackReadBinary(obj.rotKeys, reader, cc), status,
                             "Could not read rot keys in gen object.\n");
    if (tag == MDLTag("KGSC"))
      return MDLSubChunkRead(MDLTrackReadBinary(obj.scaleKeys, reader, cc), status,
                             "Could not read scale keys in gen object.\n");
    return -1;
  };
  if (!MDLReadSubChunks(reader, status, size, c, "Genobject keys", lookup)) return false;
  // The caller's count moves only on success; a failed read may leave obj partly filled.
  consumed += c;
  return true;
}

// The id is the table position the node is about to take, replacing any id it held. The entry
// packs the kind into the top 4 bits and the index into the low 28: a light at index 2 added to a
// table of 7 gets id 7 and the entry MDLOBJKIND_LIGHT | 2. An index, unlike a pointer, stays good
// when the node array grows.
void MDLAppendObject(MDLDATA* model, MDLGENOBJECT* obj, uint32_t index, uint32_t kind) {
  obj->objectId = model->objects.Count();
  *model->objects.New() = uintptr_t(index | kind);
}

namespace {

// An index past its array or an unlisted kind gives null, which MDLFixupObjects reports as a gap.
MDLGENOBJECT* KindNode(MDLDATA* m, uint32_t kind, uint32_t index) {
  switch (kind) {
    case MDLOBJKIND_HELPER: return index < m->helpers.Count() ? &m->helpers[index] : nullptr;
    case MDLOBJKIND_LIGHT: return index < m->lights.Count() ? &m->lights[index].obj : nullptr;
    case MDLOBJKIND_BONE: return index < m->bones.Count() ? &m->bones[index].obj : nullptr;
    case MDLOBJKIND_ATTACHMENT: return index < m->attachments.Count() ? &m->attachments[index].obj : nullptr;
    case MDLOBJKIND_EMITTER: return index < m->particleEmitters.Count() ? &m->particleEmitters[index].obj : nullptr;
    case MDLOBJKIND_EVENT: return index < m->events.Count() ? &m->events[index].obj : nullptr;
    case MDLOBJKIND_EMITTER2: return index < m->particleEmitters2.Count() ? &m->particleEmitters2[index].obj : nullptr;
    case MDLOBJKIND_HITTEST: return index < m->hitTestShapes.Count() ? &m->hitTestShapes[index].obj : nullptr;
    case MDLOBJKIND_RIBBON: return index < m->ribbonEmitters.Count() ? &m->ribbonEmitters[index].obj : nullptr;
    default: return nullptr;
  }
}

// An id beyond the table is passed over, and of two nodes with one id the one stored last keeps
// the slot.
template <class T>
void StoreAll(MDLDATA* m, TSGrowableArray<T>& nodes) {
  for (uint32_t i = 0; i < nodes.Count(); ++i) {
    MDLGENOBJECT* obj = &MDLNodeObject(nodes[i]);
    if (obj->objectId < m->objects.Count()) m->objects[obj->objectId] = uintptr_t(obj);
  }
}

}  // namespace

// The node with an object id, looked up by id among the nodes themselves (never
// through a table that may still be encoded), or null.
const MDLGENOBJECT* MDLFindNode(const MDLDATA* m, int64_t id) {
  // Checked before the cut to 32 bits, or 4294967296 would become 0 and match the node with id 0.
  if (id < 0 || id > 0xFFFFFFFF) return nullptr;
  uint32_t oid = uint32_t(id);
  for (uint32_t i = 0; i < m->bones.Count(); ++i)
    if (m->bones[i].obj.objectId == oid) return &m->bones[i].obj;
  for (uint32_t i = 0; i < m->lights.Count(); ++i)
    if (m->lights[i].obj.objectId == oid) return &m->lights[i].obj;
  for (uint32_t i = 0; i < m->helpers.Count(); ++i)
    if (m->helpers[i].objectId == oid) return &m->helpers[i];
  for (uint32_t i = 0; i < m->attachments.Count(); ++i)
    if (m->attachments[i].obj.objectId == oid) return &m->attachments[i].obj;
  for (uint32_t i = 0; i < m->particleEmitters.Count(); ++i)
    if (m->particleEmitters[i].obj.objectId == oid) return &m->particleEmitters[i].obj;
  for (uint32_t i = 0; i < m->events.Count(); ++i)
    if (m->events[i].obj.objectId == oid) return &m->events[i].obj;
  for (uint32_t i = 0; i < m->particleEmitters2.Count(); ++i)
    if (m->particleEmitters2[i].obj.objectId == oid) return &m->particleEmitters2[i].obj;
  for (uint32_t i = 0; i < m->hitTestShapes.Count(); ++i)
    if (m->hitTestShapes[i].obj.objectId == oid) return &m->hitTestShapes[i].obj;
  for (uint32_t i = 0; i < m->ribbonEmitters.Count(); ++i)
    if (m->ribbonEmitters[i].obj.objectId == oid) return &m->ribbonEmitters[i].obj;
  return nullptr;
}

// Turns each encoded entry into a pointer in place, so it must run only once after MDLAppendObject
// has filled the table: a second run would read address bits as kind and index. On failure the
// entries before the gap are already pointers.
bool MDLFixupObjects(MDLDATA* model, CStatus* status) {
  for (uint32_t i = 0; i < model->objects.Count(); ++i) {
    uint32_t entry = uint32_t(model->objects[i]);
    MDLGENOBJECT* node = KindNode(model, entry & 0xF0000000, entry & 0x0FFFFFFF);
    if (!node) {
      status->Add(3, "Found gaps in sequence of object ID's. Unable to fix up object pointers.\n");
      return false;
    }
    model->objects[i] = uintptr_t(node);
  }
  return true;
}

// Goes by the ids in the nodes, so the table may hold encoded entries or stale pointers
// beforehand. Clearing it first leaves null for ids that no node has.
void MDLRebuildObjectTable(MDLDATA* model) {
  for (uint32_t i = 0; i < model->objects.Count(); ++i) model->objects[i] = 0;
  StoreAll(model, model->bones);
  StoreAll(model, model->lights);
  StoreAll(model, model->helpers);
  StoreAll(model, model->attachments);
  StoreAll(model, model->particleEmitters);
  StoreAll(model, model->events);
  StoreAll(model, model->particleEmitters2);
  StoreAll(model, model->hitTestShapes);
  StoreAll(model, model->ribbonEmitters);
}

// Valid only after MDLFixupObjects or MDLRebuildObjectTable; until then an entry is an encoded
// number, not an address.
MDLGENOBJECT* MDLDATA::Object(int64_t id) const {
  if (id < 0 || id >= int64_t(objects.Count())) return nullptr;
  return reinterpret_cast<MDLGENOBJECT*>(objects[uint32_t(id)]);
}
