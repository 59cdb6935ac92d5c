// The object-update messages: SMSG_UPDATE_OBJECT walked in passes (out of range
// first, class-P objects, the rest, then hooks and change handlers), its
// compressed form and SMSG_DESTROY_OBJECT.
#include <cstring>

#include "Base/CDataStore.h"
#include "MoveInfo.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMgrInternal.h"
#include "ObjectMirror.h"
#include "SComp.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitMovement.h"
#include "WDataStore.h"

namespace {

#define MASK_WORDS 27u

enum BLOCK_TYPE : uint8_t {
  UPDATETYPE_VALUES = 0,
  UPDATETYPE_MOVEMENT = 1,
  UPDATETYPE_CREATE = 2,
  UPDATETYPE_OUT_OF_RANGE = 3,
  UPDATETYPE_NEAR_OBJECTS = 4,
};

uint32_t s_localPlayerUpdates;

// What pass 2 worked out for a values block of an object's first 64 words, kept for
// pass 3 while no handler changed and no object left a table in between (the object
// found by its GUID is then the same): the object, the block's mask (at most two
// words), the handler words it needs and where the block ends.
#define KEPT_BLOCKS 64u
struct KEPTBLOCK {
  CGObject_C* object;
  uint32_t generation;
  uint32_t removals;
  uint32_t end;
  uint32_t maskWords;
  uint32_t mask[2];
  uint64_t bits;
};

// One message being applied. A protocol error stops it: what was applied stays.
struct UPDATECTX {
  // kept is read only where keptBlocks says it was written.
  UPDATECTX(CClientObjectManager* m, CDataStore* store, uint32_t t, uint32_t number)
      : mgr(m), msg(store), time(t), serial(number) {}
  CClientObjectManager* mgr;
  CDataStore* msg;
  uint32_t time;
  uint32_t serial;  // this message's number, stamped on each object whose values it reads
  bool failed = false;
  uint32_t block = 0;       // the block being read, counted from the message's first
  uint64_t keptBlocks = 0;  // a bit per entry of kept that holds its block
  KEPTBLOCK kept[KEPT_BLOCKS];
};

// The block being read, when it is still as kept.
const KEPTBLOCK* Kept(const UPDATECTX& ctx) {
  if (ctx.block >= KEPT_BLOCKS || !((ctx.keptBlocks >> ctx.block) & 1)) return nullptr;
  const KEPTBLOCK& kept = ctx.kept[ctx.block];
  if (kept.generation != MirrorGeneration() || kept.removals != ClntObjMgrTableRemovals()) return nullptr;
  return &kept;
}

void Fail(UPDATECTX& ctx, const char* text) {
  if (ctx.failed) return;
  ctx.failed = true;
  ObjectClientLogProtocol("SMSG_UPDATE_OBJECT dropped: %s", text);
}

inline bool OverRead(const CDataStore* msg) { return msg->m_read > msg->m_size; }

uint32_t Left(const CDataStore* msg) { return OverRead(msg) ? 0 : msg->m_size - msg->m_read; }

// The next bytes of the message when they are already in its buffer, else null: a
// message is read a few bytes at a time, and the store's own calls are left for the
// rest (fetching, an over-read, a store not finalised).
inline const uint8_t* Buffered(const CDataStore* msg, uint32_t bytes) {
  uint32_t at = msg->m_read;
  if (at > msg->m_size || bytes > msg->m_size - at || at < msg->m_base ||
      uint64_t{at} + bytes > uint64_t{msg->m_base} + msg->m_alloc)
    return nullptr;
  return msg->m_data + (at - msg->m_base);
}

inline void Read8(CDataStore* msg, uint8_t& val) {
  if (const uint8_t* at = Buffered(msg, 1)) {
    val = *at;
    ++msg->m_read;
  } else {
    msg->Get8(val);
  }
}

inline void Read64(CDataStore* msg, uint64_t& val) {
  if (const uint8_t* at = Buffered(msg, 8)) {
    memcpy(&val, at, 8);
    msg->m_read += 8;
  } else {
    msg->Get64(val);
  }
}

// As GetDataInSitu: null (and an over-read) when the bytes are not there.
inline const uint8_t* ReadInSitu(CDataStore* msg, uint32_t bytes) {
  if (const uint8_t* at = Buffered(msg, bytes)) {
    msg->m_read += bytes;
    return at;
  }
  void* at = nullptr;
  msg->GetDataInSitu(at, bytes);
  return static_cast<const uint8_t*>(at);
}

void Skip(CDataStore* msg, uint32_t bytes) {
  if (bytes) ReadInSitu(msg, bytes);
}

// A block's mask up to its last non-zero word: the words past it (of the 27 a mask
// may have) are 0 and neither kept nor walked.
struct UPDATEMASK {
  uint32_t bits[MASK_WORDS];
  uint32_t words;
};

inline bool ReadMask(UPDATECTX& ctx, UPDATEMASK& mask) {
  uint8_t blocks = 0;
  Read8(ctx.msg, blocks);
  mask.words = 0;
  if (blocks > MASK_WORDS) {
    Fail(ctx, "update mask of more than 27 words");
    return false;
  }
  const uint8_t* at = blocks ? ReadInSitu(ctx.msg, blocks * 4u) : nullptr;
  if (OverRead(ctx.msg)) {
    Fail(ctx, "message ends inside an update mask");
    return false;
  }
  // Word by word: a copy of a length known only here would be a library call.
  for (uint32_t w = 0; w < blocks; ++w) memcpy(&mask.bits[w], at + 4 * w, 4);
  mask.words = blocks;
  while (mask.words && !mask.bits[mask.words - 1]) --mask.words;
  return true;
}

// Keeps a values block read up to end, its handler words worked out from its mask.
void Keep(UPDATECTX& ctx, CGObject_C* object, const UPDATEMASK& mask, uint64_t bits, uint32_t end) {
  if (ctx.block >= KEPT_BLOCKS || mask.words > 2) return;
  KEPTBLOCK& kept = ctx.kept[ctx.block];
  kept = {object, MirrorGeneration(), ClntObjMgrTableRemovals(), end, mask.words, {mask.bits[0], 0}, bits};
  if (mask.words == 2) kept.mask[1] = mask.bits[1];
  ctx.keptBlocks |= uint64_t(1) << ctx.block;
}

bool Bit(const UPDATEMASK& mask, uint32_t j) { return (j >> 5) < mask.words && ((mask.bits[j >> 5] >> (j & 31)) & 1); }

// Counted in place: without a population-count instruction in the target the builtin
// is a library call per word.
inline uint32_t BitsIn(uint32_t x) {
  x -= (x >> 1) & 0x55555555u;
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return (x * 0x01010101u) >> 24;
}

inline uint32_t CountBits(const UPDATEMASK& mask) {
  uint32_t n = 0;
  for (uint32_t w = 0; w < mask.words; ++w) n += BitsIn(mask.bits[w]);
  return n;
}

void SkipValues(UPDATECTX& ctx) {
  UPDATEMASK mask;
  if (!ReadMask(ctx, mask)) return;
  Skip(ctx.msg, CountBits(mask) * 4);
}

// A mask naming words beyond the object would write outside its block: refused.
bool MaskFits(UPDATECTX& ctx, const UPDATEMASK& mask, uint32_t words) {
  uint32_t w = words >> 5;
  bool beyond = mask.words > w + 1 || (mask.words == w + 1 && (mask.bits[w] & ~((uint32_t(1) << (words & 31)) - 1)));
  if (beyond) Fail(ctx, "update mask names a word beyond the object");
  return !beyond;
}

// Values into a data block of words words; old copies only for a live object.
void ReadValues(UPDATECTX& ctx, CGObject_C* object, uint32_t* data, uint32_t words, bool takeOld, bool zeroUnsent) {
  UPDATEMASK mask;
  if (!ReadMask(ctx, mask) || !MaskFits(ctx, mask, words)) return;
  uint32_t count = CountBits(mask);
  if (count * 4 > Left(ctx.msg)) {
    Fail(ctx, "message ends inside update values");
    return;
  }
  // Every handler's range starts at its own word, not yet written: all old copies
  // may be taken before the values.
  // A values block compares only the handlers whose range holds a sent word, so only
  // theirs are needed. Every handler's copy is taken when the block is a create block
  // for a live object (it zeroes the unsent words and compares every handler), and when
  // an earlier block of this message read the object: its comparisons are made against
  // the copies of the object's last block.
  uint64_t copied[MIRROR_BIT_WORDS];
  uint32_t bitWords = 0;
  bool keep = false;
  if (takeOld && object) {
    bool every = zeroUnsent || object->m_valuesSerial == ctx.serial;
    object->m_valuesSerial = ctx.serial;
    if (every) {
      bitWords = MirrorHandlerWords(object, copied);
    } else {
      bitWords = MirrorSentHandlerWords(object, mask.bits, mask.words, copied);
      keep = bitWords == 1;
    }
    MirrorTakeOldCopies(object, copied, bitWords);
  }
  if (zeroUnsent) {
    for (uint32_t j = 0; j < words; ++j) {
      if (!Bit(mask, j)) data[j] = 0;
    }
  }
  // The mask fits the object: its set bits, in increasing order, are the values,
  // all inside the message (counted above).
  if (count) {
    const uint8_t* values = ReadInSitu(ctx.msg, count * 4);
    for (uint32_t w = 0; w < mask.words; ++w) {
      for (uint32_t bits = mask.bits[w]; bits; bits &= bits - 1, values += 4)
        memcpy(&data[(w << 5) + uint32_t(__builtin_ctz(bits))], values, 4);
    }
  }
  if (keep) Keep(ctx, object, mask, copied[0], ctx.msg->m_read);
}

void ReadCreateFields(CDataStore* msg, CMovementInit& init) {
  msg->Get32(init.createFlags).Get32(init.createValues[0]).Get32(init.createValues[1]).Get64(init.victim);
  if (init.createFlags & 0x2) msg->Get32(init.timeValue);
}

void SkipCreateFields(CDataStore* msg) {
  uint32_t flags = 0;
  msg->Get32(flags);
  Skip(msg, (flags & 0x2) ? 20 : 16);
}

void SysMsg(const char* text, uint32_t category) { SysMsgAdd(text, SYSMSG_INFO, category); }

void ValuesBlock(UPDATECTX& ctx, bool passP) {
  uint64_t guid = 0;
  Read64(ctx.msg, guid);
  if (ObjectGuidIsClassP(guid) != passP) {
    SkipValues(ctx);
    return;
  }
  SysMsg("Updating unit data", 0x20);
  if (guid == ctx.mgr->m_activePlayer) ++s_localPlayerUpdates;
  ctx.mgr->m_currentUpdate = guid;
  bool revived = false;
  CGObject_C* object = ClntObjMgrGetOrRevive(guid, &revived);
  if (!object) {
    SkipValues(ctx);
    char text[96];
    snprintf(text, sizeof(text), "Failed to update object data.  Object (0x%016llX) unknown to client!",
             static_cast<unsigned long long>(guid));
    Fail(ctx, text);
    return;
  }
  ReadValues(ctx, object, object->m_obj, object->m_fieldWords, true, false);
  if (revived) object->Reenable();
}

void MovementBlock(UPDATECTX& ctx, bool passP) {
  if (passP) {
    Skip(ctx.msg, 8);
    MoveInitSkip(*ctx.msg);
    return;
  }
  SysMsg("Updating unit movement", 0xA0);
  uint64_t guid = 0;
  ctx.msg->Get64(guid);
  ctx.mgr->m_currentUpdate = guid;
  CMovementInit init;
  MoveInitRead(*ctx.msg, init);
  if (OverRead(ctx.msg)) {
    Fail(ctx, "message ends inside a movement block");
    return;
  }
  if (UnitIsActiveMover(guid)) return;
  bool revived = false;
  CGObject_C* object = ClntObjMgrGetOrRevive(guid, &revived);
  if (!object) {
    char text[104];
    snprintf(text, sizeof(text), "Failed to update object movement.  Object (0x%016llX) unknown to client!",
             static_cast<unsigned long long>(guid));
    Fail(ctx, text);
    return;
  }
  // Only units move; a movement block for anything else is ignored.
  if (object->GetTypeMask() & 0x08) static_cast<CGUnit_C*>(object)->UpdateMovement(ctx.time, init);
  if (revived) object->Reenable();
}

void UpdateFromCreate(UPDATECTX& ctx, CGObject_C* object) {
  SysMsg("Updating unit data", 0x20);
  if (object->GetTypeMask() & 0x08) {
    CMovementInit init;
    MoveInitRead(*ctx.msg, init);
    ReadCreateFields(ctx.msg, init);
    if (OverRead(ctx.msg)) return Fail(ctx, "message ends inside a create block");
    static_cast<CGUnit_C*>(object)->UpdateFromCreate(ctx.time, init);
  } else {
    MoveInitSkip(*ctx.msg);
    SkipCreateFields(ctx.msg);
  }
  ReadValues(ctx, object, object->m_obj, object->m_fieldWords, true, true);
}

void CreateBlock(UPDATECTX& ctx, bool passP) {
  uint64_t guid = 0;
  uint8_t typeId = 0;
  ctx.msg->Get64(guid).Get8(typeId);
  if (ObjectGuidIsClassP(guid) != passP) {
    MoveInitSkip(*ctx.msg);
    SkipCreateFields(ctx.msg);
    SkipValues(ctx);
    return;
  }
  ctx.mgr->m_currentUpdate = guid;
  bool revived = false;
  if (CGObject_C* object = ClntObjMgrGetOrRevive(guid, &revived)) {
    UpdateFromCreate(ctx, object);
    if (revived) object->Reenable();
    return;
  }
  if (typeId < 1 || typeId >= NUM_CLIENT_OBJECT_TYPES) return Fail(ctx, "create block of type id 0 or above 7");
  CMovementInit init;
  MoveInitRead(*ctx.msg, init);
  ReadCreateFields(ctx.msg, init);
  if (OverRead(ctx.msg)) return Fail(ctx, "message ends inside a create block");
  // The allocation sizes the active player's block by this GUID; a block that makes no
  // object leaves the active player as it was.
  uint64_t previousActive = ctx.mgr->m_activePlayer;
  if (init.createFlags & 0x1) ctx.mgr->m_activePlayer = guid;
  OBJECTSTORAGE storage;
  CGObject_C* memory = ClntObjMgrAllocObject(guid, typeId, &storage);
  if (!memory) {
    ctx.mgr->m_activePlayer = previousActive;
    return Fail(ctx, "object");
  }
  ReadValues(ctx, nullptr, storage.data, storage.fieldWords, false, false);
  // Values cut short or beyond the object make no object; nor does a player without
  // its look from the create block.
  char why[128];
  bool noLook = !ctx.failed && typeId == 4 && !CGPlayer_C::CheckCreateData(storage.data, why, sizeof(why));
  if (ctx.failed || noLook) {
    ClntObjMgrFreeUnconstructed(memory, storage);
    ctx.mgr->m_activePlayer = previousActive;
    if (noLook) Fail(ctx, why);
    return;
  }
  CGObject_C* object = ClntObjMgrConstructObject(memory, storage, ctx.time, init);
  ClntObjMgrInsertNew(object);
}

bool GuidListFits(UPDATECTX& ctx, uint32_t count) {
  if (count == 0) {
    Fail(ctx, "count > 0");
    return false;
  }
  if (count > Left(ctx.msg) / 8) {
    Fail(ctx, "GUID list longer than the message");
    return false;
  }
  return true;
}

void OutOfRangeBlock(UPDATECTX& ctx) {
  uint32_t count = 0;
  ctx.msg->Get32(count);
  if (!GuidListFits(ctx, count)) return;
  uint32_t start = ctx.msg->m_read;
  uint32_t classP = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t guid = 0;
    ctx.msg->Get64(guid);
    if (ObjectGuidIsClassP(guid)) {
      ++classP;
    } else if (guid != ctx.mgr->m_activePlayer) {
      ClntObjMgrForgetObject(guid);
    }
  }
  if (!classP) return;
  // Class-O objects leave before the class-P objects they may refer to.
  ctx.msg->m_read = start;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t guid = 0;
    ctx.msg->Get64(guid);
    if (ObjectGuidIsClassP(guid)) ClntObjMgrForgetObject(guid);
  }
}

