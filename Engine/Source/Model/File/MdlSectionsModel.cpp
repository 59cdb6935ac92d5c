// Version, model information, sequences, global sequences, pivot points, textures and
// texture animations.
#include "Model/File/MdlSection.h"

// Light records are parsed differently depending on m->version, so this section has to be read
// before the lights. Any length other than 4 is refused before a byte is taken from the reader.
bool MDLVersionSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (length != 4) {
    s->Add(2, "Invalid VERX section detected in model.\n");
    return false;
  }
  r.Get32(m->version);
  return true;
}

bool MDLVersionSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  MDLPutHeader(w, MDLTag("VERS"), 4);
  w.Put32(m->version);
  return true;
}

bool MDLModelReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  // The fixed size is the sum of the fields read below: 80 + 260 for the two names, 4 for the
  // radius, 24 for the two vectors, 1 for the flag byte and 4 for the object count, which makes
  // 373.
  if (length != 373) {
    s->Add(2, "Invalid MODL section detected in model.\n");
    return false;
  }
  MDLMODELSECTION& info = m->modelSection;
  MDLGetName(r, info.name, 80);
  MDLGetName(r, info.animationFile, 260);
  r.Get32(info.bounds.radius);
  MDLGetVector(r, info.bounds.min);
  MDLGetVector(r, info.bounds.max);
  uint8_t flags = 0;
  r.Get8(flags);
  // The file holds just the low byte of the flags, so the higher bits already in memory are kept:
  // 0x105 with a file byte of 0x02 becomes 0x102.
  info.flags = (info.flags & ~0xFFu) | flags;
  uint32_t objectCount = 0;
  // The value is dropped, but the read still moves the reader over the last four bytes of the
  // section; without it the next section would start four bytes early.
  r.Get32(objectCount);
  // A capacity hint only; the nodes that follow cannot exceed the file's bytes / 96.
  (void)objectCount;
  return true;
}

bool MDLModelWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  const MDLMODELSECTION& info = m->modelSection;
  MDLPutHeader(w, MDLTag("MODL"), 373);
  w.PutString(info.name, 80, true);
  w.PutString(info.animationFile, 260, true);
  w.Put32(info.bounds.radius);
  MDLPutVector(w, info.bounds.min);
  MDLPutVector(w, info.bounds.max);
  // Bits above the low byte do not reach the file, which matches the reader leaving them
  // untouched.
  w.Put8(uint8_t(info.flags & 0xFF));
  w.Put32(m->objects.Count());
  return true;
}

namespace {

// A sequence's 140 bytes.
template <class Io, class Record>
void SequenceFields(Io& io, Record& q) {
  // Reader and writer both run through this list, so its order is the file layout and a change
  // here alters both directions. The widths must keep adding up to 140, the number used for the
  // length check and the written header: 80 for the name, 24 for the vectors and 4 for each of the
  // nine other fields.
  io.Name(q.name, 80);
  io.U32(q.intervalStart);
  io.U32(q.intervalEnd);
  io.F32(q.moveSpeed);
  io.U32(q.flags);
  io.F32(q.bounds.radius);
  io.Vector(q.bounds.min);
  io.Vector(q.bounds.max);
  io.F32(q.frequency);
  io.U32(q.replayMin);
  io.U32(q.replayMax);
  io.U32(q.blendTime);
}

}  // namespace

bool MDLSequencesReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  uint32_t n = 0;
  if (length >= 4) r.Get32(n);
  // A section too short for the count is caught first, because length - 4 would wrap around for
  // it. The product is taken in 64 bits: a count of 0x40000000 times 140 is 0 in 32 bits and would
  // pass for an empty section of length 4. Two sequences need a length of exactly 284.
  if (length < 4 || uint64_t(n) * 140 != length - 4) {
    s->Add(2, "Invalid SEQX section detected in model -- nonintegral number of sequences.\n");
    return false;
  }
  m->sequences.SetCount(0);
  m->sequences.SetCount(n);
  MDLFieldReader io{r};
  for (uint32_t i = 0; i < n; ++i) SequenceFields(io, m->sequences[i]);
  return true;
}

bool MDLSequencesWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->sequences.Count();
  // Leaving the section out counts as success. That happens both for an empty list and for a model
  // that has an animation file, so the caller cannot tell from the result whether bytes were
  // added.
  if (MDLHasAnimationFile(m) || !n) return true;
  MDLPutHeader(w, MDLTag("SEQS"), 4 + 140 * n);
  w.Put32(n);
  MDLFieldWriter io{w};
  for (uint32_t i = 0; i < n; ++i) SequenceFields(io, m->sequences[i]);
  return true;
}

// No count is stored; it follows from the length, so 12 bytes give three durations and a length of
// 0 empties the list.
bool MDLGlobalSeqsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (length % 4) {
    s->Add(2, "Invalid GLBX section detected in model -- nonintegral number of global sequences.\n");
    return false;
  }
  m->globalSequences.SetCount(length / 4);
  for (uint32_t i = 0; i < length / 4; ++i) r.Get32(m->globalSequences[i].duration);
  return true;
}

bool MDLGlobalSeqsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->globalSequences.Count();
  if (MDLHasAnimationFile(m) || !n) return true;
  MDLPutHeader(w, MDLTag("GLBS"), 4 * n);
  for (uint32_t i = 0; i < n; ++i) w.Put32(m->globalSequences[i].duration);
  return true;
}

