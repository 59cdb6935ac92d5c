#include "ObjectMirror.h"

#include <cstring>

#include "Base/Activity.h"
#include "CGObject_C.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "SErr.h"

namespace {

CMirrorWordList s_typeLists[NUM_CLIENT_OBJECT_TYPES][OBJECT_MAX_FIELDS];
// One bit per per-type list that holds a handler: the walks skip the other words.
uint64_t s_typeBits[NUM_CLIENT_OBJECT_TYPES][MIRROR_BIT_WORDS];
const uint32_t s_levelBaseWord[NUM_CLIENT_OBJECT_TYPES] = {0, 6, 46, 6, 164, 6, 6, 6};

// The same bits by absolute word for every class that includes the level, and of them
// the words where a range of more than one word starts.
uint64_t s_classBits[NUM_CLIENT_OBJECT_TYPES][MIRROR_BIT_WORDS];
uint64_t s_classLongBits[NUM_CLIENT_OBJECT_TYPES][MIRROR_BIT_WORDS];
// The most words a range registered at a per-type word covers, and per class the most
// of any word of its levels.
uint16_t s_typeSpans[NUM_CLIENT_OBJECT_TYPES][OBJECT_MAX_FIELDS];
// Per-type lists whose every range is exactly its own word: their old copies are
// that one word, taken once for the whole list.
bool s_typeWhole[NUM_CLIENT_OBJECT_TYPES][OBJECT_MAX_FIELDS];
// Per-type lists that run in their own order and finish at their own word: every range
// one word, and none asking to run first (or only one record). A walk with nothing
// pending runs such a list straight from it.
bool s_typeDirect[NUM_CLIENT_OBJECT_TYPES][OBJECT_MAX_FIELDS];
uint32_t s_classSpans[NUM_CLIENT_OBJECT_TYPES];
uint64_t s_handlerSerial;

// Counts the changes to any list of records.
uint32_t s_generation;

void SetBit(uint64_t* bits, uint32_t i, bool on) {
  uint64_t bit = uint64_t(1) << (i & 63);
  bits[i >> 6] = on ? (bits[i >> 6] | bit) : (bits[i >> 6] & ~bit);
}

// The words a handler's range covers from its first word: the walk's counter.
uint32_t SpanWords(const CMirrorHandler* h) { return h->span ? h->span : 1; }

uint32_t ListSpan(CMirrorWordList& list) {
  uint32_t span = 0;
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    uint32_t words = SpanWords(h);
    if (words > span) span = words;
  }
  return span;
}

bool ListDirect(CMirrorWordList& list) {
  uint32_t records = 0, firsts = 0;
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    if (SpanWords(h) != 1) return false;
    ++records;
    firsts += h->first;
  }
  return records == 1 || firsts == 0;
}

bool ListWhole(CMirrorWordList& list) {
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    if (h->dataOffset % 4 || h->byteCount != 4) return false;
  }
  return true;
}

void UpdateTypeBit(uint32_t level, uint32_t w) {
  bool on = !s_typeLists[level][w].IsEmpty();
  s_typeSpans[level][w] = uint16_t(ListSpan(s_typeLists[level][w]));
  s_typeWhole[level][w] = on && ListWhole(s_typeLists[level][w]);
  s_typeDirect[level][w] = ListDirect(s_typeLists[level][w]);
  SetBit(s_typeBits[level], w, on);
  for (uint32_t t = 0; t < NUM_CLIENT_OBJECT_TYPES; ++t) {
    if (!ObjectClassHasLevel(t, level)) continue;
    SetBit(s_classBits[t], s_levelBaseWord[level] + w, on);
    SetBit(s_classLongBits[t], s_levelBaseWord[level] + w, s_typeSpans[level][w] > 1);
    s_classSpans[t] = 0;
    for (uint32_t l = 0; l < NUM_CLIENT_OBJECT_TYPES; ++l) {
      if (!ObjectClassHasLevel(t, l)) continue;
      for (uint32_t k = 0; k < ObjectLevelWords(l); ++k) {
        if (s_typeSpans[l][k] > s_classSpans[t]) s_classSpans[t] = s_typeSpans[l][k];
      }
    }
  }
}

