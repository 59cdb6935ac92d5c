// Building an animation from a binary model image, reading the sections where they lie.
// Every read is checked against its record and the image first, every count against
// the bytes left before anything is sized: a damaged image gives null with the reason.
#include <cmath>
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimBuild.h"
#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"

namespace {

// A bounded read position over the image. A failed read moves nothing and leaves the output
// untouched, and values are copied with memcpy because records need not be aligned. Left() relies
// on p never passing end.
struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t Left() const { return uint64_t(end - p); }
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    memcpy(&v, p, 4);
    p += 4;
    return true;
  }
  bool Skip(uint64_t n) {
    if (Left() < n) return false;
    p += n;
    return true;
  }
  // Returns 0 when fewer than four bytes are left, so a caller cannot tell a short record from a
  // stored zero.
  uint32_t Peek() const {
    uint32_t v = 0;
    if (Left() >= 4) memcpy(&v, p, 4);
    return v;
  }
};

// An absent section has a cursor of two null pointers, whose Left() is 0, so reads from it simply
// fail.
struct Section {
  bool present = false;
  Cursor c{nullptr, nullptr};
};

// Holds the state of one build. Run fixes the order of the steps: sequences come first because
// tracks are indexed by them, ids are converted before objects are read, and parents are linked
// once all objects exist. The image and the status are only referred to, so both must outlive the
// builder.
class CImageBuild {
public:
  CImageBuild(const uint8_t* image, uint32_t size, uint32_t options, CStatus& status)
      : m_image(image), m_size(size), m_options(options), m_status(status) {}

  // Always returns false, so that a failing step can report its reason and return in one
  // statement.
  bool Fail(const char* what) {
    m_status.Add(2, "Animation data: %s\n", what);
    return false;
  }

  Section Find(const char* tag, const uint8_t* from = nullptr) {
    Section s;
    if (!from) from = m_image;
    uint32_t left = uint32_t(m_image + m_size - from);
    // The search result points at the section's length field, with the payload four bytes further
    // on. A length running past the image makes the section count as absent, not as an error, so
    // callers that need the section must test present.
    const uint8_t* at = static_cast<const uint8_t*>(MDLFileFindSection(from, left, MDLTag(tag)));
    if (!at || at < from || at + 4 > m_image + m_size) return s;
    uint32_t length;
    memcpy(&length, at, 4);
    if (uint64_t(length) > uint64_t(m_image + m_size - (at + 4))) return s;
    s.present = true;
    s.c = {at + 4, at + 4 + length};
    return s;
  }
  uint32_t Count(const char* tag) {
    Section s = Find(tag);
    return s.present ? s.c.Peek() : 0;
  }

  bool Run(CAnim* unique);

  template <class V>
  bool Track(const char* tag, Cursor& c, CKeyFrameTrack<V>& track, uint32_t valueSize, bool intTrack = false);
  bool EventTrack(Cursor& c, CIntTrack& track);
  bool Sequences();
  bool Cameras();
  bool GeosetAnims();
  bool TexAnims();
  bool Layers();
  bool Objects();
  bool ConvertIds();
  bool Header(Cursor& c, CAnimObj* obj, const char* section);
  bool Parents();

  const uint8_t* m_image;
  uint32_t m_size;
  uint32_t m_options;
  CStatus& m_status;
  CAnim* m_unique = nullptr;
  CAnimData* m_shared = nullptr;
  // Highest interpolation kind allowed: 4 leaves the file's kinds alone, 1 reduces every
  // interpolated track to linear.
  uint32_t m_cap = 4;
  uint32_t m_n = 0;
  // Indexed by file object id, like the two arrays after it: the index in the object table, or
  // 0xFFFFFFFF for a dropped object.
  TAnimArray<uint32_t> m_convert;
  TAnimArray<uint32_t> m_parents;
  TAnimArray<uint8_t> m_seen;
  // Where the search for the global sequences starts. It stays null without a sequence section,
  // and Find then searches from the start of the image.
  const uint8_t* m_seqEnd = nullptr;
};

