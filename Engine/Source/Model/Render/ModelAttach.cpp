// Attaching models to the attachment points of a complex instance, detaching and
// listing them. Each node owns one reference to its child.
#include <cmath>

#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

// The scale travels in f beside the point and the child. The result of the replayed attach is
// dropped, so a refusal at that time goes unreported.
void ReplayAttach(HMODEL model, const MODELOPARGS& a) {
  ModelAttach(model, uint32_t(a.handle.i), reinterpret_cast<HMODEL>(a.handle.handle), a.handle.f);
}

void ReplayDetachChild(HMODEL model, const MODELOPARGS& a) {
  ModelDetachChild(model, uint32_t(a.handle.i), reinterpret_cast<HMODEL>(a.handle.handle));
}

void ReplayDetachAllAt(HMODEL model, const MODELOPARGS& a) { ModelDetachAllAt(model, uint32_t(a.ints.i[0])); }

void ReplayDetachAll(HMODEL model, const MODELOPARGS&) { ModelDetachAll(model); }

// The complex instance and the point's list index of a loaded model; null when the
// model is simple or lacks the point.
CModelComplex* PointList(CModelUnique* unique, CModelShared* shared, uint32_t linkPoint, uint32_t* slot) {
  // A link point is an id that the shared model maps to a list index, with 0xFFFFFFFF for a point
  // the model lacks. With a map of {0, 0xFFFFFFFF, 1}, point 2 gives slot 1 and point 1 gives
  // null. On null, slot is not written.
  if (!unique->IsComplex() || linkPoint >= shared->attachmentIndex.Count()) return nullptr;
  uint32_t index = shared->attachmentIndex[linkPoint];
  if (index == 0xFFFFFFFF) return nullptr;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  (void)c->attachments[index];  // an index error when the two counts disagree
  *slot = index;
  return c;
}

// The node goes with its reference; the child's lights go out first.
void DropNode(LINKUNIQUELIST& list, LINKUNIQUE* node) {
  list.UnlinkNode(node);
  // The child is read out before the node is deleted. Its lights are switched off while the node's
  // reference still keeps it alive, since the release may destroy it; a child held elsewhere lives
  // on with its lights off.
  HMODEL child = node->child;
  delete node;
  ModelEnableLights(child, 0);
  HandleRelease(child);
}

// The head is read afresh each time, so no pointer to a deleted node is kept.
void DropAll(LINKUNIQUELIST& list) {
  while (LINKUNIQUE* node = list.Head()) DropNode(list, node);
}

// Whether model is root or carried by root at any depth.
bool Carries(HMODEL root, HMODEL model) {
  // With C attached to B and B to A, Carries(A, C) is true, so attaching A to C is refused. The
  // recursion ends because ModelAttach lets no such loop form. A root without a loaded complex
  // instance counts as carrying only itself.
  if (root == model) return true;
  CModelComplex* c = ModelLoadedComplex(root);
  if (!c) return false;
  for (uint32_t i = 0; i < c->attachments.Count(); ++i) {
    LINKUNIQUELIST& list = c->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node))
      if (Carries(node->child, model)) return true;
  }
  return false;
}

// entriesInOut brings the capacity in and takes the number written out: room for 2 with 3 children
// gives the first 2, with no sign that one is left out. Each handle has its own reference, which
// the caller must release.
int32_t List(LINKUNIQUELIST& list, HMODEL* modelList, uint32_t* entriesInOut) {
  uint32_t written = 0;
  for (LINKUNIQUE* node = list.Head(); node && written < *entriesInOut; node = list.Next(node))
    modelList[written++] = HandleAddRef(node->child);
  *entriesInOut = written;
  return 1;
}

uint32_t Count(LINKUNIQUELIST& list) {
  uint32_t n = 0;
  for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) ++n;
  return n;
}

}  // namespace

// A 1 while the parent loads only means queued; the point and the loop are checked at replay. A
// negative scale passes, as only its size is tested. Nothing rejects a child already on the point:
// it gets a second node and a second reference.
int32_t ModelAttach(HMODEL parent, uint32_t linkPoint, HMODEL child, float scale) {
  BRASK_VALIDATE(parent, "modelptr");
  BRASK_VALIDATE(std::fabs(scale) >= MODEL_TINY_RADIUS, "CMath::fnotequal_(scale,0.0f)");
  BRASK_VALIDATE(child, "((CModel *)((CHandleObject*)(child)))");
  BRASK_VALIDATE(parent != child, "HandleObjectCompare(parent,child) != 0");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(parent, &unique, &shared)) {
    MODELOPARGS a{};
    a.handle = {int32_t(linkPoint), reinterpret_cast<HOBJECT>(child), scale, 0};
    ModelQueueOperation(parent, MODELOP_ATTACH, ReplayAttach, a);
    return 1;
  }
  uint32_t slot;
  CModelComplex* c = PointList(unique, shared, linkPoint, &slot);
  // A child carrying the parent would make every walk over the children endless.
  if (!c || Carries(child, parent)) return 0;
  LINKUNIQUE* node = new LINKUNIQUE;
  node->child = HandleAddRef(child);
  node->scale = scale;
  // With no node to stand before, the new one goes to the end, which keeps the children in attach
  // order.
  c->attachments[slot].LinkNode(node, BTPL_LINK_BEFORE, nullptr);
  // The parent's callback replaces the one the child and its own children had, even when the
  // parent's is null. Detaching does not bring the old one back.
  ModelSetCallback(child, unique->callback, unique->callbackUser, 1);
  return 1;
}