// bits >> by, across the first `words` words (the rest are 0).
void ShiftDown(const uint64_t* bits, uint32_t by, uint32_t words, uint64_t* out) {
  uint32_t whole = by >> 6, part = by & 63;
  for (uint32_t i = 0; i < words; ++i) {
    uint64_t low = i + whole < words ? bits[i + whole] : 0;
    uint64_t high = i + whole + 1 < words ? bits[i + whole + 1] : 0;
    out[i] = part ? (low >> part) | (high << (64 - part)) : low;
  }
}

const char* const s_mirrorNames[NUM_CLIENT_OBJECT_TYPES] = {"objectmirror",        "itemmirror",   "containermirror",
                                                            "unitmirror",          "playermirror", "gameobjectmirror",
                                                            "dynamicobjectmirror", "corpsemirror"};

// Registrations are charged to the object manager's activity.
struct ActivityScope {
  ActivityScope() { ActivityPush(ACTIVITY_OBJECT_MANAGER); }
  ~ActivityScope() { ActivityPop(ACTIVITY_OBJECT_MANAGER); }
};

uint32_t LevelBaseWord(uint32_t level) { return ObjectLevelByteBase(level) / 4; }

// Every word of a range must be watched, in consecutive slots; a registration that
// breaks this is the program's own fault.
void CheckWatched(uint32_t typeId, bool activePlayer, uint32_t level, uint32_t dataOffset, uint32_t bytes) {
  uint32_t firstWord = dataOffset / 4;
  uint32_t lastWord = (dataOffset + (bytes ? bytes : 1) - 1) / 4;
  int32_t firstSlot = MirrorSlot(typeId, activePlayer, firstWord);
  for (uint32_t w = firstWord; w <= lastWord; ++w) {
    int32_t slot = MirrorSlot(typeId, activePlayer, w);
    if (slot < 0 || slot != firstSlot + int32_t(w - firstWord)) {
      SErrDisplayErrorFmt(BRASK_ERR_ASSERT, __FILE__, __LINE__, 1, 1,
                          "Mirror handler attempted to reference data not marked as mirrored in %s (index %u)",
                          s_mirrorNames[level], w - LevelBaseWord(level));
    }
  }
}

CMirrorHandler* NewHandler(uint32_t level, uint32_t offset, uint32_t bytes, MIRRORHANDLER handler, void* param,
                           int32_t first) {
  CMirrorHandler* h = new CMirrorHandler();
  h->handler = handler;
  h->param = param;
  h->dataOffset = ObjectLevelByteBase(level) + offset;
  h->byteCount = bytes;
  h->levelOffset = offset;
  h->span = ((h->dataOffset % 4) + bytes + 3) / 4;
  h->level = level;
  h->first = first ? 1 : 0;
  h->serial = ++s_handlerSerial;
  return h;
}

// Frees the first record of handler and param; a running one is freed after its call.
void RemoveFrom(CMirrorWordList& list, MIRRORHANDLER handler, void* param) {
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    if (h->handler != handler || h->param != param) continue;
    if (h->running) {
      h->removeRequested = 1;
    } else {
      delete h;
    }
    return;
  }
}

void FreeList(CMirrorWordList& list) {
  while (CMirrorHandler* h = list.Head()) {
    if (h->running) {
      // Its run frees it once the call returns.
      h->m_wordLink.Unlink();
      h->removeRequested = 1;
    } else {
      delete h;
    }
  }
}

// Most ranges are one word: those are copied and compared without a library call.
void CopyBytes(uint8_t* to, const uint8_t* from, uint32_t bytes) {
  if (bytes == 4)
    memcpy(to, from, 4);
  else
    memcpy(to, from, bytes);
}