template <class V>
bool CImageBuild::Track(const char* tag, Cursor& c, CKeyFrameTrack<V>& track, uint32_t valueSize, bool intTrack) {
  // Tracks are optional: with another tag next, the cursor stays put and the call succeeds.
  // Callers must therefore ask for tracks in file order, as one that is out of place is left
  // unread and trips their check for leftover bytes.
  if (c.Left() < 8 || c.Peek() != MDLTag(tag)) return true;
  Cursor r = c;
  uint32_t t, numKeys, type = 0, gseq;
  if (!r.U32(t) || !r.U32(numKeys) || !r.U32(type) || !r.U32(gseq)) return Fail("track header overruns its record");
  if (!numKeys) return Fail("numKeys > 0");
  if (!intTrack && type >= 4) return Fail("mdlTrackType < NUM_TRACK_TYPES");
  if (gseq != 0xFFFFFFFF && gseq >= m_shared->globalSeqs.Count()) return Fail("track names no global sequence");
  // Kinds above 1 store three values per key, the others one. A 12-byte vector thus takes 4 + 36 =
  // 40 bytes or 4 + 12 = 16.
  uint32_t fileKey = 4 + valueSize * (!intTrack && type > 1 ? 3 : 1);
  if (uint64_t(numKeys) * fileKey > r.Left()) return Fail("track keys overrun their record");
  // Only the kind in memory is lowered here. The step through the file still follows the stored
  // type, so a linear-only build walks over the tangents without copying them.
  int32_t kind = intTrack ? 0 : (type && m_cap == 1 ? 1 : int32_t(type));
  // A Bezier rotation plays as Hermite (Squad over its tangents).
  if (std::is_same_v<V, CAnimPackedQuat> && kind == ANIMINTERP_BEZIER) kind = ANIMINTERP_HERMITE;
  bool spline = kind >= ANIMINTERP_HERMITE;
  track.m_interpType = kind;
  track.m_globalSeqId = gseq == 0xFFFFFFFF ? -1 : int32_t(gseq);
  track.Init(numKeys, spline ? sizeof(CSplineKeyFrame<V>) : sizeof(CLinearKeyFrame<V>));
  int32_t first;
  memcpy(&first, r.p, 4);
  for (uint32_t i = 0; i < numKeys; ++i, r.p += fileKey) {
    int32_t time;
    memcpy(&time, r.p, 4);
    // Keys on a global sequence are shifted so that the first lies at 0: times 500 and 700 become
    // 0 and 200. The unsigned subtraction wraps instead of overflowing.
    if (gseq != 0xFFFFFFFF) time = int32_t(uint32_t(time) - uint32_t(first));
    uint8_t* key = track.AddKey(time);
    // In memory a key is its 4-byte time followed by its values, as in the file. The copy is sized
    // by V, so valueSize must equal sizeof(V) or the read would leave the checked record.
    memcpy(key + 4, r.p + 4, spline ? 3 * sizeof(V) : sizeof(V));
  }
  // Needs the sequence ranges, which is why Sequences must have run before any track is read.
  track.BuildIndices(m_shared->seqRanges.Ptr(), m_shared->seqRanges.Count());
  // The caller's cursor moves only once the whole track has been accepted.
  c = r;
  return true;
}

// An event track differs from the others: its header has no interpolation type, its keys are bare
// times, and it may have no keys at all, in which case AnimFireEvents skips the event.
bool CImageBuild::EventTrack(Cursor& c, CIntTrack& track) {
  if (c.Left() < 4 || c.Peek() != MDLTag("KEVT")) return true;
  Cursor r = c;
  uint32_t t, numKeys, gseq;
  if (!r.U32(t) || !r.U32(numKeys) || !r.U32(gseq)) return Fail("dataDone >= data");
  if (uint64_t(numKeys) * 4 > r.Left()) return Fail("dataDone >= data");
  if (gseq != 0xFFFFFFFF && gseq >= m_shared->globalSeqs.Count()) return Fail("track names no global sequence");
  track.m_interpType = ANIMINTERP_NONE;
  track.m_globalSeqId = gseq == 0xFFFFFFFF ? -1 : int32_t(gseq);
  track.Init(numKeys, 4);
  int32_t first = 0;
  if (numKeys) memcpy(&first, r.p, 4);
  for (uint32_t i = 0; i < numKeys; ++i, r.p += 4) {
    int32_t time;
    memcpy(&time, r.p, 4);
    track.AddKey(gseq != 0xFFFFFFFF ? int32_t(uint32_t(time) - uint32_t(first)) : time);
  }
  track.BuildIndices(m_shared->seqRanges.Ptr(), m_shared->seqRanges.Count());
  c = r;
  return true;
}

