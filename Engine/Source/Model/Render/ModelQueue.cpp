// The deferred operations: one list per model, items recycled through a free list.
#include "Model/Render/ModelQueue.h"

#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

// One pool for all models, linked through nextFree, which is apart from the link a model's list
// uses.
CModelModItem* s_freeItems = nullptr;

// The shape of each code's record.
const uint8_t s_shapes[MODELOP_COUNT] = {
    MODELOPSHAPE_HANDLE,   MODELOPSHAPE_VECTOR, MODELOPSHAPE_VECTOR, MODELOPSHAPE_NONE, MODELOPSHAPE_INTS,
    MODELOPSHAPE_INTS,     MODELOPSHAPE_INTS,   MODELOPSHAPE_HANDLE, MODELOPSHAPE_INTS, MODELOPSHAPE_INTS,
    MODELOPSHAPE_NONE,     MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS, MODELOPSHAPE_INTS,
    MODELOPSHAPE_INTS,     MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS,   MODELOPSHAPE_NONE, MODELOPSHAPE_HANDLE,
    MODELOPSHAPE_INTS,     MODELOPSHAPE_INTS,   MODELOPSHAPE_HANDLE, MODELOPSHAPE_INTS, MODELOPSHAPE_POINTERS,
    MODELOPSHAPE_POINTERS, MODELOPSHAPE_FLOAT,  MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS, MODELOPSHAPE_POINTERS,
    MODELOPSHAPE_POINTERS, MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS, MODELOPSHAPE_INTS,
    MODELOPSHAPE_FLOAT,    MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS, MODELOPSHAPE_INTS,
    MODELOPSHAPE_NONE,     MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS,   MODELOPSHAPE_INTS, MODELOPSHAPE_INTS,
    MODELOPSHAPE_INTS,     MODELOPSHAPE_INTS,
};

// A recycled item still carries its old code, replay and arguments; ModelQueueOperation overwrites
// all three.
CModelModItem* NewItem() {
  CModelModItem* item = s_freeItems;
  if (!item) return new CModelModItem;
  s_freeItems = item->nextFree;
  item->nextFree = nullptr;
  return item;
}

// The item must already be unlinked from its model's list and its handle released, as nothing here
// does either.
void FreeItem(CModelModItem* item) {
  item->nextFree = s_freeItems;
  s_freeItems = item;
}

void ReleaseArgs(const CModelModItem& item) {
  // The arguments are a union, so the shape has to be checked before the handle is read; in
  // another shape those bytes are plain numbers or pointers.
  if (ModelOpShape(item.code) == MODELOPSHAPE_HANDLE && item.args.handle.handle) HandleRelease(item.args.handle.handle);
}

}  // namespace

uint8_t ModelOpShape(uint32_t code) { return code < MODELOP_COUNT ? s_shapes[code] : uint8_t(MODELOPSHAPE_NONE); }

void ModelQueueOperation(HMODEL model, uint32_t code, MODELOPREPLAY replay, const MODELOPARGS& args) {
  BRASK_VALIDATE(model, "model");
  BRASK_ASSERT(code < MODELOP_COUNT && replay);
  CModelModItem* item = NewItem();
  item->code = code;
  item->replay = replay;
  item->args = args;
  // Pairs with ReleaseArgs, which makes the same shape and null checks; changing one without the
  // other would leak or over-release a reference.
  if (ModelOpShape(code) == MODELOPSHAPE_HANDLE && args.handle.handle) HandleAddRef(args.handle.handle);
  // Inserting before null appends at the tail, which keeps the call order.
  ModelFromHandle(model)->modList.LinkNode(item, BTPL_LINK_BEFORE, nullptr);
}

void ModelReplayOperations(HMODEL model) {
  CModel* m = ModelFromHandle(model);
  bool held = false;
  // The head is read afresh each time, so operations queued by a replay run in this same loop.
  while (CModelModItem* item = m->modList.Head()) {
    if (!held) {
      // A replayed operation may drop the last outside reference, so the model is held until the
      // list is empty. An empty list costs no reference.
      HandleAddRef(model);
      held = true;
    }
    // Unlinked before the call, so a replay that re-enters this list can't meet the same item
    // again. The arguments are released only afterwards, as the replay still uses them.
    m->modList.UnlinkNode(item);
    item->replay(model, item->args);
    ReleaseArgs(*item);
    FreeItem(item);
  }
  if (held) HandleRelease(model);
}

void ModelDiscardOperations(CModel* model) {
  while (CModelModItem* item = model->modList.Head()) {
    model->modList.UnlinkNode(item);
    ReleaseArgs(*item);
    FreeItem(item);
  }
}

// Deletes recycled items only; those still in a model's list belong to that model until replayed
// or discarded.
void ModelOpFreePool() {
  while (CModelModItem* item = s_freeItems) {
    s_freeItems = item->nextFree;
    delete item;
  }
}