bool SameBytes(const uint8_t* a, const uint8_t* b, uint32_t bytes) {
  if (bytes != 4) return memcmp(a, b, bytes) == 0;
  uint32_t x, y;
  memcpy(&x, a, 4);
  memcpy(&y, b, 4);
  return x == y;
}

// The layout tables of an object's class, fixed for the run: asked of the layout once.
const uint8_t* s_levelTables[NUM_CLIENT_OBJECT_TYPES];
const int16_t* s_slotTables[NUM_CLIENT_OBJECT_TYPES][2];

inline const uint8_t* Levels(const CGObject_C* object) {
  if (object->m_typeID >= NUM_CLIENT_OBJECT_TYPES) return ObjectLevelTable(object->m_typeID);
  const uint8_t*& table = s_levelTables[object->m_typeID];
  if (!table) table = ObjectLevelTable(object->m_typeID);
  return table;
}

inline const int16_t* Slots(const CGObject_C* object) {
  if (object->m_typeID >= NUM_CLIENT_OBJECT_TYPES) return MirrorSlotTable(object->m_typeID, object->m_activePlayer);
  const int16_t*& table = s_slotTables[object->m_typeID][object->m_activePlayer ? 1 : 0];
  if (!table) table = MirrorSlotTable(object->m_typeID, object->m_activePlayer);
  return table;
}

// A range's old copy in the mirror block, from the slots of the object's class.
uint32_t MirrorByte(const int16_t* slots, uint32_t dataOffset) {
  return uint32_t(slots[dataOffset / 4]) * 4 + dataOffset % 4;
}

}  // namespace

CMirrorHandlerList::CMirrorHandlerList(uint32_t words) : m_words(words), m_lists(new CMirrorWordList[words]) {
  memset(m_bits, 0, sizeof(m_bits));
}

CMirrorHandlerList::~CMirrorHandlerList() {
  for (uint32_t i = 0; i < m_words; ++i) FreeList(m_lists[i]);
  delete[] m_lists;
}

void ClntObjMgrAddTypeFieldHandler(uint32_t level, uint32_t offset, uint32_t bytes, MIRRORHANDLER handler, void* param,
                                   int32_t first) {
  ++s_generation;
  ActivityScope activity;
  BRASK_VALIDATE(level < NUM_CLIENT_OBJECT_TYPES, "type < NUM_CLIENT_OBJECT_TYPES");
  BRASK_VALIDATE(offset / 4 < ObjectLevelWords(level), "dataOffset < GetDataSize()");
  BRASK_VALIDATE(handler, "mirror->handler");
  CheckWatched(level, true, level, ObjectLevelByteBase(level) + offset, bytes);
  s_typeLists[level][offset / 4].LinkNode(NewHandler(level, offset, bytes, handler, param, first), BTPL_LINK_BEFORE);
  UpdateTypeBit(level, offset / 4);
}

void ClntObjMgrRemoveTypeFieldHandler(uint32_t level, uint32_t offset, MIRRORHANDLER handler, void* param) {
  ++s_generation;
  ActivityScope activity;
  BRASK_VALIDATE(level < NUM_CLIENT_OBJECT_TYPES, "type < NUM_CLIENT_OBJECT_TYPES");
  BRASK_VALIDATE(offset / 4 < ObjectLevelWords(level), "dataOffset < GetDataSize()");
  RemoveFrom(s_typeLists[level][offset / 4], handler, param);
  UpdateTypeBit(level, offset / 4);
}