bool CImageBuild::Sequences() {
  Section s = Find("SEQS");
  uint32_t count = 0;
  if (s.present) {
    if (!s.c.U32(count) || !count) return Fail("numSequences");
    // ANIMINFO starts its override state at sequence 255, so real indices must end at 254.
    if (count > 255) return Fail("more than 255 sequences");
    // The records must fill the section exactly, which also proves that the fixed offsets below
    // stay inside it.
    if (uint64_t(count) * 140 != s.c.Left()) return Fail("seqDataDone == data");
    m_shared->seq.SetCount(count);
    m_shared->seqRanges.SetCount(count);
    for (uint32_t i = 0; i < count; ++i, s.c.p += 140) {
      CAnimSequence& q = m_shared->seq[i];
      const uint8_t* r = s.c.p;
      memcpy(q.name, r, 79);
      float probability;
      memcpy(&q.start, r + 80, 4);
      memcpy(&q.end, r + 84, 4);
      memcpy(&q.moveSpeed, r + 88, 4);
      memcpy(&q.flags, r + 92, 4);
      memcpy(&q.boundsRadius, r + 96, 4);
      memcpy(&q.minExtent, r + 100, 12);
      memcpy(&q.maxExtent, r + 112, 12);
      memcpy(&probability, r + 124, 4);
      memcpy(&q.replayMin, r + 128, 4);
      memcpy(&q.replayMax, r + 132, 4);
      memcpy(&q.blendTime, r + 136, 4);
      if (!q.blendTime) q.blendTime = 150;
      // The weight is scaled by 2^31, so 0.25 becomes 536870912 and 1.0 becomes 2147483648. From
      // 2.0 on the result no longer fits 32 bits and is stored as 0.
      double f = std::round(double(probability) * 2147483648.0);
      q.frequency = f > 0 && f < 4294967296.0 ? uint32_t(f) : 0;  // NaN and negatives weigh 0
      m_shared->seqRanges[i] = {q.start, q.end};
    }
    m_seqEnd = s.c.end;
  }
  // Runs without a sequence section too, with a count of 0: a model may have no sequences.
  m_unique->seqStatus.SetCount(count);
  Section g = Find("GLBS", m_seqEnd);
  uint32_t numGlobal = 0;
  if (g.present) {
    // This section stores no count, so the number of entries comes from its length, which must be
    // a multiple of four.
    if (g.c.Left() % 4) return Fail("(numGlobalSeqs * sizeof(MDLGLOBALSEQSECTION)) == sectionBytes");
    numGlobal = uint32_t(g.c.Left() / 4);
    if (numGlobal > 255) return Fail("more than 255 global sequences");
  }
  m_unique->lastUpdateTime = AnimGetClock();
  m_unique->globalSeqTimes.SetCount(numGlobal);
  // Must be sized before the first track is read, because tracks check their global sequence
  // number against this count.
  m_shared->globalSeqs.SetCount(numGlobal);
  for (uint32_t i = 0; i < numGlobal; ++i) g.c.U32(m_shared->globalSeqs[i]);
  return true;
}

bool CImageBuild::Cameras() {
  Section s = Find("CAMS");
  if (!s.present) return true;
  uint32_t count = 0;
  s.c.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    CAnimCamera* cam = m_shared->cameras.Next();
    // Next gives null once the pool is used up. The pools are sized from the counts
    // AnimCreateFromModelData read beforehand.
    if (!cam || s.c.Left() < 120) return Fail("data == dataDone");
    memcpy(cam->name, s.c.p + 4, 79);
    memcpy(&cam->position, s.c.p + 84, 12);
    memcpy(&cam->target, s.c.p + 108, 12);
    s.c.p += 120;
    // Camera tracks are read straight from the section cursor, with no end of their own. A track
    // not taken here would be read as the next camera's record.
    if (!Track("KCTR", s.c, cam->translation, 12) || !Track("KCRL", s.c, cam->roll, 4) ||
        !Track("KTTR", s.c, cam->targetTranslation, 12) || !Track("KVIS", s.c, cam->visibility, 4))
      return false;
  }
  if (s.c.Left()) return Fail("data == dataDone");
  return true;
}