// Pivots are appended one at a time, and a bad length is noticed only at the leftover bytes: with
// length 30, two pivots are stored, then the 6 remaining bytes fail the read and those two stay in
// the model.
bool MDLPivotsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  m->pivotPoints.SetCount(0);
  m->pivotPoints.Reserve(length / 12, false);
  uint32_t consumed = 0;
  while (consumed < length) {
    // The loop condition keeps consumed below length, so this subtraction cannot wrap.
    if (length - consumed < 12) {
      MDLErrorOverrun(s, "Pivot");
      return false;
    }
    MDLGetVector(r, *m->pivotPoints.New());
    consumed += 12;
  }
  return true;
}

// Unlike sequences, pivots are written even when the model has an animation file; only an empty
// list suppresses the section.
bool MDLPivotsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->pivotPoints.Count();
  if (!n) return true;
  MDLPutHeader(w, MDLTag("PIVT"), 12 * n);
  for (uint32_t i = 0; i < n; ++i) MDLPutVector(w, m->pivotPoints[i]);
  return true;
}

bool MDLTextureSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  // A texture takes 268 bytes: a 4-byte id, a 260-byte image name and 4 bytes of flags. A length
  // of 536 therefore gives two textures.
  if (length % 268) {
    s->Add(2, "Invalid TXTX section detected in model -- nonintegral number of textures.\n");
    return false;
  }
  uint32_t n = length / 268;
  m->textures.SetCount(0);
  m->textures.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    MDLTEXTURESECTION& t = m->textures[i];
    r.Get32(t.replaceableId);
    MDLGetName(r, t.image, 260);
    r.Get32(t.flags);
  }
  return true;
}

bool MDLTextureSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->textures.Count();
  if (!n) return true;
  MDLPutHeader(w, MDLTag("TEXS"), 268 * n);
  for (uint32_t i = 0; i < n; ++i) {
    const MDLTEXTURESECTION& t = m->textures[i];
    w.Put32(t.replaceableId);
    w.PutString(t.image, 260, true);
    w.Put32(t.flags);
  }
  return true;
}

namespace {

// The leading 4 is the size field itself, so a record without keys reports 4 plus whatever its
// empty tracks take. A track added to the writer has to be added here as well, or the stored size
// no longer matches the bytes.
uint32_t TexAnimSize(const MDLTEXANIMSECTION& a) {
  return 4 + MDLTrackBinarySize(a.translation) + MDLTrackBinarySize(a.rotation) + MDLTrackBinarySize(a.scaling);
}

}  // namespace

bool MDLTexAnimSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  if (!MDLNeed(r, 4, s, "TexAnim")) return false;
  uint32_t count = 0;
  r.Get32(count);
  m->textureAnims.SetCount(0);
  // The stored count only guides the reservation, and is capped by the bytes left at 4 per record,
  // the smallest a record can be. How many records are read is decided by length alone.
  MDLReserveCapped(m->textureAnims, count, r.Bytes(), 4);
  uint32_t consumed = 4;
  while (consumed < length) {
    MDLTEXANIMSECTION& a = *m->textureAnims.New();
    if (!MDLNeed(r, 4, s, "TexAnim")) return false;
    // c starts at 4 because size counts its own field. A stored size of 0 or 4 thus skips the
    // track loop yet still advances consumed, so the outer loop cannot stall.
    uint32_t size = 0, c = 4;
    r.Get32(size);
    while (c < size) {
      if (!MDLNeed(r, 4, s, "TexAnim")) return false;
      uint32_t tag = 0;
      r.Get32(tag);
      c += 4;
      if (tag == MDLTag("KTAT")) {
        if (!MDLTrackReadBinary(a.translation, r, c)) {
          s->Add(2, "Error reading transkeys of texanim.\n");
          return false;
        }
      } else if (tag == MDLTag("KTAR")) {
        if (!MDLTrackReadBinary(a.rotation, r, c)) {
          s->Add(2, "Error reading rotkeys of texanim.\n");
          return false;
        }
      } else if (tag == MDLTag("KTAS")) {
        if (!MDLTrackReadBinary(a.scaling, r, c)) {
          s->Add(2, "Error reading scalekeys of texanim.\n");
          return false;
        }
      } else {
        // Tags not known here are stepped over rather than refused, with c carrying the skipped
        // bytes so that the size loop can end.
        MDLSkipSubChunk(r, c);
      }
    }
    // What was really read is added, not the stored size, so tracks that run past their record are
    // noticed here. With length 20, a 24-byte record brings consumed to 28 and fails the section
    // after the record has been stored.
    consumed += c;
    if (consumed > length) {
      MDLErrorOverrun(s, "TexAnim");
      return false;
    }
  }
  return true;
}

bool MDLTexAnimSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("TXAN"), m->textureAnims, TexAnimSize, [&](const MDLTEXANIMSECTION& a) {
    // The same function supplies the record size and the section total, so the two cannot drift
    // apart.
    w.Put32(TexAnimSize(a));
    MDLTrackWriteBinary(a.translation, MDLTag("KTAT"), w);
    MDLTrackWriteBinary(a.rotation, MDLTag("KTAR"), w);
    MDLTrackWriteBinary(a.scaling, MDLTag("KTAS"), w);
  });
  return true;
}