void NearObjectsBlock(UPDATECTX& ctx, bool passP) {
  uint32_t count = 0;
  ctx.msg->Get32(count);
  if (!GuidListFits(ctx, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t guid = 0;
    ctx.msg->Get64(guid);
    if (guid == ctx.mgr->m_activePlayer || ObjectGuidIsClassP(guid) != passP) continue;
    ctx.mgr->m_currentUpdate = guid;
    ClntObjMgrRememberObject(guid);
  }
}

void ProcessBlocks(UPDATECTX& ctx, uint32_t first, uint32_t count, bool passP) {
  for (uint32_t i = first; i < count && !ctx.failed; ++i) {
    ctx.block = i;
    uint8_t type = 0xFF;
    Read8(ctx.msg, type);
    switch (type) {
      case UPDATETYPE_VALUES: ValuesBlock(ctx, passP); break;
      case UPDATETYPE_MOVEMENT: MovementBlock(ctx, passP); break;
      case UPDATETYPE_CREATE: CreateBlock(ctx, passP); break;
      case UPDATETYPE_NEAR_OBJECTS: NearObjectsBlock(ctx, passP); break;
      default: {
        char text[64];
        snprintf(text, sizeof(text), "Unknown client update packet type (%d)!", int(type));
        Fail(ctx, text);
        return;
      }
    }
    if (OverRead(ctx.msg)) Fail(ctx, "message ends inside a block");
  }
}

// Pass 3 of a values block, or (all) every word of a re-created object.
void RunValueHandlers(UPDATECTX& ctx, CGObject_C* object, bool all) {
  UPDATEMASK mask;
  uint64_t sent[MIRROR_BIT_WORDS];
  uint32_t bitWords = 0;
  const KEPTBLOCK* kept = all ? nullptr : Kept(ctx);
  if (kept) {
    // Read as pass 2 read it: the same object, mask and handler words.
    object = kept->object;
    ctx.msg->m_read = kept->end;
    mask.words = kept->maskWords;
    memcpy(mask.bits, kept->mask, sizeof(kept->mask));
    sent[0] = kept->bits;
    bitWords = 1;
  } else {
    if (!all) {
      uint64_t guid = 0;
      Read64(ctx.msg, guid);
      object = ClntObjMgrFindObject(guid);
      if (!object) {
        SkipValues(ctx);
        return;
      }
    }
    if (!ReadMask(ctx, mask) || !MaskFits(ctx, mask, object->m_fieldWords)) return;
    Skip(ctx.msg, CountBits(mask) * 4);
  }
  uint32_t words = object->m_fieldWords;
  MirrorRun run(object);
  if (all) {
    for (uint32_t j = 0; j < words; ++j) {
      if (run.Idle()) j = MirrorNextHandlerWord(object, j);
      if (j >= words) break;
      run.Word(j, true);
    }
    return;
  }
  if (!kept) bitWords = MirrorSentHandlerWords(object, mask.bits, mask.words, sent);
  run.Sent(sent, bitWords, mask.bits, mask.words);
}

void RunCreateHooks(UPDATECTX& ctx) {
  uint64_t guid = 0;
  uint8_t typeId = 0;
  ctx.msg->Get64(guid).Get8(typeId);
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) return Fail(ctx, "obj");
  CMovementInit init;
  MoveInitRead(*ctx.msg, init);
  ReadCreateFields(ctx.msg, init);
  if (object->IsCreated()) {
    RunValueHandlers(ctx, object, true);
  } else {
    object->OnCreated(ctx.time, init);
    SkipValues(ctx);
  }
}

