// Node sections: bones, lights, helpers, attachments, event objects and hit-test
// shapes. Every record starts with the generic object; nodes enter the object table
// in file order.
#include "Model/File/MdlSection.h"

namespace {

// The match is by address, not by id: obj must be the object embedded in an element of m->bones,
// and a copy of it would not be found. A null result means the node is of another kind.
const MDLBONESECTION* AsBone(const MDLDATA* m, const MDLGENOBJECT* obj) {
  for (uint32_t i = 0; i < m->bones.Count(); ++i)
    if (&m->bones[i].obj == obj) return &m->bones[i];
  return nullptr;
}

// Walk to the nearest bone ancestor; the walk takes at most as many steps as there
// are table entries, so a parent cycle or a bad id ends it.
uint8_t GeosetAnimBinding(const MDLDATA* m, const MDLATTACHMENTSECTION& a) {
  // The search starts at the parent, so an attachment without a findable parent gets 0xFF at the
  // first step.
  int32_t id = a.obj.parentId;
  for (uint32_t step = 0; step <= m->objects.Count(); ++step) {
    const MDLGENOBJECT* node = MDLFindNode(m, id);
    if (!node) return 0xFF;
    // The first bone met ends the walk even if it has no geoset; bones further up are not tried. A
    // geosetAnimId of -1 also becomes 0xFF through the narrowing to one byte.
    if (const MDLBONESECTION* bone = AsBone(m, node)) return bone->geosetId == -1 ? 0xFF : uint8_t(bone->geosetAnimId);
    id = node->parentId;
  }
  return 0xFF;
}

}  // namespace

// A bone has no size field of its own: the generic object comes first and exactly 8 bytes follow.
// consumed therefore has to grow by both parts, since it is the only record of where the next bone
// starts.
bool MDLBoneSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLBONESECTION& b, uint32_t& consumed) {
    if (!MDLGenObjectReadBinary(b.obj, r, s, consumed)) {
      s->Add(2, "Error reading gen object portion of bone.\n");
      return false;
    }
    if (!MDLNeed(r, 8, s, "Bone")) return false;
    r.Get32(b.geosetId);
    r.Get32(b.geosetAnimId);
    consumed += 8;
    return true;
  };
  return MDLReadNodes(r, length, m, s, m->bones, 4, 96, MDLOBJKIND_BONE, read,
                      "Error: Section Bone overran remaining buffer.\n");
}

bool MDLBoneSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  // The 8 covers the two geoset ids written after the generic object.
  auto size = [](const MDLBONESECTION& b) { return MDLGenObjectBinarySize(b.obj) + 8; };
  MDLWriteRecords(w, MDLTag("BONE"), m->bones, size, [&](const MDLBONESECTION& b) {
    MDLGenObjectWriteBinary(b.obj, w);
    w.Put32(b.geosetId);
    w.Put32(b.geosetAnimId);
  });
  return true;
}

