/*
 * Writes and reads the spell target block, letting the 16-bit flag word decide which fields
 * follow. Both directions test the same masks in the same order, so a change to one must be made
 * in the other or later fields shift. The flags are stored as given; neither side checks that they
 * make sense together.
 */
#include "SpellTargets.h"

#include <cstring>

#include "Base/CDataStore.h"

static void PutPoint(CDataStore* msg, const NQuorrel::C3Vector& p) { msg->PutFloat(p.x).PutFloat(p.y).PutFloat(p.z); }

static void GetPoint(CDataStore* msg, NQuorrel::C3Vector* p) { msg->GetFloat(p->x).GetFloat(p->y).GetFloat(p->z); }

void SpellWriteTargets(const SpellCastTargets& targets, CDataStore* msg) {
  uint16_t flags = targets.targetFlags;
  msg->Put16(flags);
  // Flags 0x42 write 2 + 8 + 12 = 22 bytes: flags, unit GUID and destination.
  if (flags & SPELL_TARGET_UNIT_GUID_MASK) msg->Put64(targets.unitTarget);
  if (flags & SPELL_TARGET_ITEM_GUID_MASK) msg->Put64(targets.itemTarget);
  if (flags & SPELL_TARGET_SOURCE_LOCATION) PutPoint(msg, targets.source);
  if (flags & SPELL_TARGET_DEST_LOCATION) PutPoint(msg, targets.destination);
  if (flags & SPELL_TARGET_STRING) {
    // The field is always its full width; a text filling it loses its last char to
    // the terminator.
    char field[SPELL_TARGET_STRING_CHARS] = {};
    // Stops at 127 chars, so the zeroed last byte survives and no stale memory is sent.
    memcpy(field, targets.text, strnlen(targets.text, SPELL_TARGET_STRING_CHARS - 1));
    msg->PutData(field, SPELL_TARGET_STRING_CHARS);
  }
}

bool SpellReadTargets(SpellCastTargets* targets, CDataStore* msg) {
  *targets = SpellCastTargets{};
  uint32_t start = msg->m_read;
  uint16_t flags = 0;
  msg->Get16(flags);
  targets->targetFlags = flags;
  if (flags & SPELL_TARGET_UNIT_GUID_MASK) msg->Get64(targets->unitTarget);
  if (flags & SPELL_TARGET_ITEM_GUID_MASK) msg->Get64(targets->itemTarget);
  if (flags & SPELL_TARGET_SOURCE_LOCATION) GetPoint(msg, &targets->source);
  if (flags & SPELL_TARGET_DEST_LOCATION) GetPoint(msg, &targets->destination);
  if (flags & SPELL_TARGET_STRING) {
    msg->GetData(targets->text, SPELL_TARGET_STRING_CHARS);
    // The server's field need not hold a terminator.
    targets->text[SPELL_TARGET_STRING_CHARS - 1] = '\0';
  }
  // A read position beyond the size marks a short message; the start test covers one already
  // overrun before this block.
  return start <= msg->m_size && msg->m_read <= msg->m_size;
}

SPELLVISUALTARGETS SpellVisualTargetsOf(const SpellCastTargets& targets) {
  return SPELLVISUALTARGETS{targets.targetFlags, targets.unitTarget, targets.source, targets.destination};
}