void ClntObjMgrAddObjectFieldHandler(uint64_t guid, uint32_t level, uint32_t offset, uint32_t bytes,
                                     MIRRORHANDLER handler, void* param, int32_t first) {
  ++s_generation;
  ActivityScope activity;
  BRASK_VALIDATE(level < NUM_CLIENT_OBJECT_TYPES, "identity < NUM_OBJECT_TYPES");
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) return;
  BRASK_VALIDATE(ObjectClassHasLevel(object->m_typeID, level), "object->IsA(type)");
  uint32_t dataOffset = ObjectLevelByteBase(level) + offset;
  BRASK_VALIDATE(dataOffset / 4 < object->m_fieldWords, "blockId < sizeof(data)/sizeof(DWORD)");
  BRASK_VALIDATE(handler, "mirror->handler");
  CheckWatched(object->m_typeID, object->m_activePlayer, level, dataOffset, bytes);
  if (!object->m_fieldHandlers) object->m_fieldHandlers = new CMirrorHandlerList(object->m_fieldWords);
  object->m_fieldHandlers->m_lists[dataOffset / 4].LinkNode(NewHandler(level, offset, bytes, handler, param, first),
                                                            BTPL_LINK_BEFORE);
  SetBit(object->m_fieldHandlers->m_bits, dataOffset / 4, true);
  uint32_t span = ((dataOffset % 4) + bytes + 3) / 4;
  if (span > object->m_fieldHandlers->m_span) object->m_fieldHandlers->m_span = span;
}

void ClntObjMgrRemoveObjectFieldHandler(uint64_t guid, uint32_t level, uint32_t offset, MIRRORHANDLER handler,
                                        void* param) {
  ++s_generation;
  ActivityScope activity;
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || !object->m_fieldHandlers || level >= NUM_CLIENT_OBJECT_TYPES) return;
  uint32_t word = (ObjectLevelByteBase(level) + offset) / 4;
  if (word >= object->m_fieldHandlers->m_words) return;
  RemoveFrom(object->m_fieldHandlers->m_lists[word], handler, param);
  SetBit(object->m_fieldHandlers->m_bits, word, !object->m_fieldHandlers->m_lists[word].IsEmpty());
}

void MirrorFreeTypeHandlers() {
  ++s_generation;
  for (auto& level : s_typeLists) {
    for (CMirrorWordList& list : level) FreeList(list);
  }
  memset(s_typeBits, 0, sizeof(s_typeBits));
  memset(s_classBits, 0, sizeof(s_classBits));
  memset(s_classLongBits, 0, sizeof(s_classLongBits));
  memset(s_typeSpans, 0, sizeof(s_typeSpans));
  memset(s_typeWhole, 0, sizeof(s_typeWhole));
  memset(s_typeDirect, 0, sizeof(s_typeDirect));
  memset(s_classSpans, 0, sizeof(s_classSpans));
}

uint32_t MirrorGeneration() { return s_generation; }

bool MirrorHasTypeHandler(uint32_t level, uint32_t offset) {
  if (level >= NUM_CLIENT_OBJECT_TYPES || offset / 4 >= ObjectLevelWords(level)) return false;
  return !s_typeLists[level][offset / 4].IsEmpty();
}

void ClntObjMgrFreeObjectHandlers(CGObject_C* object) {
  ++s_generation;
  delete object->m_fieldHandlers;
  object->m_fieldHandlers = nullptr;
}

// The lists registered at absolute word j of an object: per type, then its own.
static CMirrorWordList& TypeList(const uint8_t* levels, uint32_t word) {
  uint32_t level = levels[word];
  return s_typeLists[level][word - s_levelBaseWord[level]];
}

static CMirrorWordList* ObjectList(const CGObject_C* object, uint32_t word) {
  if (!object->m_fieldHandlers || word >= object->m_fieldHandlers->m_words) return nullptr;
  return &object->m_fieldHandlers->m_lists[word];
}

uint32_t MirrorNextHandlerWord(const CGObject_C* object, uint32_t word) {
  const uint64_t* typeBits = s_classBits[object->m_typeID];
  const uint64_t* own = object->m_fieldHandlers ? object->m_fieldHandlers->m_bits : nullptr;
  uint32_t words = object->m_fieldWords;
  while (word < words) {
    uint32_t i = word >> 6;
    uint64_t bits = typeBits[i] | (own ? own[i] : 0);
    bits &= ~uint64_t(0) << (word & 63);
    if (bits) {
      uint32_t found = (i << 6) + uint32_t(__builtin_ctzll(bits));
      return found < words ? found : words;
    }
    word = (i + 1) << 6;
  }
  return words;
}