void RunHooks(UPDATECTX& ctx, uint32_t count) {
  for (uint32_t i = 0; i < count && !ctx.failed; ++i) {
    ctx.block = i;
    uint8_t type = 0xFF;
    Read8(ctx.msg, type);
    switch (type) {
      case UPDATETYPE_VALUES: RunValueHandlers(ctx, nullptr, false); break;
      case UPDATETYPE_MOVEMENT:
        Skip(ctx.msg, 8);
        MoveInitSkip(*ctx.msg);
        break;
      case UPDATETYPE_CREATE: RunCreateHooks(ctx); break;
      case UPDATETYPE_OUT_OF_RANGE:
      case UPDATETYPE_NEAR_OBJECTS: {
        uint32_t n = 0;
        ctx.msg->Get32(n);
        Skip(ctx.msg, n * 8);
        break;
      }
      default: return Fail(ctx, "unknown block type in the hook pass");
    }
  }
}

}  // namespace

int32_t ClntObjMgrOnUpdateObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  CClientObjectManager* mgr = ClntObjMgrGetCurrent();
  if (!mgr) {
    ObjectClientLogProtocol("SMSG_UPDATE_OBJECT without an object manager: dropped");
    msg->m_read = msg->m_size;
    return 1;
  }
  static uint32_t s_serial = 0;
  if (++s_serial == 0) s_serial = 1;  // 0 is a new object's stamp
  UPDATECTX ctx(mgr, msg, time, s_serial);
  uint32_t blockCount = 0;
  uint8_t hasClassP = 0;
  msg->Get32(blockCount).Get8(hasClassP);
  uint32_t first = msg->m_read;
  // Every block takes at least 9 bytes: a larger count cannot be real.
  if (OverRead(msg) || blockCount > Left(msg) / 9) {
    Fail(ctx, "block count beyond the message");
  } else {
    uint32_t start = 0;
    uint8_t type = 0xFF;
    if (blockCount) msg->Get8(type);
    if (blockCount && type == UPDATETYPE_OUT_OF_RANGE) {
      OutOfRangeBlock(ctx);
      start = 1;
    } else {
      msg->m_read = first;
    }
    uint32_t passStart = msg->m_read;
    s_localPlayerUpdates = 0;
    uint64_t activePlayer = mgr->m_activePlayer;
    if (hasClassP && !ctx.failed) {
      ProcessBlocks(ctx, start, blockCount, true);
      msg->m_read = passStart;
    }
    if (!ctx.failed) ProcessBlocks(ctx, start, blockCount, false);
    mgr->m_currentUpdate = 0;
    if (!ctx.failed && s_localPlayerUpdates > 1) Fail(ctx, "s_localPlayerUpdates <= 1");
    if (!ctx.failed) {
      msg->m_read = first;
      RunHooks(ctx, blockCount);
    }
    if (!ctx.failed && mgr->m_activePlayer != activePlayer && ObjectClientHooks().partyActivePlayerChanged) {
      ObjectClientHooks().partyActivePlayerChanged(mgr->m_activePlayer);
    }
  }
  mgr->m_currentUpdate = 0;
  // Revived objects end their re-enabling even when the message was cut short.
  while (CGObject_C* o = mgr->m_reenable.Head()) {
    o->m_linkB.Unlink();
    o->PostReenable();
  }
  if (ctx.failed) msg->m_read = msg->m_size;
  return 1;
}

