// Change handlers on update fields: registered per type (every object whose class
// includes a level) or per object, on a byte range of watched words; run after a
// whole update message was applied, with the old bytes, when the bytes changed.
//
// Registrations are the program's own calls: a range on a word without an old copy
// is a fatal error. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "ObjectFields.h"

class CGObject_C;

// 64-bit words of a bit per field word.
#define MIRROR_BIT_WORDS ((OBJECT_MAX_FIELDS + 63) / 64)

// (guid, byte offset within the level, byte count, old bytes, parameter).
typedef int32_t (*MIRRORHANDLER)(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);

struct CMirrorHandler {
  TSLink<CMirrorHandler> m_wordLink;
  TSLink<CMirrorHandler> m_pendingLink;
  MIRRORHANDLER handler = nullptr;
  void* param = nullptr;
  uint32_t counter = 0;
  uint32_t dataOffset = 0;  // byte offset in the data block
  uint32_t byteCount = 0;
  uint32_t levelOffset = 0;  // byte offset within the level, as the handler is told
  uint32_t span = 1;         // the words the range touches, from its first
  uint32_t level = 0;
  uint64_t serial = 0;  // registration order: a record newer than a walk's start is not its own
  uint8_t first = 0;
  uint8_t running = 0;
  uint8_t removeRequested = 0;
};

struct MirrorWordLink {
  static TSLink<CMirrorHandler>* Link(CMirrorHandler* node, int32_t) { return &node->m_wordLink; }
};
struct MirrorPendingLink {
  static TSLink<CMirrorHandler>* Link(CMirrorHandler* node, int32_t) { return &node->m_pendingLink; }
};
typedef TSList<CMirrorHandler, MirrorWordLink> CMirrorWordList;
typedef TSList<CMirrorHandler, MirrorPendingLink> CMirrorPendingList;

// An object's per-object lists, one per field word of its class.
struct CMirrorHandlerList {
  explicit CMirrorHandlerList(uint32_t words);
  ~CMirrorHandlerList();
  uint32_t m_words;
  CMirrorWordList* m_lists;
  uint64_t m_bits[MIRROR_BIT_WORDS];  // words whose list holds a handler
  uint32_t m_span = 0;                // the most words a range registered here has covered
};

void ClntObjMgrAddTypeFieldHandler(uint32_t level, uint32_t offset, uint32_t bytes, MIRRORHANDLER handler, void* param,
                                   int32_t first);
void ClntObjMgrRemoveTypeFieldHandler(uint32_t level, uint32_t offset, MIRRORHANDLER handler, void* param);
// Nothing for a GUID that is not active.
void ClntObjMgrAddObjectFieldHandler(uint64_t guid, uint32_t level, uint32_t offset, uint32_t bytes,
                                     MIRRORHANDLER handler, void* param, int32_t first);
void ClntObjMgrRemoveObjectFieldHandler(uint64_t guid, uint32_t level, uint32_t offset, MIRRORHANDLER handler,
                                        void* param);
// Frees every per-type handler (manager shutdown) or one object's handlers.
void MirrorFreeTypeHandlers();
// Changes with every registration, removal or freeing of a handler: what was worked
// out from the handlers still holds while it is unchanged.
uint32_t MirrorGeneration();
// Whether a per-type handler watches the word at a level's byte offset.
bool MirrorHasTypeHandler(uint32_t level, uint32_t offset);
void ClntObjMgrFreeObjectHandlers(CGObject_C* object);

// Used by the update messages: before the words of an object whose bits are set
// (bitWords 64-bit words of bits) are written, the old copies of every handler
// registered at them; and the pass that compares and calls.
void MirrorTakeOldCopies(CGObject_C* object, const uint64_t* bits, uint32_t bitWords);
// Every word that has a handler (per type or own), as bits; returns the bit words
// written, those of all the object's words.
uint32_t MirrorHandlerWords(const CGObject_C* object, uint64_t out[MIRROR_BIT_WORDS]);
// The first word at or after word that has a handler (per type or own); the
// object's word count when none. The walks skip the words in between.
uint32_t MirrorNextHandlerWord(const CGObject_C* object, uint32_t word);
// The handler words a values block needs, as bits: its mask (maskWords 32-bit words, a
// bit per field word) names the words sent, and only a handler whose range holds a
// sent word is ever compared, so the others need neither their old copies nor the walk.
// Returns the bit words written: every bit past them is clear.
uint32_t MirrorSentHandlerWords(const CGObject_C* object, const uint32_t* mask, uint32_t maskWords,
                                uint64_t out[MIRROR_BIT_WORDS]);
// The first word at or after word whose bit is set; words when none.
uint32_t MirrorNextWord(const uint64_t bits[MIRROR_BIT_WORDS], uint32_t word, uint32_t words);
class MirrorRun {
public:
  explicit MirrorRun(CGObject_C* object);
  ~MirrorRun();
  // Word j, advance words after the last one walked: drop finished handlers, add those
  // of the word, run the pending ones when the word is selected.
  void Word(uint32_t word, bool selected, uint32_t advance = 1);
  bool Idle() const { return m_pending.IsEmpty(); }
  // The walk of a values block: the handler words (bitWords 64-bit words of bits, as
  // MirrorSentHandlerWords gives them) with the words sent (maskWords 32-bit words).
  void Sent(const uint64_t* bits, uint32_t bitWords, const uint32_t* mask, uint32_t maskWords);

private:
  void RunList(CMirrorWordList& list);
  CGObject_C* m_object;
  uint64_t m_guid;
  const uint8_t* m_levels;
  const int16_t* m_slots;
  CMirrorPendingList m_pending;
};