namespace {

// The 48 is the 4-byte size field plus 44 bytes of fixed fields including the ambient ones. The
// seven tracks summed here must be the same seven the writer emits.
uint32_t LightSize(const MDLLIGHTSECTION& l) {
  return 48 + MDLGenObjectBinarySize(l.obj) + MDLTrackBinarySize(l.attenuationStartKeys) +
         MDLTrackBinarySize(l.attenuationEndKeys) + MDLTrackBinarySize(l.colorKeys) +
         MDLTrackBinarySize(l.intensityKeys) + MDLTrackBinarySize(l.ambColorKeys) +
         MDLTrackBinarySize(l.ambIntensityKeys) + MDLTrackBinarySize(l.visibilityKeys);
}

// The fixed fields after the generic object; files before version 700 have no
// ambient colour and intensity.
template <class Io, class Record>
void LightFields(Io& io, Record& l, bool ambient) {
  // Shared by reading and writing, so the order is the file layout. The first five fields take 28
  // bytes, with a colour as three floats; the ambient pair adds 16 more.
  io.U32(l.type);
  io.F32(l.attenuationStart);
  io.F32(l.attenuationEnd);
  io.Color(l.color);
  io.F32(l.intensity);
  if (!ambient) return;
  io.Color(l.ambColor);
  io.F32(l.ambIntensity);
}

// Bytes are counted in the local c and added to consumed only when the whole light was read. The
// generic object is read by the head call, which also delivers size and the starting c.
bool ReadLight(CMsgBufferReader& r, MDLLIGHTSECTION& l, CStatus* s, uint32_t& consumed, uint32_t version) {
  uint32_t size = 0, c = 0;
  if (!MDLReadNodeHead(r, s, "Lights", "light", l.obj, size, c)) return false;
  // Version 699 gives 28 fixed bytes and version 700 gives 44. The bounds check and the step of c
  // must both use the same choice as LightFields, or the first track tag would be read from the
  // wrong place.
  bool ambient = version > 699;
  if (!MDLNeed(r, ambient ? 44 : 28, s, "Lights")) return false;
  MDLFieldReader io{r};
  LightFields(io, l, ambient);
  c += ambient ? 44 : 28;
  // Picks the track for a tag. The -1 at the end marks a tag as unknown, which is distinct from
  // the result of a known track that was tried. The tracks may come in a different order from the
  // one the writer uses.
  auto lookup = [&](uint32_t tag, uint32_t& cc) {
    if (tag == MDLTag("KLAC"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.colorKeys, r, cc), s, "Error reading light color keys.\n");
    if (tag == MDLTag("KLBC"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.ambColorKeys, r, cc), s, "Error reading light color keys.\n");
    if (tag == MDLTag("KLAS"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.attenuationStartKeys, r, cc), s,
                             "Error reading light attenstart keys.\n");
    if (tag == MDLTag("KLAE"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.attenuationEndKeys, r, cc), s,
                             "Error reading light attenend keys.\n");
    if (tag == MDLTag("KLAI"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.intensityKeys, r, cc), s, "Error reading light intensity keys.\n");
    if (tag == MDLTag("KLBI"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.ambIntensityKeys, r, cc), s, "Error reading light intensity keys.\n");
    if (tag == MDLTag("KVIS"))
      return MDLSubChunkRead(MDLTrackReadBinary(l.visibilityKeys, r, cc), s, "Error reading light intensity keys.\n");
    return -1;
  };
  if (!MDLReadSubChunks(r, s, size, c, "Lights", lookup)) return false;
  consumed += c;
  return true;
}

}  // namespace

bool MDLLightsReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  // The version is taken from the model at this moment, so it must already hold the file's value.
  auto read = [&](MDLLIGHTSECTION& l, uint32_t& consumed) {
    if (ReadLight(r, l, s, consumed, m->version)) return true;
    s->Add(2, "Error reading light section.\n");
    return false;
  };
  return MDLReadNodes(r, length, m, s, m->lights, 4, 96, MDLOBJKIND_LIGHT, read,
                      "Error: Section Light overran remaining buffer.\n");
}

bool MDLLightsWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("LITE"), m->lights, LightSize, [&](const MDLLIGHTSECTION& l) {
    w.Put32(LightSize(l));
    MDLGenObjectWriteBinary(l.obj, w);
    MDLFieldWriter io{w};
    // The ambient fields are written whatever the model's version, in step with the constant 48 in
    // LightSize.
    LightFields(io, l, true);
    MDLTrackWriteBinary(l.attenuationStartKeys, MDLTag("KLAS"), w);
    MDLTrackWriteBinary(l.attenuationEndKeys, MDLTag("KLAE"), w);
    MDLTrackWriteBinary(l.colorKeys, MDLTag("KLAC"), w);
    MDLTrackWriteBinary(l.intensityKeys, MDLTag("KLAI"), w);
    MDLTrackWriteBinary(l.ambColorKeys, MDLTag("KLBC"), w);
    MDLTrackWriteBinary(l.ambIntensityKeys, MDLTag("KLBI"), w);
    MDLTrackWriteBinary(l.visibilityKeys, MDLTag("KVIS"), w);
  });
  return true;
}

// A helper is nothing but a generic object, so the array holds the objects directly and the record
// needs no size field or extra bytes.
bool MDLHelpersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLGENOBJECT& h, uint32_t& consumed) {
    if (MDLGenObjectReadBinary(h, r, s, consumed)) return true;
    s->Add(2, "Error reading gen object portion of helper.\n");
    return false;
  };
  return MDLReadNodes(r, length, m, s, m->helpers, 4, 96, MDLOBJKIND_HELPER, read,
                      "Helper section overran read buffer.\n");
}

