// Particle emitters of both kinds and ribbon emitters.
#include "Model/File/MdlSection.h"

namespace {

// An emitter section: its records, each failure reported with recordError.
template <class T, class Read>
bool ReadEmitters(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s, TSGrowableArray<T>& nodes,
                  uint32_t kind, const char* recordError, const char* overrun, Read read) {
  // Wraps the caller's reader so that a failed record adds its general message after the specific
  // one already reported.
  auto record = [&](T& node, uint32_t& consumed) {
    if (read(node, consumed)) return true;
    s->Add(2, "%s", recordError);
    return false;
  };
  // The 4 is a header of the count word alone. The 100 only caps the reservation: with 1000 bytes
  // left, no more than 10 nodes are reserved, whatever the count says. Each node enters the object
  // table under kind once it has been read whole.
  return MDLReadNodes(r, length, m, s, nodes, 4, 100, kind, record, overrun);
}

// The 284 bytes after the generic object.
template <class Io, class Record>
void PremFields(Io& io, Record& e) {
  // The order here is the file layout for both directions: four floats (16), the path (260) and
  // two floats (8) make the 284 bytes. When writing, Record is deduced as const, so the same list
  // serves a read-only emitter.
  io.F32(e.emissionRate);
  io.F32(e.gravity);
  io.F32(e.longitude);
  io.F32(e.latitude);
  io.Name(e.path, 260);
  io.F32(e.lifeSpan);
  io.F32(e.initVelocity);
}

// The size of one record: its size word, the generic object, the 284 fixed bytes and the tracks.
// The writer uses it for the section length and again as the record's own size word, so a track
// that is written but not added here would make both too small.
uint32_t Prem(const MDLPARTICLEEMITTER& e) {
  return 4 + MDLGenObjectBinarySize(e.obj) + 284 + MDLTrackBinarySize(e.emissionRateTrack) +
         MDLTrackBinarySize(e.gravityTrack) + MDLTrackBinarySize(e.longitudeTrack) +
         MDLTrackBinarySize(e.latitudeTrack) + MDLTrackBinarySize(e.lifeSpanTrack) +
         MDLTrackBinarySize(e.initVelocityTrack) + MDLTrackBinarySize(e.visibilityTrack);
}

}  // namespace

bool MDLParticleEmittersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  // Reads one record in file order: head, fixed fields, then tagged tracks. c counts from the size
  // word on, so it can be compared directly with size, which covers the whole record. The
  // section's consumed moves only when the record is complete.
  auto read = [&](MDLPARTICLEEMITTER& e, uint32_t& consumed) {
    uint32_t size = 0, c = 0;
    if (!MDLReadNodeHead(r, s, "ParticleEmitters", "particle emitter", e.obj, size, c)) return false;
    // One check covers the whole fixed part; the field reads after it make none of their own.
    if (!MDLNeed(r, 284, s, "ParticleEmitters")) return false;
    MDLFieldReader io{r};
    PremFields(io, e);
    c += 284;
    auto lookup = [&](uint32_t tag, uint32_t& cc) {
      // The table holds pointers into this emitter, so it is built for the record at hand. It
      // works because these tracks are all float tracks; a track of another value type would need
      // its own branch.
      struct Entry {
        uint32_t tag;
        MDLTRACK<float>* track;
        const char* error;
      } const table[] = {
          {MDLTag("KPEE"), &e.emissionRateTrack, "Error reading emission rate portion of particle emitter.\n"},
          {MDLTag("KPEG"), &e.gravityTrack, "Error reading gravity portion of particle emitter.\n"},
          {MDLTag("KPLN"), &e.longitudeTrack, "Error reading longitude portion of particle emitter.\n"},
          {MDLTag("KPLT"), &e.latitudeTrack, "Error reading latitude portion of particle emitter.\n"},
          {MDLTag("KPEL"), &e.lifeSpanTrack, "Error reading particle life portion of particle emitter.\n"},
          {MDLTag("KPES"), &e.initVelocityTrack, "Error reading particle speed portion of particle emitter.\n"},
          {MDLTag("KVIS"), &e.visibilityTrack, "Error reading visibility keys portion of particle emitter.\n"},
      };
      for (const Entry& entry : table)
        if (entry.tag == tag) return MDLSubChunkRead(MDLTrackReadBinary(*entry.track, r, cc), s, entry.error);
      // Tells MDLReadSubChunks to skip a tag that is not in the table, so such a chunk does not
      // fail the record.
      return -1;
    };
    if (!MDLReadSubChunks(r, s, size, c, "ParticleEmitters", lookup)) return false;
    consumed += c;
    return true;
  };
  return ReadEmitters(r, length, m, s, m->particleEmitters, MDLOBJKIND_EMITTER, "Error reading particle emitter.\n",
                      "Error: Section ParticleEmitter Section overran remaining buffer.\n", read);
}