uint32_t MirrorHandlerWords(const CGObject_C* object, uint64_t out[MIRROR_BIT_WORDS]) {
  const uint64_t* typeBits = s_classBits[object->m_typeID];
  const uint64_t* own = object->m_fieldHandlers ? object->m_fieldHandlers->m_bits : nullptr;
  uint32_t n = (object->m_fieldWords + 63) / 64;
  for (uint32_t i = 0; i < n; ++i) out[i] = typeBits[i] | (own ? own[i] : 0);
  return n;
}

// The last short mask worked out for an object without its own lists: blocks in a row
// mostly send the same words of objects of one class, and the answer depends only on
// the class, the object's word count, the mask and the per-type lists.
namespace {
struct SENTMEMO {
  bool valid;
  uint32_t generation;
  uint32_t typeId;
  uint32_t words;
  uint32_t maskWords;
  uint32_t mask[2];
  uint64_t out;
  // Every word of out has per-type ranges of exactly its own word only, run in their
  // own order: their old copies are whole words and their lists run straight.
  bool plain;
};
SENTMEMO s_sentMemo;
}  // namespace

static uint32_t SentHandlerWords(const CGObject_C* object, const uint32_t* mask, uint32_t maskWords,
                                 uint64_t out[MIRROR_BIT_WORDS]);

uint32_t MirrorSentHandlerWords(const CGObject_C* object, const uint32_t* mask, uint32_t maskWords,
                                uint64_t out[MIRROR_BIT_WORDS]) {
  // A block mostly sends one or two words of its mask, and the words past its last
  // sent one can reach nothing: only the bit words up to it are worked out.
  while (maskWords && !mask[maskWords - 1]) --maskWords;
  if (object->m_fieldHandlers || maskWords == 0 || maskWords > 2) return SentHandlerWords(object, mask, maskWords, out);
  SENTMEMO& memo = s_sentMemo;
  uint32_t high = maskWords == 2 ? mask[1] : 0;
  if (!memo.valid || memo.generation != s_generation || memo.typeId != object->m_typeID ||
      memo.words != object->m_fieldWords || memo.maskWords != maskWords || memo.mask[0] != mask[0] ||
      memo.mask[1] != high) {
    SentHandlerWords(object, mask, maskWords, out);
    memo = {true, s_generation, object->m_typeID, object->m_fieldWords, maskWords, {mask[0], high}, out[0], true};
    const uint8_t* levels = Levels(object);
    for (uint64_t rest = out[0]; rest; rest &= rest - 1) {
      uint32_t word = uint32_t(__builtin_ctzll(rest));
      uint32_t level = levels[word], at = word - s_levelBaseWord[level];
      memo.plain = memo.plain && s_typeWhole[level][at] && s_typeDirect[level][at];
    }
  }
  out[0] = memo.out;
  return 1;
}

// Whether bits (one bit word) are the plain words last worked out for this object.
static inline bool PlainWords(const CGObject_C* object, const uint64_t* bits, uint32_t bitWords) {
  const SENTMEMO& memo = s_sentMemo;
  return bitWords == 1 && !object->m_fieldHandlers && memo.valid && memo.plain && memo.out == bits[0] &&
         memo.generation == s_generation && memo.typeId == object->m_typeID && memo.words == object->m_fieldWords;
}