bool CImageBuild::GeosetAnims() {
  Section s = Find("GEOA");
  uint32_t geosets = Count("GEOS");
  // Every geoset animation names a geoset, so there are never more entries than that.
  if (geosets > m_size / 4) return Fail("geoset count exceeds the image");
  m_shared->geosetAnimIndex.SetCount(geosets);
  // 0xFFFFFFFF marks a geoset without an animation. The table is filled even when the animation
  // section is absent.
  for (uint32_t i = 0; i < geosets; ++i) m_shared->geosetAnimIndex[i] = 0xFFFFFFFF;
  if (!s.present) return true;
  uint32_t count = 0;
  s.c.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    CAnimGeosetAnim* ga = m_shared->geosetAnims.Next();
    uint32_t size, id;
    Cursor r = s.c;
    if (!ga || !r.U32(size) || size < 28 || size > s.c.Left() || !r.U32(id)) return Fail("geosetDone == data");
    if (id >= geosets) return Fail("geoset animation names no geoset");
    // If two animations name the same geoset, the later one takes the entry.
    m_shared->geosetAnimIndex[id] = i;
    ga->geosetId = id;
    // Narrowing the cursor to this record keeps its tracks from reading into the next one.
    r.end = s.c.p + size;
    // Eight bytes have been read, so this lands on byte 28, the end of the fixed part; the size
    // check above guarantees those bytes.
    r.p += 20;
    if (!Track("KGAO", r, ga->alpha, 4) || !Track("KGAC", r, ga->color, 12)) return false;
    if (r.Left()) return Fail("geosetDone == data");
    s.c.p = r.end;
  }
  if (s.c.Left()) return Fail("dataDone == data");
  return true;
}

bool CImageBuild::TexAnims() {
  Section s = Find("TXAN");
  uint32_t count = 0;
  if (s.present) {
    s.c.U32(count);
    // Each record holds at least its own 4-byte size, so this bounds the count by the section
    // before the two arrays are sized.
    if (uint64_t(count) * 4 > s.c.Left()) return Fail("dataDone == data");
  }
  m_shared->texAnims.SetCount(count);
  m_unique->texAnimStatus.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    CAnimTransform& t = m_shared->texAnims[i];
    uint32_t size;
    Cursor r = s.c;
    if (!r.U32(size) || size < 4 || size > s.c.Left()) return Fail("animDone == data");
    r.end = s.c.p + size;
    if (!Track("KTAT", r, t.translation, 12) || !Track("KTAR", r, t.rotation, 8) || !Track("KTAS", r, t.scaling, 12))
      return false;
    if (r.Left()) return Fail("animDone == data");
    s.c.p = r.end;
  }
  if (s.present && s.c.Left()) return Fail("dataDone == data");
  return true;
}