bool MDLParticleEmittersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  // A model with an animation file gets no emitter section, and that counts as success.
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("PREM"), m->particleEmitters, Prem, [&](const MDLPARTICLEEMITTER& e) {
    // The size goes out before the data, so it is computed from the emitter and not patched in
    // later. The tracks below have to be the same seven that Prem adds up.
    w.Put32(Prem(e));
    MDLGenObjectWriteBinary(e.obj, w);
    MDLFieldWriter io{w};
    PremFields(io, e);
    MDLTrackWriteBinary(e.emissionRateTrack, MDLTag("KPEE"), w);
    MDLTrackWriteBinary(e.gravityTrack, MDLTag("KPEG"), w);
    MDLTrackWriteBinary(e.longitudeTrack, MDLTag("KPLN"), w);
    MDLTrackWriteBinary(e.latitudeTrack, MDLTag("KPLT"), w);
    MDLTrackWriteBinary(e.lifeSpanTrack, MDLTag("KPEL"), w);
    MDLTrackWriteBinary(e.initVelocityTrack, MDLTag("KPES"), w);
    MDLTrackWriteBinary(e.visibilityTrack, MDLTag("KVIS"), w);
  });
  return true;
}

namespace {

// One animated float track of an emitter: its chunk tag, the member it lives in and the message
// when it cannot be read. The member pointer is applied to an emitter with e.*track, so one
// constant table serves all emitters.
struct Pre2Track {
  const char* tag;
  MDLTRACK<float> MDLPARTICLEEMITTER2::*track;
  const char* error;
};

// Pre2Size, the reader and the writer all run over this table, so a new float track needs only a
// new row here. The row order is the order in which the tracks are written; the reader accepts
// them in any order.
const Pre2Track kPre2Tracks[] = {
    {"KP2E", &MDLPARTICLEEMITTER2::emissionRateTrack, "Error reading emission rate portion of ParticleEmitter2.\n"},
    {"KP2G", &MDLPARTICLEEMITTER2::gravityTrack, "Error reading gravity portion of ParticleEmitter2.\n"},
    {"KPLN", &MDLPARTICLEEMITTER2::longitudeTrack, "Error reading longitude portion of ParticleEmitter2.\n"},
    {"KP2L", &MDLPARTICLEEMITTER2::latitudeTrack, "Error reading latitude portion of ParticleEmitter2.\n"},
    {"KP2S", &MDLPARTICLEEMITTER2::speedTrack, "Error reading speed portion of ParticleEmitter2.\n"},
    {"KP2R", &MDLPARTICLEEMITTER2::variationTrack, "Error reading variation portion of ParticleEmitter2.\n"},
    {"KP2N", &MDLPARTICLEEMITTER2::lengthTrack, "Error reading length keys portion of ParticleEmitter2.\n"},
    {"KP2W", &MDLPARTICLEEMITTER2::widthTrack, "Error reading width keys portion of ParticleEmitter2.\n"},
    {"KP2Z", &MDLPARTICLEEMITTER2::zSourceTrack, "Error reading zsource keys portion of ParticleEmitter2.\n"},
    {"KVIS", &MDLPARTICLEEMITTER2::visibilityTrack, "Error reading visibility keys portion of ParticleEmitter2.\n"},
    {"KLIF", &MDLPARTICLEEMITTER2::lifeSpanTrack, "Error reading lifespan keys portion of ParticleEmitter2.\n"},
};

// The fixed-part size as stored in the record. The 791 is its own word (4), the bytes of
// Pre2Fields (783) and the spline point count (4); the points add 12 bytes each, so two points
// give 815. The squirt word that follows the points is not included.
uint32_t Pre2Fixed(const MDLPARTICLEEMITTER2& e) { return 791 + 12 * e.splinePoints.Count(); }

uint32_t Pre2Size(const MDLPARTICLEEMITTER2& e) {
  // The 8 is the record's size word and the squirt word, the two that neither the generic object
  // nor Pre2Fixed counts.
  uint32_t size = 8 + MDLGenObjectBinarySize(e.obj) + Pre2Fixed(e);
  for (const Pre2Track& t : kPre2Tracks) size += MDLTrackBinarySize(e.*t.track);
  return size;
}

// Items 4 to 18 of the record: the fixed fields after the fixed-part size.
template <class Io, class Record>
void Pre2Fields(Io& io, Record& e) {
  // Reader and writer share this list, so a change of order or width here alters the file layout
  // and the 791 used by Pre2Fixed and the reader.
  io.U32(e.type);
  io.F32(e.speed);
  io.F32(e.variation);
  io.F32(e.latitude);
  io.F32(e.longitude);
  io.F32(e.gravity);
  io.F32(e.zSource);
  io.F32(e.lifeSpan);
  io.F32(e.emissionRate);
  io.F32(e.length);
  io.F32(e.width);
  io.U32(e.rows);
  io.U32(e.columns);
  io.U32(e.headOrTail);
  io.F32(e.tailLength);
  io.F32(e.time);
  for (auto& color : e.segmentColor) {
    io.F32(color.r);
    io.F32(color.g);
    io.F32(color.b);
  }
  // The alpha values take a single byte each, so the fields after them are not aligned to four
  // bytes within the record.
  for (auto& a : e.alpha) io.U8(a);
  for (auto& f : e.particleScaling) io.F32(f);
  // The four arrays decay to pointers so that one loop can run over them, which is why the length
  // 3 is given by hand. They take 4 * 3 * 4 = 48 bytes.
  for (auto* uv : {e.lifeSpanUVAnim, e.decayUVAnim, e.tailUVAnim, e.tailDecayUVAnim})
    for (int i = 0; i < 3; ++i) io.U32(uv[i]);
  io.U32(e.filterMode);
  io.U32(e.textureId);
  io.I32(e.priorityPlane);
  io.U32(e.replaceableId);
  io.Name(e.geometryModel, 260);
  io.Name(e.recursionModel, 260);
  io.F32(e.fps);
  io.F32(e.twinkleOnOff);
  io.F32(e.twinkleScale[0]);
  io.F32(e.twinkleScale[1]);
  io.F32(e.iVelScale);
  for (auto& f : e.tumble) io.F32(f);
  io.F32(e.drag);
  io.F32(e.rotation);
  for (auto& f : e.wind) io.F32(f);
  io.F32(e.windTime);
  for (auto& f : e.followParams) io.F32(f);
}

}  // namespace