// Returns 1 whenever the point exists, even if the child is not on it. A child attached twice
// loses only its first node.
int32_t ModelDetachChild(HMODEL parent, uint32_t linkPoint, HMODEL child) {
  BRASK_VALIDATE(parent, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(parent, &unique, &shared)) {
    MODELOPARGS a{};
    a.handle = {int32_t(linkPoint), reinterpret_cast<HOBJECT>(child), 0.0f, 0};
    ModelQueueOperation(parent, MODELOP_DETACH_CHILD, ReplayDetachChild, a);
    return 1;
  }
  uint32_t slot;
  CModelComplex* c = PointList(unique, shared, linkPoint, &slot);
  if (!c) return 0;
  BRASK_VALIDATE(child, "childptr");
  LINKUNIQUELIST& list = c->attachments[slot];
  for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) {
    if (node->child == child) {
      DropNode(list, node);
      // Leaving the loop is required: node is deleted, so list.Next(node) would read freed memory.
      break;
    }
  }
  return 1;
}

int32_t ModelDetachAllAt(HMODEL parent, uint32_t linkPoint) {
  BRASK_VALIDATE(parent, "modelptr");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(parent, &unique, &shared)) {
    MODELOPARGS a{};
    a.ints.i[0] = int32_t(linkPoint);
    ModelQueueOperation(parent, MODELOP_DETACH_ALL_AT, ReplayDetachAllAt, a);
    return 1;
  }
  uint32_t slot;
  CModelComplex* c = PointList(unique, shared, linkPoint, &slot);
  if (!c) return 0;
  DropAll(c->attachments[slot]);
  return 1;
}

void ModelDetachAll(HMODEL parent) {
  BRASK_VALIDATE(parent, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(parent, &unique)) {
    ModelQueueOperation(parent, MODELOP_DETACH_ALL, ReplayDetachAll, MODELOPARGS{});
    return;
  }
  if (unique->IsComplex()) ModelDetachAllNodes(static_cast<CModelComplex*>(unique));
}

// Empties the lists but keeps them, so slot numbers stay valid and children can be attached again.
void ModelDetachAllNodes(CModelComplex* unique) {
  for (uint32_t i = 0; i < unique->attachments.Count(); ++i) DropAll(unique->attachments[i]);
}

// A 0 return means no such point or a model still loading; an existing point without children
// returns 1 with a count of 0.
int32_t ModelGetAttachedModels(HMODEL model, uint32_t linkPoint, HMODEL* modelList, uint32_t* entriesInOut) {
  BRASK_VALIDATE(modelList, "modelList");
  BRASK_VALIDATE(entriesInOut, "entriesInOut");
  BRASK_VALIDATE(*entriesInOut > 0, "*entriesInOut > 0");
  CModelUnique* unique;
  CModelShared* shared;
  uint32_t slot;
  CModelComplex* c = ModelGetData(model, &unique, &shared) ? PointList(unique, shared, linkPoint, &slot) : nullptr;
  if (!c) {
    *entriesInOut = 0;
    return 0;
  }
  return List(c->attachments[slot], modelList, entriesInOut);
}

// Takes the list index directly, without the map from link points; ModelGetNumAttachSlots gives
// the bound.
int32_t ModelGetAttachedModelsAtSlot(HMODEL model, uint32_t slot, HMODEL* modelList, uint32_t* entriesInOut) {
  BRASK_VALIDATE(modelList, "modelList");
  BRASK_VALIDATE(entriesInOut, "entriesInOut");
  BRASK_VALIDATE(*entriesInOut > 0, "*entriesInOut > 0");
  CModelComplex* c = ModelLoadedComplex(model);
  if (!c || slot >= c->attachments.Count()) {
    *entriesInOut = 0;
    return 0;
  }
  return List(c->attachments[slot], modelList, entriesInOut);
}

// The count is zeroed before the lookup, so it is valid after a 0 return too.
int32_t ModelGetNumAttached(HMODEL model, uint32_t linkPoint, uint32_t* numLinked) {
  BRASK_VALIDATE(numLinked, "numLinked");
  *numLinked = 0;
  CModelUnique* unique;
  CModelShared* shared;
  uint32_t slot;
  CModelComplex* c = ModelGetData(model, &unique, &shared) ? PointList(unique, shared, linkPoint, &slot) : nullptr;
  if (!c) return 0;
  *numLinked = Count(c->attachments[slot]);
  return 1;
}

int32_t ModelGetNumAttachedAtSlot(HMODEL model, uint32_t slot, uint32_t* numLinked) {
  BRASK_VALIDATE(numLinked, "numLinked");
  *numLinked = 0;
  CModelComplex* c = ModelLoadedComplex(model);
  if (!c || slot >= c->attachments.Count()) return 0;
  *numLinked = Count(c->attachments[slot]);
  return 1;
}

// A 0 may also mean that the model is still loading, so it is not a lasting answer.
int32_t ModelHasLinkPoint(HMODEL model, uint32_t linkPoint) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) return 0;
  return linkPoint < shared->attachmentIndex.Count() && shared->attachmentIndex[linkPoint] != 0xFFFFFFFF;
}

// Counts the lists, empty ones included, and not the children in them.
uint32_t ModelGetNumAttachSlots(HMODEL model) {
  CModelComplex* c = ModelLoadedComplex(model);
  return c ? c->attachments.Count() : 0;
}