bool CImageBuild::Layers() {
  Section s = Find("MTLS");
  if (!s.present) return true;
  uint32_t count, layers;
  if (!s.c.U32(count) || !s.c.U32(layers)) return Fail("data == dataDone");
  // Counts layers across all materials, static ones included: after a material with two layers,
  // the first layer of the next has index 2.
  uint32_t index = 0;
  for (uint32_t m = 0; m < count; ++m) {
    uint32_t size, skip, numLayers;
    Cursor mat = s.c;
    if (!mat.U32(size) || size < 12 || size > s.c.Left() || !mat.U32(skip) || !mat.U32(numLayers))
      return Fail("data == materialDone");
    // A material without layers has nothing to animate; the file library loads such
    // models, so they keep their animation.
    mat.end = s.c.p + size;
    // The layer count needs no check of its own: each layer uses up at least 28 bytes of the
    // material, so a count that is too large fails on the size test.
    for (uint32_t l = 0; l < numLayers; ++l, ++index) {
      uint32_t lsize;
      Cursor r = mat;
      if (!r.U32(lsize) || lsize < 28 || lsize > mat.Left()) return Fail("data == layerDone");
      r.end = mat.p + lsize;
      // A 28-byte layer has only the fixed part and no tracks, so it gets no CAnimLayer but still
      // advances the index.
      if (lsize != 28) {
        CAnimLayer* layer = m_shared->layerAnims.Next();
        if (!layer) return Fail("more animated layers than layers");
        layer->layerIndex = index;
        r.p += 24;
        if (!Track("KMTA", r, layer->alpha, 4) || !Track("KMTF", r, layer->textureId, 4, true)) return false;
        if (r.Left()) return Fail("data == layerDone");
      }
      mat.p = r.end;
    }
    if (mat.Left()) return Fail("data == materialDone");
    s.c.p = mat.end;
  }
  if (s.c.Left()) return Fail("data == dataDone");
  return true;
}

// Reads the part common to all objects: 4 bytes of size, 80 of name and 12 of ids and flags, 96 in
// all, then the three transform tracks. It enters the object under its converted id and leaves the
// cursor at the data specific to its kind.
bool CImageBuild::Header(Cursor& c, CAnimObj* obj, const char* section) {
  uint32_t size, id = 0, parent = 0, flags = 0;
  Cursor h = c;
  if (!h.U32(size) || size < 96 || size > c.Left()) return Fail("data == dataDone");
  h.end = c.p + size;
  memcpy(obj->name, h.p, 79);
  h.p += 80;
  // The results can be ignored because the size check has already guaranteed these 12 bytes.
  h.U32(id), h.U32(parent), h.U32(flags);
  if (id >= m_n) return Fail("object id outside the object table");
  if (parent != 0xFFFFFFFF && parent >= m_n) return Fail("parent id outside the object table");
  if (m_seen[id]) {
    m_status.Add(2, "Object \"%s\" has a duplicate object ID %u\n", obj->name, id);
    return false;
  }
  m_seen[id] = 1;
  // Only the file's parent id is noted, since the parent may be read later; Parents makes the
  // link.
  m_parents[id] = parent;
  uint32_t to = m_convert[id];
  // This also catches an id that ConvertIds dropped, since 0xFFFFFFFF is beyond any table size.
  if (to >= m_shared->obj.Count()) {
    m_status.Add(2, "Object \"%s\" has an ID (%u) that exceeds the number of objects (%u)\n", obj->name, id,
                 m_shared->obj.Count());
    return false;
  }
  if (m_shared->obj[to]) {
    m_status.Add(2, "Object \"%s\" has a duplicate object ID %u\n", obj->name, to);
    return false;
  }
  obj->objectId = to;
  m_shared->obj[to] = obj;
  obj->flags = AnimConvertObjectFlags(flags);
  if (!Track("KGTR", h, obj->translation, 12) || !Track("KGRT", h, obj->rotation, 8) ||
      !Track("KGSC", h, obj->scaling, 12))
    return false;
  if (h.Left()) return Fail("data == dataDone");
  c.p = h.end;
  (void)section;
  return true;
}

}  // namespace

