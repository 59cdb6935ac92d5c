// The item subclass lists: for each item class, its ItemSubClass records indexed
// by subclass id.
#include "DBClient.h"

#include <algorithm>

#include "BTPLArray.h"

namespace {

TSFixedArray<const ItemSubClassRec*> s_itemSubClassList[NUM_ITEMCLASSES];

}  // namespace

void ClientDBInitializeItemSubClasses() { ClientDBInitializeItemSubClasses(g_itemSubClassDB); }

void ClientDBInitializeItemSubClasses(const KelClientDB<ItemSubClassRec>& itemSubClasses) {
  // Counts in 64 bits: a subclass id of 2^31 - 1 must not overflow when 1 is added.
  int64_t counts[NUM_ITEMCLASSES] = {};
  for (int32_t i = 0; i < itemSubClasses.GetNumRecords(); ++i) {
    const ItemSubClassRec* rec = itemSubClasses.GetRecordByIndex(i);
    if (rec->m_classID < 0) continue;
    // Bad rows end the program as a damaged table does: the file and the reason.
    if (rec->m_classID >= NUM_ITEMCLASSES)
      ClientDBLoadStop("%s: row %d has the item class %d, above the largest item class %d",
                       ItemSubClassRec::GetFilename(), i, rec->m_classID, NUM_ITEMCLASSES - 1);
    if (rec->m_subClassID < 0)
      ClientDBLoadStop("%s: row %d has the negative subclass id %d", ItemSubClassRec::GetFilename(), i,
                       rec->m_subClassID);
    counts[rec->m_classID] = std::max(counts[rec->m_classID], int64_t(rec->m_subClassID) + 1);
  }
  for (int32_t c = 0; c < NUM_ITEMCLASSES; ++c) {
    s_itemSubClassList[c].Clear();
    s_itemSubClassList[c].SetCount(uint32_t(counts[c]));
  }
  // In file order: of two records with one class and subclass, the later one stays.
  for (int32_t i = 0; i < itemSubClasses.GetNumRecords(); ++i) {
    const ItemSubClassRec* rec = itemSubClasses.GetRecordByIndex(i);
    if (rec->m_classID < 0) continue;
    s_itemSubClassList[rec->m_classID][uint32_t(rec->m_subClassID)] = rec;
  }
}

const ItemSubClassRec* ClientDBGetItemSubClass(uint32_t itemClass, uint32_t subClass) {
  if (itemClass >= NUM_ITEMCLASSES || subClass >= s_itemSubClassList[itemClass].Count()) return nullptr;
  return s_itemSubClassList[itemClass][subClass];
}