bool MDLParticleEmitters2ReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  auto read = [&](MDLPARTICLEEMITTER2& e, uint32_t& consumed) {
    uint32_t size = 0, c = 0, fixedSize = 0, points = 0;
    if (!MDLReadNodeHead(r, s, "ParticleEmitters2", "ParticleEmitter2", e.obj, size, c)) return false;
    // Items 3 to 19: 791 bytes before the spline points.
    if (!MDLNeed(r, 791, s, "ParticleEmitters2")) return false;
    // Read to step over the word. The layout is taken as 791 bytes plus the points, and the end of
    // the record comes from size.
    r.Get32(fixedSize);
    MDLFieldReader io{r};
    Pre2Fields(io, e);
    r.Get32(points);
    c += 791;
    // The spline points and the squirt word are checked together before the array is sized. The
    // 64-bit product keeps a huge count from wrapping to a small one.
    if (!MDLNeed(r, 12 * uint64_t(points) + 4, s, "ParticleEmitters2")) return false;
    if (points) {
      e.splinePoints.SetCount(points);
      for (uint32_t i = 0; i < points; ++i) MDLGetVector(r, e.splinePoints[i]);
    }
    // This word lies behind the variable-length points, so it cannot be part of Pre2Fields.
    r.Get32(e.squirt);
    c += 12 * points + 4;
    auto lookup = [&](uint32_t tag, uint32_t& cc) {
      // The tags are kept as text and packed with MDLTag for the comparison, the same call the
      // writer uses.
      for (const Pre2Track& t : kPre2Tracks)
        if (MDLTag(t.tag) == tag) return MDLSubChunkRead(MDLTrackReadBinary(e.*t.track, r, cc), s, t.error);
      return -1;
    };
    if (!MDLReadSubChunks(r, s, size, c, "ParticleEmitters2", lookup)) return false;
    consumed += c;
    return true;
  };
  // The records go through the same section loop as the first kind of emitter, but enter the
  // object table under their own kind.
  return ReadEmitters(r, length, m, s, m->particleEmitters2, MDLOBJKIND_EMITTER2, "Error reading ParticleEmitter2.\n",
                      "Error: Section ParticleEmitter2 Section overran remaining buffer.\n", read);
}