namespace {

template <class T>
T* NextOf(TAnimPool<T>& pool, uint8_t type) {
  T* obj = pool.Next();
  // splitIndex is the object's place within its own pool. The status arrays of each kind are
  // indexed by it, as eventStatus is in AnimFireEvents.
  if (obj) obj->splitIndex = pool.Count() - 1, obj->type = type;
  return obj;
}

bool CImageBuild::Objects() {
  CAnimData* d = m_shared;
  const char* order[] = {"BONE", "HTST", "LITE", "HELP", "ATCH", "PRE2", "RIBB", "EVTS"};
  for (const char* tag : order) {
    bool hitTest = !strcmp(tag, "HTST"), light = !strcmp(tag, "LITE");
    if (hitTest && !(m_options & ANIMBUILD_HITTEST)) continue;
    if (light && (m_options & ANIMBUILD_NO_LIGHTS)) continue;
    Section s = Find(tag);
    if (!s.present) continue;
    uint32_t count = 0, skip;
    s.c.U32(count);
    bool atch = !strcmp(tag, "ATCH");
    if (atch && !s.c.U32(skip)) return Fail("data == dataDone");
    // strcmp gives nonzero on a difference, so this is true for all kinds but bones and helpers,
    // whose records have no outer size around the header.
    bool sized = strcmp(tag, "BONE") && strcmp(tag, "HELP");
    for (uint32_t i = 0; i < count; ++i) {
      Cursor r = s.c;
      if (sized) {
        uint32_t size;
        if (!r.U32(size) || size < 4 || size > s.c.Left()) return Fail("data == (fileData + sectionLength)");
        r.end = s.c.p + size;
      }
      if (!strcmp(tag, "BONE") || hitTest) {
        // Hit-test shapes share the pool of the bones and come after them in the order above, so
        // real bones keep the lowest split indices.
        CAnimObj* o = NextOf(d->bones, OBJ_TYPE_BONE);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        if (hitTest) {
          // A shape is bound to no geoset animation, and its shape data is stepped over unread.
          o->geosetAnim = 255;
          r.p = r.end;
        } else {
          uint32_t geoset, geosetAnim;
          if (!r.U32(geoset) || !r.U32(geosetAnim)) return Fail("data == dataDone");
          // 255 stands for no geoset animation; otherwise the low byte of the stored index is
          // kept.
          o->geosetAnim = geoset == 0xFFFFFFFF ? 255 : uint8_t(geosetAnim);
        }
      } else if (light) {
        CAnimLight* o = NextOf(d->lights, OBJ_TYPE_LIGHT);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        if (!r.Skip(44)) return Fail("data == (fileData + sectionLength)");
        if (!Track("KLAS", r, o->attenStart, 4) || !Track("KLAE", r, o->attenEnd, 4) ||
            !Track("KLAC", r, o->color, 12) || !Track("KLAI", r, o->intensity, 4) ||
            !Track("KLBC", r, o->ambColor, 12) || !Track("KLBI", r, o->ambIntensity, 4) ||
            !Track("KVIS", r, o->visibility, 4))
          return false;
      } else if (!strcmp(tag, "HELP")) {
        CAnimObj* o = NextOf(d->helpers, OBJ_TYPE_HELPER);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
      } else if (atch) {
        CAnimAttachment* o = NextOf(d->modelObjs, OBJ_TYPE_MODEL);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        if (!r.Skip(4) || r.Left() < 261) return Fail("data == (fileData + sectionLength)");
        o->geosetAnim = *r.p;
        r.p += 261;
        if (!Track("KVIS", r, o->visibility, 4)) return false;
      } else if (!strcmp(tag, "PRE2")) {
        CAnimEmitter2* o = NextOf(d->emitters2, OBJ_TYPE_EMITTER2);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        // The block's size includes its own four bytes, hence the minimum of 4 and the skip from
        // where it was peeked.
        uint32_t block = r.Peek();
        if (block < 4 || !r.Skip(block) || !r.U32(o->squirt)) return Fail("data == (fileData + sectionLength)");
        // The table's order is the order in which the tracks must lie in the file, because Track
        // passes over a tag only when it is next.
        struct {
          const char* tag;
          CFloatTrack* track;
        } tracks[] = {{"KP2E", &o->tracks[EMIT_RATE]},      {"KP2G", &o->tracks[EMIT_GRAVITY]},
                      {"KPLN", &o->tracks[EMIT_LONGITUDE]}, {"KP2L", &o->tracks[EMIT_LATITUDE]},
                      {"KP2S", &o->tracks[EMIT_SPEED]},     {"KP2R", &o->tracks[EMIT_VARIATION]},
                      {"KP2N", &o->tracks[EMIT_LENGTH]},    {"KP2W", &o->tracks[EMIT_WIDTH]},
                      {"KP2Z", &o->tracks[EMIT_ZSOURCE]},   {"KVIS", &o->visibility},
                      {"KLIF", &o->tracks[EMIT_LIFESPAN]}};
        for (auto& t : tracks)
          if (!Track(t.tag, r, *t.track, 4)) return false;
      } else if (!strcmp(tag, "RIBB")) {
        CAnimRibbon* o = NextOf(d->ribbons, OBJ_TYPE_RIBBON);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        uint32_t block = r.Peek();
        if (block < 4 || !r.Skip(block)) return Fail("data == (fileData + sectionLength)");
        if (!Track("KRHA", r, o->above, 4) || !Track("KRHB", r, o->below, 4) || !Track("KRAL", r, o->alpha, 4) ||
            !Track("KRCO", r, o->color, 12) || !Track("KRTX", r, o->textureSlot, 4, true) ||
            !Track("KVIS", r, o->visibility, 4))
          return false;
      } else {
        CAnimEvent* o = NextOf(d->events, OBJ_TYPE_EVENT);
        if (!o || !Header(r, o, tag)) return o ? false : Fail("data == dataDone");
        if (!EventTrack(r, o->times)) return false;
      }
      if (sized && r.Left()) return Fail("data == (fileData + sectionLength)");
      // For bones and helpers, which have no outer size, the place where reading stopped is the
      // only sign of where the next record starts.
      s.c.p = r.p;
    }
    if (s.c.Left()) return Fail("data == dataDone");
  }
  return true;
}

bool CImageBuild::Parents() {
  // Goes by file id, not by reading order, so the roots and the children of each object are listed
  // in ascending id.
  for (uint32_t i = 0; i < m_n; ++i) {
    uint32_t id = m_convert[i];
    if (id == 0xFFFFFFFF) continue;
    // An id no record of a kind read here carries: refuse the model.
    if (!m_seen[i] || id >= m_shared->obj.Count() || !m_shared->obj[id]) return Fail("animobj");
    uint32_t p = m_parents[i];
    CAnimObj* obj = m_shared->obj[id];
    if (p == 0xFFFFFFFF) {
      *m_shared->rootObjs.New() = obj;
      continue;
    }
    uint32_t to = m_convert[p];
    // A kept object may not hang from a dropped one: the model is refused and the object is not
    // moved to another parent.
    if (to == 0xFFFFFFFF) return Fail("parentId != 0xffffffff");
    if (to >= m_shared->obj.Count() || !m_shared->obj[to]) return Fail("setObjParent");
    *m_shared->obj[to]->children.New() = obj;
  }
  return true;
}

// The animation object index of every file object id: hit-test shapes (unless asked
// for) and lights (when left out) are dropped, and the ids after them move down.
bool CImageBuild::ConvertIds() {
  Section modl = Find("MODL");
  if (!modl.present) return Fail("data != __null");
  if (modl.c.Left() < 373) return Fail("model section shorter than 373 bytes");
  memcpy(&m_n, modl.c.p + 369, 4);
  // An object record takes at least 96 bytes, so the image size limits the count before three
  // arrays are sized from it.
  if (m_n > m_size / 96 + 1) return Fail("object count exceeds the image");
  m_convert.SetCount(m_n);
  m_parents.SetCount(m_n);
  m_seen.SetCount(m_n);
  for (uint32_t i = 0; i < m_n; ++i) m_convert[i] = i, m_parents[i] = 0xFFFFFFFF;
  const char* removed[2] = {(m_options & ANIMBUILD_HITTEST) ? nullptr : "HTST",
                            (m_options & ANIMBUILD_NO_LIGHTS) ? "LITE" : nullptr};
  for (const char* tag : removed) {
    if (!tag) continue;
    Section s = Find(tag);
    if (!s.present) continue;
    uint32_t c = s.c.Peek(), f = 0;
    if (!c) continue;
    if (s.c.Left() < 96) return Fail("object section too short");
    // The first record's object id lies at byte 92: 4 bytes of count, 4 of outer size, 4 of header
    // size and 80 of name. The dropped objects are taken to have consecutive ids from there on.
    memcpy(&f, s.c.p + 92, 4);
    if (uint64_t(f) + c > m_n) return Fail("removed objects lie outside the object table");
    // With ten objects and two dropped from id 6, ids 6 and 7 become 0xFFFFFFFF, 8 becomes 6 and 9
    // becomes 7. The range is always in file ids, so a second removal adds its shift to the first.
    for (uint32_t i = f; i < m_n; ++i) {
      if (i < f + c)
        m_convert[i] = 0xFFFFFFFF;
      else if (m_convert[i] != 0xFFFFFFFF)
        m_convert[i] -= c;
    }
  }
  return true;
}

bool CImageBuild::Run(CAnim* unique) {
  m_unique = unique;
  m_shared = unique->Shared();
  if (m_options & ANIMBUILD_BLENDING) AnimEnableBlending(unique, true);
  if (!Sequences()) return false;
  // Must be set before the first track is read, which happens in Cameras.
  m_cap = (m_options & ANIMBUILD_LINEAR_ONLY) ? 1 : 4;
  if (!Cameras() || !GeosetAnims() || !TexAnims() || !Layers()) return false;
  if (!ConvertIds()) return false;
  if (!Objects() || !Parents()) return false;
  if (!AnimBuildStatusTable(unique)) return Fail("shared->obj[i]");
  AnimFinalize(unique);
  return true;
}

}  // namespace

