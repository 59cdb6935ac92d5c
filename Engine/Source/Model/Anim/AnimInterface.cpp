// Binding the program's name lists to a model: sequence orderings built from names,
// object ids by bone name and camera indices by camera name.
#include <strings.h>
#include <cstring>

#include "Base/Status.h"
#include "Model/Anim/Anim.h"

namespace {

// Position of name in the caller's list (compared without regard to case), or -1.
int32_t Lookup(const char* const* names, uint32_t count, const char* name, size_t length) {
  // Comparing lengths first demands a whole match: "Stand" does not find "StandReady". It also
  // lets the caller pass the first part of a longer string as the name.
  for (uint32_t k = 0; k < count; ++k)
    if (strlen(names[k]) == length && !strncasecmp(names[k], name, length)) return int32_t(k);
  return -1;
}

// Looks each name up among those before it. Of two equal names Lookup would return the first each
// time, and the second could never receive a record.
void CheckList(const char* const* names, uint32_t count) {
  BRASK_ASSERT(names);
  for (uint32_t k = 0; k < count; ++k) BRASK_ASSERT(Lookup(names, k, names[k], strlen(names[k])) < 0);
}

// Shares out the range 0x7FFFFFFF among an entry's sequences for ChooseVariant. The base's own
// frequency is ignored and replaced, so it counts as one of the zero weights from the start.
// Variants of 1000000000 and 0 leave 1147483647 for two, so the second variant and the base get
// 573741823 each. The weights live in the shared data and hold for each instance using it.
void Renormalise(CAnimData* shared, CSeqOrdering& o) {
  for (uint32_t k = 0; k < o.order.Count(); ++k) {
    CSeqOrderEntry& e = o.order[k];
    if (e.seqIndex == 255) continue;
    if (!e.variants.Count()) {
      shared->seq[e.seqIndex].frequency = 0x7FFFFFFF;
      continue;
    }
    uint64_t sum = 0;
    uint32_t zero = 1;
    for (uint32_t v = 0; v < e.variants.Count(); ++v) {
      sum += shared->seq[e.variants[v]].frequency;
      if (!shared->seq[e.variants[v]].frequency) ++zero;
    }
    // Variants that already fill the range leave nothing to share. The weight is then 0 instead of
    // a wrapped difference, and ChooseVariant does not draw the base.
    uint32_t w = sum > 0x7FFFFFFE ? 0 : uint32_t((0x7FFFFFFF - sum) / zero);
    for (uint32_t v = 0; v < e.variants.Count(); ++v)
      if (!shared->seq[e.variants[v]].frequency) shared->seq[e.variants[v]].frequency = w;
    shared->seq[e.seqIndex].frequency = w;
  }
}

// Entry k of order becomes the index of the record named names[k]; a second record
// of one listed name keeps the first and is reported.
template <class GetName>
void NameOrder(const char* const* names, uint32_t count, uint32_t records, GetName name, uint32_t* order,
               const char* noun) {
  // A name that no record carries keeps 0xFFFFFFFF, which callers must test for before using it as
  // an index.
  for (uint32_t k = 0; k < count; ++k) order[k] = 0xFFFFFFFF;
  for (uint32_t i = 0; i < records; ++i) {
    const char* n = name(i);
    int32_t k = Lookup(names, count, n, strnlen(n, 80));
    if (k < 0) continue;
    if (order[k] != 0xFFFFFFFF) {
      StatusGetGlobal().Add(1, "Animation data: two %s named \"%s\"; the first is used\n", noun, names[k]);
      continue;
    }
    order[k] = i;
  }
}

}  // namespace