bool MDLParticleEmitters2WriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  // The order of the puts mirrors the reader: size, generic object, fixed-part size, fields, point
  // count, points, squirt, tracks. The point count must come right before the points because the
  // reader sizes its array from it.
  MDLWriteRecords(w, MDLTag("PRE2"), m->particleEmitters2, Pre2Size, [&](const MDLPARTICLEEMITTER2& e) {
    w.Put32(Pre2Size(e));
    MDLGenObjectWriteBinary(e.obj, w);
    w.Put32(Pre2Fixed(e));
    MDLFieldWriter io{w};
    Pre2Fields(io, e);
    w.Put32(e.splinePoints.Count());
    for (uint32_t k = 0; k < e.splinePoints.Count(); ++k) MDLPutVector(w, e.splinePoints[k]);
    w.Put32(e.squirt);
    for (const Pre2Track& t : kPre2Tracks) MDLTrackWriteBinary(e.*t.track, MDLTag(t.tag), w);
  });
  return true;
}

namespace {

// The fixed fields after the fixed-part size.
template <class Io, class Record>
void RibbonFields(Io& io, Record& e) {
  // Nine words and one colour of three floats make 52 bytes; together with the fixed-part size
  // before them this is the 56 that the size, the reader and the writer use.
  io.F32(e.heightAbove);
  io.F32(e.heightBelow);
  io.F32(e.alpha);
  io.Color(e.color);
  io.F32(e.lifeSpan);
  io.U32(e.textureSlot);
  io.U32(e.emissionRate);
  io.U32(e.rows);
  io.U32(e.columns);
  io.U32(e.materialId);
  io.F32(e.gravity);
}

// The texture slot track holds integers and has its own size function; the other tracks share
// MDLTrackBinarySize.
uint32_t RibbonSize(const MDLRIBBONEMITTER& e) {
  return 4 + MDLGenObjectBinarySize(e.obj) + 56 + MDLTrackBinarySize(e.heightAboveTrack) +
         MDLTrackBinarySize(e.heightBelowTrack) + MDLTrackBinarySize(e.alphaTrack) + MDLTrackBinarySize(e.colorTrack) +
         MDLIntTrackBinarySize(e.textureSlotTrack) + MDLTrackBinarySize(e.visibilityTrack);
}

}  // namespace