HANIM AnimCreateFromModelData(const void* image, uint32_t size, uint32_t options, CStatus* status) {
  CStatus& st = status ? *status : StatusGetGlobal();
  const uint8_t* bytes = static_cast<const uint8_t*>(image);
  if (!bytes) return nullptr;
  CImageBuild build(bytes, size, options, st);
  ANIMCOUNTS c{};
  Section mtls = build.Find("MTLS");
  // The second number of the material section is the total of layers, an upper limit for the
  // animated ones.
  if (mtls.present && mtls.c.Left() >= 8) memcpy(&c.layers, mtls.c.p + 4, 4);
  c.helpers = build.Count("HELP");
  c.lights = (options & ANIMBUILD_NO_LIGHTS) ? 0 : build.Count("LITE");
  c.attachments = build.Count("ATCH");
  c.bones = build.Count("BONE") + ((options & ANIMBUILD_HITTEST) ? build.Count("HTST") : 0);
  c.emitters2 = build.Count("PRE2");
  c.ribbons = build.Count("RIBB");
  c.events = build.Count("EVTS");
  c.geosetAnims = build.Count("GEOA");
  c.cameras = build.Count("CAMS");
  // Every record takes at least 4 bytes of the image (objects far more): counts the
  // image cannot hold are refused before anything is sized.
  uint64_t total = uint64_t(c.helpers) + c.lights + c.attachments + c.bones + c.emitters2 + c.ribbons + c.events +
                   c.geosetAnims + c.cameras + c.layers;
  // The total is summed in 64 bits, but the bones were added in 32. A sum smaller than one of its
  // parts shows that this addition wrapped.
  if (total * 4 > size || c.bones < build.Count("BONE")) {
    st.Add(2, "Animation data: record counts exceed the image\n");
    return nullptr;
  }
  CAnim* unique = AnimAllocate(c);
  if (!build.Run(unique)) {
    // A failed build may leave the animation half filled, so it is destroyed and never reaches the
    // caller.
    delete unique;
    return nullptr;
  }
  return HandleFromObject<HANIM>(unique);
}

// Gives the id conversion without building an animation, so it matches one only when called with
// the same image and options. The return value is the number of dropped objects, counted even
// beyond the end of map. A refused image also gives 0, with every entry left at 0xFFFFFFFF.
uint32_t AnimBuildObjectIdMap(const void* image, uint32_t size, uint32_t options, uint32_t* map, uint32_t count) {
  BRASK_ASSERT(map || !count);
  for (uint32_t i = 0; i < count; ++i) map[i] = 0xFFFFFFFF;
  if (!image) return 0;
  // A local status takes any failure message, so the caller sees only the return value and the
  // map.
  CStatus quiet;
  CImageBuild build(static_cast<const uint8_t*>(image), size, options, quiet);
  if (!build.ConvertIds()) return 0;
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < build.m_n; ++i) {
    if (build.m_convert[i] == 0xFFFFFFFF) ++dropped;
    if (i < count) map[i] = build.m_convert[i];
  }
  return dropped;
}