static uint32_t SentHandlerWords(const CGObject_C* object, const uint32_t* mask, uint32_t maskWords,
                                 uint64_t out[MIRROR_BIT_WORDS]) {
  const uint64_t* typeBits = s_classBits[object->m_typeID];
  const uint64_t* own = object->m_fieldHandlers ? object->m_fieldHandlers->m_bits : nullptr;
  uint32_t words = object->m_fieldWords;
  if (maskWords > 2 * MIRROR_BIT_WORDS) maskWords = 2 * MIRROR_BIT_WORDS;
  const uint32_t reachWords = (maskWords + 1) / 2;
  uint32_t sentLimit = maskWords * 32 < words ? maskWords * 32 : words;
  // The sent words as bits; below, widened to the words from which a range of the
  // widest span reaches a sent word.
  uint64_t reach[MIRROR_BIT_WORDS];
  for (uint32_t i = 0; i < reachWords; ++i) {
    uint64_t high = 2 * i + 1 < maskWords ? mask[2 * i + 1] : 0;
    reach[i] = mask[2 * i] | (high << 32);
  }
  uint32_t widest = s_classSpans[object->m_typeID];
  if (own && object->m_fieldHandlers->m_span > widest) widest = object->m_fieldHandlers->m_span;
  // A sent word with a range of its own word only needs no search: most are such.
  const uint64_t* longBits = s_classLongBits[object->m_typeID];
  for (uint32_t i = 0; i < reachWords; ++i) {
    uint64_t below = sentLimit >= (i + 1) * 64 ? ~uint64_t(0)
                     : sentLimit > i * 64      ? (uint64_t(1) << (sentLimit - i * 64)) - 1
                                               : 0;
    out[i] = (typeBits[i] | (own ? own[i] : 0)) & reach[i] & below;
  }
  if (widest <= 1) return reachWords;
  // Shifting down moves bits lower only: past the sent mask's last word all stays 0.
  for (uint32_t covered = 1; covered < widest; covered <<= 1) {
    uint64_t shifted[MIRROR_BIT_WORDS];
    ShiftDown(reach, covered, reachWords, shifted);
    for (uint32_t i = 0; i < reachWords; ++i) reach[i] |= shifted[i];
  }
  // The words of wider ranges (per type or own) that a sent word may lie in, each
  // checked against the widest range registered there.
  const uint8_t* levels = nullptr;
  for (uint32_t i = 0; i < reachWords; ++i) {
    uint64_t ownBits = own ? own[i] : 0;
    for (uint64_t bits = (longBits[i] | ownBits) & reach[i] & ~out[i]; bits; bits &= bits - 1) {
      uint32_t bit = uint32_t(__builtin_ctzll(bits));
      uint32_t j = (i << 6) + bit;
      if (j >= words) break;
      if (!levels) levels = ObjectLevelTable(object->m_typeID);
      uint32_t level = levels[j];
      uint32_t span = s_typeSpans[level][j - s_levelBaseWord[level]];
      if ((ownBits >> bit) & 1) {
        uint32_t ownSpan = ListSpan(object->m_fieldHandlers->m_lists[j]);
        if (ownSpan > span) span = ownSpan;
      }
      uint32_t end = j + span < sentLimit ? j + span : sentLimit;
      // Any sent word in [j, end), one mask word at a time.
      for (uint32_t k = j; k < end; k = (k | 31) + 1) {
        uint32_t top = (k | 31) + 1 < end ? 32 : end - (k & ~31u);
        uint32_t window = top == 32 ? ~0u : (1u << top) - 1;
        if (mask[k >> 5] & window & (~0u << (k & 31))) {
          out[i] |= uint64_t(1) << bit;
          break;
        }
      }
    }
  }
  return reachWords;
}

uint32_t MirrorNextWord(const uint64_t bits[MIRROR_BIT_WORDS], uint32_t word, uint32_t words) {
  while (word < words) {
    uint32_t i = word >> 6;
    uint64_t rest = bits[i] & (~uint64_t(0) << (word & 63));
    if (rest) {
      uint32_t found = (i << 6) + uint32_t(__builtin_ctzll(rest));
      return found < words ? found : words;
    }
    word = (i + 1) << 6;
  }
  return words;
}