int32_t ClntObjMgrOnCompressedUpdateObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint32_t size = 0;
  msg->Get32(size);
  uint32_t left = Left(msg);
  if (OverRead(msg) || size == 0 || size > OBJECT_UPDATE_MAX_INFLATED || left == 0) {
    ObjectClientLogProtocol("SMSG_COMPRESSED_UPDATE_OBJECT declaring %u bytes: dropped", size);
    msg->m_read = msg->m_size;
    return 1;
  }
  void* source = nullptr;
  msg->GetDataInSitu(source, left);
  uint8_t* buffer = static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__));
  uint32_t produced = size;
  int32_t status = SCompZlibDecompress(buffer, &produced, source, left);
  if (status != 0 || produced != size) {
    ObjectClientLogProtocol("SMSG_COMPRESSED_UPDATE_OBJECT inflates to other than %u bytes: dropped", size);
  } else {
    WDataStore store;
    store.PutData(buffer, size);
    store.Finalize();
    ClntObjMgrOnUpdateObject(nullptr, SMSG_UPDATE_OBJECT, time, &store);
    if (!store.IsRead()) ObjectClientLogProtocol("SMSG_COMPRESSED_UPDATE_OBJECT not read exactly");
  }
  SMemFree(buffer, __FILE__, __LINE__);
  return 1;
}

int32_t ClntObjMgrOnDestroyObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint64_t guid = 0;
  msg->Get64(guid);
  CClientObjectManager* mgr = ClntObjMgrGetCurrent();
  if (OverRead(msg) || !mgr) {
    ObjectClientLogProtocol("SMSG_DESTROY_OBJECT malformed or without a manager: dropped");
    msg->m_read = msg->m_size;
    return 1;
  }
  ClntObjMgrForgetObject(guid);
  if (CGObject_C* o = mgr->m_waiting.Find(guid)) {
    mgr->m_waiting.Remove(o, guid);
    o->m_linkA.Unlink();
    ClntObjMgrFreeObject(o);
  }
  return 1;
}