void AnimSetSequenceNames(HANIM h, const char* const* names, uint32_t count) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  CAnimData* shared = unique->Shared();
  if (!count) return;
  // An ordering is recognised by the address of the list, not by its contents. The caller
  // therefore has to keep the list alive and unchanged, and instances passing the same pointer
  // share one ordering.
  for (uint32_t i = 0; i < shared->seqOrder.Count(); ++i)
    if (shared->seqOrder[i].names == names) {
      unique->seqMapIndex = uint8_t(i);
      Renormalise(shared, shared->seqOrder[i]);
      return;
    }
  CheckList(names, count);
  BRASK_ASSERT(shared->seqOrder.Count() < 0xFE);
  unique->seqMapIndex = uint8_t(shared->seqOrder.Count());
  CSeqOrdering& o = *shared->seqOrder.New();
  o.names = names;
  o.order.SetCount(count);
  for (uint32_t i = 0; i < shared->seq.Count(); ++i) {
    const char* name = shared->seq[i].name;
    // Only the first word of a sequence name is looked up, so "Walk Fast" is filed under "Walk".
    size_t full = strnlen(name, 79), word = strcspn(name, " \t");
    if (word > full) word = full;
    int32_t k = Lookup(names, count, name, word);
    if (k < 0) continue;
    CSeqOrderEntry& e = o.order[uint32_t(k)];
    // The record with the shortest full name becomes the base, and on a tie the earlier one stays.
    // "Stand 2", "Stand", "Stand 3" at 0, 1, 2 end with base 1 and variants 0 and 2.
    if (e.seqIndex == 255) {
      e.seqIndex = uint8_t(i);
    } else if (full < strnlen(shared->seq[e.seqIndex].name, 79)) {
      *e.variants.New() = e.seqIndex;
      e.seqIndex = uint8_t(i);
    } else {
      *e.variants.New() = uint8_t(i);
    }
  }
  // The reverse table, from sequence to animation id, is what ReportEnd reads. A sequence that no
  // listed name claims keeps 255 and reports no end.
  o.animIds.SetCount(shared->seq.Count());
  for (uint32_t i = 0; i < o.animIds.Count(); ++i) o.animIds[i] = 255;
  for (uint32_t k = 0; k < count; ++k) {
    CSeqOrderEntry& e = o.order[k];
    if (e.seqIndex == 255) continue;
    o.animIds[e.seqIndex] = uint8_t(k);
    for (uint32_t v = 0; v < e.variants.Count(); ++v) o.animIds[e.variants[v]] = uint8_t(k);
  }
  Renormalise(shared, o);
}

// Rewrites the order in the shared data, so the new ids hold for the other instances of the model
// as well. A count of 0 leaves the present order alone; AnimResetObjectOrder restores the
// identity.
void AnimSetObjectNames(HANIM h, const char* const* names, uint32_t count) {
  BRASK_ASSERT(h);
  CAnimData* shared = AnimFromHandle(h)->Shared();
  if (!count) return;
  CheckList(names, count);
  shared->objectOrder.SetCount(count);
  NameOrder(
      names, count, shared->obj.Count(), [&](uint32_t i) { return shared->obj[i]->name; }, shared->objectOrder.Ptr(),
      "objects");
}

// The order goes to the caller's array and the shared data stays as it is. With a count of 0 the
// array is not touched.
void AnimGetCameraOrder(HANIM h, const char* const* names, uint32_t count, TSFixedArray<uint32_t>& result) {
  BRASK_ASSERT(h);
  CAnimData* shared = AnimFromHandle(h)->Shared();
  if (!count) return;
  CheckList(names, count);
  result.SetCount(count);
  NameOrder(
      names, count, shared->cameras.Count(), [&](uint32_t i) { return shared->cameras[i].name; }, result.Ptr(),
      "cameras");
}

void AnimGetDefaultCameraOrder(HANIM h, TSFixedArray<uint32_t>& result) {
  BRASK_ASSERT(h);
  CAnimData* shared = AnimFromHandle(h)->Shared();
  result.SetCount(shared->cameras.Count());
  for (uint32_t i = 0; i < result.Count(); ++i) result[i] = i;
}

void AnimResetObjectOrder(HANIM h) {
  BRASK_ASSERT(h);
  CAnimData* shared = AnimFromHandle(h)->Shared();
  shared->objectOrder.SetCount(shared->obj.Count());
  for (uint32_t i = 0; i < shared->obj.Count(); ++i) shared->objectOrder[i] = i;
}

int32_t AnimHasObjectId(HANIM h, uint32_t objectId) {
  BRASK_ASSERT(h);
  return AnimMapObject(AnimFromHandle(h)->Shared(), objectId) != 0xFFFFFFFF;
}

// The callback receives the index in obj, not an id of the bound name list, and ends the walk by
// returning 0.
void AnimEnumObjects(HANIM h, ANIMENUMCALLBACK callback, void* param) {
  BRASK_ASSERT(h);
  BRASK_ASSERT(callback);
  CAnimData* shared = AnimFromHandle(h)->Shared();
  for (uint32_t i = 0; i < shared->obj.Count(); ++i) {
    BRASK_ASSERT(shared->obj[i]);
    if (!callback(i, shared->obj[i]->name, param)) return;
  }
}