// Copies the old bytes of every record of a list, ranges reaching beyond a smaller
// class (another player's private words) cut to the object's own words.
static void CopyOld(CMirrorWordList& list, const int16_t* slots, const uint8_t* data, uint8_t* mirror, uint32_t limit) {
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    uint32_t end = h->dataOffset + h->byteCount;
    uint32_t bytes = end <= limit ? h->byteCount : limit - h->dataOffset;
    CopyBytes(mirror + MirrorByte(slots, h->dataOffset), data + h->dataOffset, bytes);
  }
}

void MirrorTakeOldCopies(CGObject_C* object, const uint64_t* bits, uint32_t bitWords) {
  const uint8_t* levels = Levels(object);
  const int16_t* slots = Slots(object);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(object->m_obj);
  uint8_t* mirror = reinterpret_cast<uint8_t*>(object->m_objSaved);
  uint32_t words = object->m_fieldWords;
  uint32_t limit = words * 4;
  CMirrorHandlerList* own = object->m_fieldHandlers;
  if (PlainWords(object, bits, bitWords)) {
    for (uint64_t rest = bits[0]; rest; rest &= rest - 1) {
      uint32_t word = uint32_t(__builtin_ctzll(rest));
      memcpy(mirror + uint32_t(slots[word]) * 4, data + word * 4, 4);
    }
    return;
  }
  for (uint32_t i = 0; i < bitWords; ++i) {
    for (uint64_t rest = bits[i]; rest; rest &= rest - 1) {
      uint32_t word = (i << 6) + uint32_t(__builtin_ctzll(rest));
      if (word >= words) return;
      uint32_t level = levels[word];
      if (s_typeWhole[level][word - s_levelBaseWord[level]]) {
        memcpy(mirror + uint32_t(slots[word]) * 4, data + word * 4, 4);
      } else {
        CopyOld(TypeList(levels, word), slots, data, mirror, limit);
      }
      if (own && word < own->m_words) CopyOld(own->m_lists[word], slots, data, mirror, limit);
    }
  }
}

MirrorRun::MirrorRun(CGObject_C* object)
    : m_object(object), m_guid(object->GetGUID()), m_levels(Levels(object)), m_slots(Slots(object)) {}

MirrorRun::~MirrorRun() { m_pending.UnlinkAll(); }

// Joins the records of a list to the pending ones: at the front when first, else at the back.
static void JoinPending(CMirrorPendingList& pending, CMirrorWordList& list) {
  for (CMirrorHandler* h = list.Head(); h; h = list.Next(h)) {
    h->counter = h->span;
    pending.LinkNode(h, h->first ? BTPL_LINK_AFTER : BTPL_LINK_BEFORE);
  }
}

// Compares one record's bytes with its old copy and calls it when they differ; it is
// marked running meanwhile, and FinishRecord ends that once the next record is known.
static inline void RunRecord(CMirrorHandler* h, uint64_t guid, const uint8_t* data, const uint8_t* mirror,
                             const int16_t* slots, uint32_t limit) {
  h->running = 1;
  uint32_t bytes = h->dataOffset + h->byteCount <= limit ? h->byteCount : limit - h->dataOffset;
  const uint8_t* old = mirror + MirrorByte(slots, h->dataOffset);
  if (!SameBytes(data + h->dataOffset, old, bytes)) h->handler(guid, h->levelOffset, h->byteCount, old, h->param);
}

// A record whose removal was asked for during its call is freed now.
static void FinishRecord(CMirrorHandler* h) {
  if (h->removeRequested) {
    ++s_generation;
    delete h;
  } else {
    h->running = 0;
  }
}