bool MDLRibbonEmittersReadBinary(CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  // Follows the same steps as the particle readers, with a fixed part of constant length: no array
  // sits between the fields and the tracks.
  auto read = [&](MDLRIBBONEMITTER& e, uint32_t& consumed) {
    uint32_t size = 0, c = 0, fixedSize = 0;
    if (!MDLReadNodeHead(r, s, "RibbonEmitters", "RibbonEmitter", e.obj, size, c)) return false;
    if (!MDLNeed(r, 56, s, "RibbonEmitters")) return false;
    r.Get32(fixedSize);
    MDLFieldReader io{r};
    RibbonFields(io, e);
    c += 56;
    // Float, colour and integer tracks are mixed here, so each tag has its own branch where the
    // particle emitters use a table.
    auto lookup = [&](uint32_t tag, uint32_t& cc) {
      if (tag == MDLTag("KRHA"))
        return MDLSubChunkRead(MDLTrackReadBinary(e.heightAboveTrack, r, cc), s,
                               "Error reading height above portion of RibbonEmitter.\n");
      if (tag == MDLTag("KRHB"))
        return MDLSubChunkRead(MDLTrackReadBinary(e.heightBelowTrack, r, cc), s,
                               "Error reading height below of RibbonEmitter.\n");
      if (tag == MDLTag("KRAL"))
        return MDLSubChunkRead(MDLTrackReadBinary(e.alphaTrack, r, cc), s,
                               "Error reading alpha portion of RibbonEmitter.\n");
      if (tag == MDLTag("KRCO"))
        return MDLSubChunkRead(MDLTrackReadBinary(e.colorTrack, r, cc), s,
                               "Error reading color portion of RibbonEmitter.\n");
      if (tag == MDLTag("KRTX"))
        return MDLSubChunkRead(MDLIntTrackReadBinary(e.textureSlotTrack, r, cc), s,
                               "Error reading texture slot keys portion of RibbonEmitter.\n");
      if (tag == MDLTag("KVIS"))
        return MDLSubChunkRead(MDLTrackReadBinary(e.visibilityTrack, r, cc), s,
                               "Error reading visibility keys portion of RibbonEmitter.\n");
      return -1;
    };
    if (!MDLReadSubChunks(r, s, size, c, "RibbonEmitters", lookup)) return false;
    consumed += c;
    return true;
  };
  return ReadEmitters(r, length, m, s, m->ribbonEmitters, MDLOBJKIND_RIBBON, "Error reading RibbonEmitter.\n",
                      "Error: Section RibbonEmitter Section overran remaining buffer.\n", read);
}

bool MDLRibbonEmittersWriteBinary(const MDLDATA* m, CMsgBuffer& w, CStatus*) {
  if (MDLHasAnimationFile(m)) return true;
  MDLWriteRecords(w, MDLTag("RIBB"), m->ribbonEmitters, RibbonSize, [&](const MDLRIBBONEMITTER& e) {
    w.Put32(RibbonSize(e));
    MDLGenObjectWriteBinary(e.obj, w);
    // The stored fixed-part size counts its own word: 4 + 52.
    w.Put32(56u);
    MDLFieldWriter io{w};
    RibbonFields(io, e);
    MDLTrackWriteBinary(e.heightAboveTrack, MDLTag("KRHA"), w);
    MDLTrackWriteBinary(e.heightBelowTrack, MDLTag("KRHB"), w);
    MDLTrackWriteBinary(e.alphaTrack, MDLTag("KRAL"), w);
    MDLTrackWriteBinary(e.colorTrack, MDLTag("KRCO"), w);
    MDLIntTrackWriteBinary(e.textureSlotTrack, MDLTag("KRTX"), w);
    MDLTrackWriteBinary(e.visibilityTrack, MDLTag("KVIS"), w);
  });
  return true;
}