bool MDLHelpersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("HELP"), m->helpers, MDLGenObjectBinarySize,
                  [&](const MDLGENOBJECT& h) { MDLGenObjectWriteBinary(h, w); });
  return true;
}

bool MDLAttachmentSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLATTACHMENTSECTION& a, uint32_t& consumed) {
    uint32_t size = 0, c = 0;
    if (!MDLReadNodeHead(r, s, "Attachment", "attachment", a.obj, size, c)) return false;
    // 265 is the id (4), the binding byte (1) and the path (260).
    if (!MDLNeed(r, 265, s, "Attachment")) return false;
    // The binding is read only to step over it. It is not kept, because the writer works it out
    // again from the bones above the attachment.
    uint8_t binding = 0;
    r.Get32(a.attachmentId);
    r.Get8(binding);
    MDLGetName(r, a.path, 260);
    c += 265;
    auto lookup = [&](uint32_t tag, uint32_t& cc) {
      if (tag != MDLTag("KVIS")) return -1;
      return MDLSubChunkRead(MDLTrackReadBinary(a.visKeys, r, cc), s, "Error reading visibility keys in attachment.\n");
    };
    if (!MDLReadSubChunks(r, s, size, c, "Attachment visKeys", lookup)) return false;
    consumed += c;
    return true;
  };
  // The header argument is 8 where the other node sections pass 4: this section stores the largest
  // attachment id after the count.
  return MDLReadNodes(r, length, m, s, m->attachments, 8, 96, MDLOBJKIND_ATTACHMENT, read,
                      "Error: Section Attachment overran remaining buffer.\n");
}

bool MDLAttachmentSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  uint32_t n = m->attachments.Count();
  if (MDLHasAnimationFile(m) || !n) return true;
  // The section header needs the total length before any record is written, hence a first pass
  // over the attachments. It starts at 8 for the count and the largest id, and the same pass finds
  // that id: 0, 5 and 2 give 5.
  uint32_t length = 8, largest = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const MDLATTACHMENTSECTION& a = m->attachments[i];
    length += 269 + MDLGenObjectBinarySize(a.obj) + MDLTrackBinarySize(a.visKeys);
    if (a.attachmentId > largest) largest = a.attachmentId;
  }
  MDLPutHeader(w, MDLTag("ATCH"), length);
  w.Put32(n);
  w.Put32(largest);
  for (uint32_t i = 0; i < n; ++i) {
    const MDLATTACHMENTSECTION& a = m->attachments[i];
    // This must stay the same sum as in the first pass: 4 for the size field, 265 for the fixed
    // fields, then the generic object and the keys.
    w.Put32(269 + MDLGenObjectBinarySize(a.obj) + MDLTrackBinarySize(a.visKeys));
    MDLGenObjectWriteBinary(a.obj, w);
    w.Put32(a.attachmentId);
    // The parent ids must lead through the object table to the bones when this runs; a broken
    // chain is written as 0xFF rather than failing.
    w.Put8(GeosetAnimBinding(m, a));
    w.PutString(a.path, 260, true);
    MDLTrackWriteBinary(a.visKeys, MDLTag("KVIS"), w);
  }
  return true;
}

bool MDLEventSectionRead(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLEVENTSECTION& e, uint32_t& consumed) {
    uint32_t size = 0, c = 0;
    if (!MDLReadNodeHead(r, s, "EventObject", "event", e.obj, size, c)) return false;
    while (c < size) {
      if (!MDLNeed(r, 4, s, "EventObject")) return false;
      uint32_t tag = 0;
      r.Get32(tag);
      c += 4;
      // Only one tag is understood; others are skipped with c moved along. If the known tag
      // appears twice, the later keys replace the earlier ones.
      if (tag != MDLTag("KEVT")) {
        MDLSkipSubChunk(r, c);
        continue;
      }
      uint32_t count = 0;
      bool ok = r.Bytes() >= 8;
      if (ok) {
        r.Get32(count);
        r.Get32(e.globalSeqId);
        c += 8;
        // An empty key list is an error, which fits the writer leaving the block out when there
        // are no keys. The 64-bit product matters: a count of 0x40000001 times 4 would be 4 in 32
        // bits and pass the test. Checking before SetCount also keeps a false count from driving a
        // huge allocation.
        ok = count && uint64_t(count) * 4 <= r.Bytes();
      }
      if (!ok) {
        s->Add(2, "Error reading event keys portion of event object.\n");
        return false;
      }
      e.eventKeys.SetCount(count);
      for (uint32_t i = 0; i < count; ++i) r.Get32(e.eventKeys[i].time);
      c += 4 * count;
    }
    consumed += c;
    return true;
  };
  return MDLReadNodes(r, length, m, s, m->events, 4, 96, MDLOBJKIND_EVENT, read,
                      "EventObject section overran read buffer.\n");
}