// A list run straight from itself, as the pending ones would run it: a record removed
// by an earlier call is gone from the list, and one registered meanwhile (always at the
// back) is newer than the walk's start and ends it.
void MirrorRun::RunList(CMirrorWordList& list) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(m_object->m_obj);
  const uint8_t* mirror = reinterpret_cast<const uint8_t*>(m_object->m_objSaved);
  uint32_t limit = m_object->m_fieldWords * 4;
  const uint64_t newest = s_handlerSerial;
  for (CMirrorHandler* h = list.Head(); h && h->serial <= newest;) {
    RunRecord(h, m_guid, data, mirror, m_slots, limit);
    CMirrorHandler* next = list.Next(h);
    FinishRecord(h);
    h = next;
  }
}

void MirrorRun::Word(uint32_t word, bool selected, uint32_t advance) {
  for (CMirrorHandler* h = m_pending.Head(); h;) {
    CMirrorHandler* next = m_pending.Next(h);
    h->counter = h->counter > advance ? h->counter - advance : 0;
    if (!h->counter) m_pending.UnlinkNode(h);
    h = next;
  }
  uint32_t level = m_levels[word];
  CMirrorWordList& typeList = s_typeLists[level][word - s_levelBaseWord[level]];
  CMirrorWordList* own = ObjectList(m_object, word);
  // Records of one word that nothing else is pending with would join and leave the
  // pending ones within this word: they run from their list.
  if (m_pending.IsEmpty() && s_typeDirect[level][word - s_levelBaseWord[level]] && (!own || own->IsEmpty())) {
    if (selected) RunList(typeList);
    return;
  }
  JoinPending(m_pending, typeList);
  if (own) JoinPending(m_pending, *own);
  if (!selected) return;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(m_object->m_obj);
  const uint8_t* mirror = reinterpret_cast<const uint8_t*>(m_object->m_objSaved);
  uint32_t limit = m_object->m_fieldWords * 4;
  for (CMirrorHandler* h = m_pending.Head(); h;) {
    h->counter = 1;  // compared once per walk
    RunRecord(h, m_guid, data, mirror, m_slots, limit);
    CMirrorHandler* next = m_pending.Next(h);
    FinishRecord(h);
    h = next;
  }
}

// The first sent word in [from, limit), else limit.
static uint32_t NextSent(const uint32_t* mask, uint32_t maskWords, uint32_t from, uint32_t limit) {
  while (from < limit && (from >> 5) < maskWords) {
    uint32_t rest = mask[from >> 5] & (~0u << (from & 31));
    if (rest) {
      uint32_t found = (from & ~31u) + uint32_t(__builtin_ctz(rest));
      return found < limit ? found : limit;
    }
    from = (from | 31) + 1;
  }
  return limit;
}

void MirrorRun::Sent(const uint64_t* bits, uint32_t bitWords, const uint32_t* mask, uint32_t maskWords) {
  // Only the words where a needed handler starts or a sent word lies matter: the walk
  // jumps between them, the pending ranges counted down by the words jumped.
  uint32_t words = m_object->m_fieldWords;
  // Every bit past the words written is clear.
  uint32_t limit = bitWords * 64 < words ? bitWords * 64 : words;
  uint32_t last = 0;
  uint32_t j = MirrorNextWord(bits, 0, limit);
  if (Idle() && PlainWords(m_object, bits, bitWords)) {
    // Each word is sent, and with nothing pending its list runs straight from it, as
    // Word would run it, until a handler changes the lists: the rest is walked as usual.
    const uint32_t generation = s_generation;
    uint64_t rest = bits[0];
    for (; rest && s_generation == generation; rest &= rest - 1) {
      last = uint32_t(__builtin_ctzll(rest));
      RunList(TypeList(m_levels, last));
    }
    if (!rest) return;
    j = uint32_t(__builtin_ctzll(rest));
  }
  for (; j < limit;) {
    bool selected = (j >> 5) < maskWords && ((mask[j >> 5] >> (j & 31)) & 1);
    Word(j, selected, j - last);
    last = j;
    uint32_t next = MirrorNextWord(bits, j + 1, limit);
    if (!Idle()) {
      uint32_t sent = NextSent(mask, maskWords, j + 1, next);
      if (sent < next) next = sent;
    }
    j = next;
  }
}