bool MDLEventSectionWrite(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  auto size = [](const MDLEVENTSECTION& e) {
    uint32_t keys = e.eventKeys.Count();
    // The 12 is the tag, the key count and the global sequence id. Three keys add 24 bytes to the
    // 4-byte size field and the generic object; no keys add nothing.
    return 4 + MDLGenObjectBinarySize(e.obj) + (keys ? 12 + 4 * keys : 0);
  };
  MDLWriteRecords(w, MDLTag("EVTS"), m->events, size, [&](const MDLEVENTSECTION& e) {
    w.Put32(size(e));
    MDLGenObjectWriteBinary(e.obj, w);
    if (uint32_t keys = e.eventKeys.Count()) {
      w.Put32(MDLTag("KEVT"));
      w.Put32(keys);
      w.Put32(e.globalSeqId);
      for (uint32_t k = 0; k < keys; ++k) w.Put32(e.eventKeys[k].time);
    }
  });
  return true;
}

namespace {

// How many floats follow the type byte, indexed by shape type. A type of 4 or more yields 0
// instead of reading past the table, so such a shape has no floats in either direction.
uint32_t ShapeFloats(uint32_t type) {
  static const uint32_t kFloats[] = {6, 5, 4, 2};
  return type < 4 ? kFloats[type] : 0;
}

}  // namespace

bool MDLHitTestShapesReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLHITTESTSHAPE& h, uint32_t& consumed) {
    if (!MDLNeed(r, 4, s, "Hit test")) return false;
    uint32_t size = 0;
    // The size is read to move past it; how much follows is determined by the generic object and
    // the shape type.
    r.Get32(size);
    consumed += 4;
    if (!MDLGenObjectReadBinary(h.obj, r, s, consumed)) {
      s->Add(2, "Error reading gen object portion of hit test shape.\n");
      return false;
    }
    if (!MDLNeed(r, 1, s, "Hit test")) return false;
    uint8_t type = 0;
    r.Get8(type);
    h.shapeType = type;
    consumed += 1;
    uint32_t floats = ShapeFloats(type);
    // Type 2 asks for 16 bytes here. An unlisted type asks for none, and the record ends right
    // after its type byte.
    if (!MDLNeed(r, 4 * floats, s, "Hit test")) return false;
    for (uint32_t i = 0; i < floats; ++i) r.Get32(h.shape[i]);
    consumed += 4 * floats;
    return true;
  };
  return MDLReadNodes(r, length, m, s, m->hitTestShapes, 4, 96, MDLOBJKIND_HITTEST, read,
                      "Hit test section overran read buffer.\n");
}

bool MDLHitTestShapesWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  // The 5 is the size field and the type byte. Type 1, for example, gives 25 plus the generic
  // object. The write loop below uses ShapeFloats too, so size and contents agree.
  auto size = [](const MDLHITTESTSHAPE& h) { return 5 + MDLGenObjectBinarySize(h.obj) + 4 * ShapeFloats(h.shapeType); };
  // There is no animation file test here, so hit-test shapes are written where bones, lights and
  // events would be left out.
  MDLWriteRecords(w, MDLTag("HTST"), m->hitTestShapes, size, [&](const MDLHITTESTSHAPE& h) {
    w.Put32(size(h));
    MDLGenObjectWriteBinary(h.obj, w);
    w.Put8(uint8_t(h.shapeType));
    for (uint32_t f = 0; f < ShapeFloats(h.shapeType); ++f) w.Put32(h.shape[f]);
  });
  return true;
}
