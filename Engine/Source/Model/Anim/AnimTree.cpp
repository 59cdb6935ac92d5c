// Building an animation from a model data tree (text or binary files loaded by the
// model file library). The same steps as the image path; every id from the tree is
// range-checked, and a damaged tree gives null with the reason.
#include <cmath>
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimBuild.h"
#include "Model/File/MdlTrack.h"
#include "Model/File/MdlTypes.h"

namespace {

// Split low word first, the order in which CAnimPackedQuat::Bits joins the halves again.
CAnimPackedQuat Pack(const C4Quaternion& q) {
  uint64_t p = MDLQuaternionPack(q);
  return {uint32_t(p), uint32_t(p >> 32)};
}
// Colours keep the order of the stored keys (blue, green, red), as the image path.
C3Vector Stored(const C3Color& c) { return C3Vector(c.b, c.g, c.r); }
// The overloads let one Copy template serve every key type: scalars and vectors pass through,
// while quaternions are packed.
float Stored(float v) { return v; }
C3Vector Stored(const C3Vector& v) { return v; }
CAnimPackedQuat Stored(const C4Quaternion& q) { return Pack(q); }

// Carries one build from tree to animation. Run sets m_shared and the sequence tables first,
// because the track and node methods read them. ConvertIds needs only the tree and the options, so
// AnimBuildObjectIdMap can call it without Run. The tree and the status are held by reference and
// must outlive the object.
class CTreeBuild {
public:
  CTreeBuild(const MDLDATA& tree, uint32_t options, CStatus& status)
      : m_tree(tree), m_options(options), m_status(status) {}

  // Returns false so that a caller can record the reason and leave in one statement.
  bool Fail(const char* what) {
    m_status.Add(2, "Animation data: %s\n", what);
    return false;
  }

  // What the image path refuses in a track with keys, whether or not it is copied.
  bool ValidGlobalSeq(int32_t id) {
    // The comparison is signed, so a negative id, meaning no global sequence, passes. With two
    // global sequences, -1, 0 and 1 pass and 2 fails.
    return id < int32_t(m_shared->globalSeqs.Count()) || Fail("track names no global sequence");
  }
  template <class T>
  bool Valid(const MDLTRACK<T>& from) {
    // A track without keys is accepted whatever its other fields hold, since Copy takes nothing
    // from it.
    if (!from.keys.Count()) return true;
    if (from.interpolation >= 4) return Fail("mdlTrackType < NUM_TRACK_TYPES");
    return ValidGlobalSeq(from.globalSeqId);
  }
  bool Valid(const MDLINTTRACK& from) { return !from.keys.Count() || ValidGlobalSeq(from.globalSeqId); }

  template <class T, class V>
  bool Copy(const MDLTRACK<T>& from, CKeyFrameTrack<V>& to) {
    if (!Valid(from)) return false;
    uint32_t n = from.keys.Count();
    if (!n) return true;
    // A cap of 1 turns every interpolated kind into linear, so a Hermite track (2) becomes 1,
    // while a stepped track (0) stays stepped.
    int32_t kind = from.interpolation && m_cap == 1 ? 1 : int32_t(from.interpolation);
    // Rotations have a single spline path, the Squad in AnimInterpolate, so both spline kinds are
    // stored as Hermite.
    if (std::is_same_v<V, CAnimPackedQuat> && kind == ANIMINTERP_BEZIER) kind = ANIMINTERP_HERMITE;
    bool spline = kind >= ANIMINTERP_HERMITE;
    to.m_interpType = kind;
    // Any negative id becomes exactly -1, the value that BuildIndices and UpdateKeyStat compare
    // against.
    to.m_globalSeqId = from.globalSeqId < 0 ? -1 : from.globalSeqId;
    to.Init(n, spline ? sizeof(CSplineKeyFrame<V>) : sizeof(CLinearKeyFrame<V>));
    int32_t first = from.keys[0].time;
    for (uint32_t i = 0; i < n; ++i) {
      const MDLKEYFRAME<T>& k = from.keys[i];
      // Keys on a global sequence are rebased so that the first lies at 0: times 500 and 800
      // become 0 and 300. The subtraction is unsigned so that it wraps instead of overflowing.
      uint8_t* key = to.AddKey(to.m_globalSeqId < 0 ? k.time : int32_t(uint32_t(k.time) - uint32_t(first)));
      // The order value, inTan, outTan is the layout of CSplineKeyFrame after its time. A linear
      // key has room for the value alone, so only the first element is copied.
      V v[3] = {Stored(k.value), Stored(k.inTan), Stored(k.outTan)};
      memcpy(key + 4, v, spline ? sizeof v : sizeof(V));
    }
    // Has to follow the key loop and the setting of m_globalSeqId: it scans the stored times, and
    // does nothing for a global track.
    to.BuildIndices(m_shared->seqRanges.Ptr(), m_shared->seqRanges.Count());
    return true;
  }

  // The tracks of objects (and layers' texture ids) play only on a model with
  // sequences: without, they are checked but not copied.
  template <class F, class To>
  bool Animated(const F& from, To& to) {
    return m_animated ? Copy(from, to) : Valid(from);
  }

  // Integer tracks never interpolate, whatever their kind word says.
  bool Copy(const MDLINTTRACK& from, CIntTrack& to) {
    if (!Valid(from)) return false;
    uint32_t n = from.keys.Count();
    if (!n) return true;
    to.m_interpType = ANIMINTERP_NONE;
    to.m_globalSeqId = from.globalSeqId < 0 ? -1 : from.globalSeqId;
    to.Init(n, sizeof(CLinearKeyFrame<int32_t>));
    int32_t first = from.keys[0].time;
    for (uint32_t i = 0; i < n; ++i) {
      int32_t t = from.keys[i].time, v = int32_t(from.keys[i].value);
      memcpy(to.AddKey(to.m_globalSeqId < 0 ? t : int32_t(uint32_t(t) - uint32_t(first))) + 4, &v, 4);
    }
    to.BuildIndices(m_shared->seqRanges.Ptr(), m_shared->seqRanges.Count());
    return true;
  }

  bool Node(const MDLGENOBJECT& node, CAnimObj* obj) {
    memcpy(obj->name, node.name, 79);
    // Checked before the id is used as an index into m_node and m_convert. Of the negative parent
    // ids only -1 passes; any other turns into a large unsigned number and fails the next test.
    if (node.objectId >= m_n) return Fail("object id outside the object table");
    if (node.parentId != -1 && uint32_t(node.parentId) >= m_n) return Fail("parent id outside the object table");
    if (m_node[node.objectId]) {
      m_status.Add(2, "Object \"%s\" has a duplicate object ID %u\n", obj->name, node.objectId);
      return false;
    }
    m_node[node.objectId] = &node;
    uint32_t to = m_convert[node.objectId];
    // The converted id has to fit the object table. An id marked as removed converts to 0xFFFFFFFF
    // and is refused here as well.
    if (to >= m_shared->obj.Count()) {
      m_status.Add(2, "Object \"%s\" has an ID (%u) that exceeds the number of objects (%u)\n", obj->name,
                   node.objectId, m_shared->obj.Count());
      return false;
    }
    if (m_shared->obj[to]) {
      m_status.Add(2, "Object \"%s\" has a duplicate object ID %u\n", obj->name, to);
      return false;
    }
    obj->objectId = to;
    // The object goes into the table under its converted id; Run links parents and children
    // through this table later.
    m_shared->obj[to] = obj;
    obj->flags = AnimConvertObjectFlags(node.flags);
    return Animated(node.transKeys, obj->translation) && Animated(node.rotKeys, obj->rotation) &&
           Animated(node.scaleKeys, obj->scaling);
  }

  // The geoset animation of the nearest ancestor bone; the walk is bounded by the
  // object count, so a cycle or a bad id in the tree cannot hold it.
  uint8_t NearestBoneAnim(const MDLGENOBJECT& node) {
    // Works on tree ids, not converted ones, and needs m_node filled, so Run calls it after every
    // Node call.
    int32_t p = node.parentId;
    for (uint32_t steps = 0; p >= 0 && uint32_t(p) < m_n && steps < m_n; ++steps) {
      for (uint32_t b = 0; b < m_tree.bones.Count(); ++b)
        if (m_tree.bones[b].obj.objectId == uint32_t(p)) {
          const MDLBONESECTION& bone = m_tree.bones[b];
          // The nearest bone ends the walk even when it has no geoset; the answer is then 255, and
          // bones further up are not consulted.
          return bone.geosetId == -1 ? 255 : uint8_t(bone.geosetAnimId);
        }
      const MDLGENOBJECT* parent = m_node[uint32_t(p)];
      // An ancestor that was not built, such as a hit-test shape left out by the options, has no
      // entry here and ends the walk.
      if (!parent) return 255;
      p = parent->parentId;
    }
    return 255;
  }

  bool Run(CAnim* unique);
  bool ConvertIds();

  const MDLDATA& m_tree;
  uint32_t m_options;
  CStatus& m_status;
  // Null until Run sets it; Valid, Copy and Node must not be reached with keys or objects before
  // that.
  CAnimData* m_shared = nullptr;
  // The highest interpolation kind allowed: 1 keeps tracks linear, 4 leaves every kind as it is.
  uint32_t m_cap = 4;
  uint32_t m_n = 0;
  bool m_animated = false;
  // Indexed by tree object id; 0xFFFFFFFF marks an object the options leave out.
  TAnimArray<uint32_t> m_convert;
  // Indexed by tree object id and pointing into the tree. Node takes a set entry as a duplicate
  // id, so entries have to start out null.
  TAnimArray<const MDLGENOBJECT*> m_node;
};

template <class T>
T* NextOf(TAnimPool<T>& pool, uint8_t type) {
  T* obj = pool.Next();
  // Count has already grown by one, so the first object of a pool gets splitIndex 0.
  if (obj) obj->splitIndex = pool.Count() - 1, obj->type = type;
  return obj;
}

// The animation object index of every tree object id, as the image path converts them.
bool CTreeBuild::ConvertIds() {
  const MDLDATA& t = m_tree;
  m_n = t.objects.Count();
  m_convert.SetCount(m_n);
  m_node.SetCount(m_n);
  for (uint32_t i = 0; i < m_n; ++i) m_convert[i] = i;
  struct Removed {
    bool on;
    uint32_t count, first;
  } removed[2] = {
      {!(m_options & ANIMBUILD_HITTEST) && t.hitTestShapes.Count(), t.hitTestShapes.Count(),
       t.hitTestShapes.Count() ? t.hitTestShapes[0].obj.objectId : 0},
      {(m_options & ANIMBUILD_NO_LIGHTS) && t.lights.Count(), t.lights.Count(),
       t.lights.Count() ? t.lights[0].obj.objectId : 0},
  };
  // Each removed kind is taken as one run of consecutive ids beginning at its first object. With
  // ten objects and three shapes at ids 4 to 6, those become 0xFFFFFFFF and ids 7 to 9 become 4 to
  // 6. Both runs are given in tree ids and the loop indexes by tree id, so removing one does not
  // shift the other.
  for (const Removed& r : removed) {
    if (!r.on) continue;
    // Added in 64 bits so that a huge id from the tree cannot wrap round and pass.
    if (uint64_t(r.first) + r.count > m_n) return Fail("removed objects lie outside the object table");
    for (uint32_t i = r.first; i < m_n; ++i) {
      if (i < r.first + r.count)
        m_convert[i] = 0xFFFFFFFF;
      else if (m_convert[i] != 0xFFFFFFFF)
        m_convert[i] -= r.count;
    }
  }
  return true;
}

// The order of the steps matters. Sequence and global sequence tables come first because Copy
// checks against them and cuts key ranges from them; ConvertIds comes before the first Node;
// parents are linked once all objects are in the table. On false the animation is left half built,
// and the caller deletes it.
bool CTreeBuild::Run(CAnim* unique) {
  m_shared = unique->Shared();
  const MDLDATA& t = m_tree;
  CAnimData* d = m_shared;
  if (m_options & ANIMBUILD_BLENDING) AnimEnableBlending(unique, true);
  // Sequences are selected by the 8-bit SEQSTATE::seqIndex, so the count has to stay within that
  // range.
  if (t.sequences.Count() > 255) return Fail("sequences.Count() <= uint8(0xff)");
  if (t.globalSequences.Count() > 255) return Fail("globalSeqs.Count() <= uint8(0xff)");
  uint32_t ns = t.sequences.Count();
  d->seq.SetCount(ns);
  d->seqRanges.SetCount(ns);
  for (uint32_t i = 0; i < ns; ++i) {
    const MDLSEQUENCESSECTION& s = t.sequences[i];
    CAnimSequence& q = d->seq[i];
    memcpy(q.name, s.name, 79);
    q.start = s.intervalStart, q.end = s.intervalEnd, q.moveSpeed = s.moveSpeed, q.flags = s.flags;
    q.minExtent = s.bounds.min, q.maxExtent = s.bounds.max, q.boundsRadius = s.bounds.radius;
    // The frequency is stored as fixed point with 2^31 for 1.0, so 0.25 becomes 536870912. Zero,
    // negative, NaN and results of 2^32 or more, such as a frequency of 2.0, give 0 instead of a
    // conversion out of range.
    double f = std::round(double(s.frequency) * 2147483648.0);
    q.frequency = f > 0 && f < 4294967296.0 ? uint32_t(f) : 0;
    q.replayMin = s.replayMin, q.replayMax = s.replayMax, q.blendTime = s.blendTime;
    d->seqRanges[i] = {q.start, q.end};
  }
  // One status per sequence, as UpdateKeyStat reads the current time from the entry at seqIndex.
  unique->seqStatus.SetCount(ns);
  d->globalSeqs.SetCount(t.globalSequences.Count());
  unique->globalSeqTimes.SetCount(t.globalSequences.Count());
  for (uint32_t i = 0; i < t.globalSequences.Count(); ++i) d->globalSeqs[i] = t.globalSequences[i].duration;
  unique->lastUpdateTime = AnimGetClock();
  // Must be set before the first Copy, which reads the cap for each track.
  m_cap = (m_options & ANIMBUILD_LINEAR_ONLY) ? 1 : 4;
  m_animated = ns > 0;

  for (uint32_t i = 0; i < t.cameras.Count(); ++i) {
    const MDLCAMERASECTION& c = t.cameras[i];
    CAnimCamera* cam = d->cameras.Next();
    if (!cam) return Fail("more cameras than camera records");
    memcpy(cam->name, c.name, 79);  // named, so the camera lookup finds it
    cam->position = c.position, cam->target = c.targetPosition;
    // Camera tracks go through Copy rather than Animated, so they are kept even on a model without
    // sequences.
    if (!Copy(c.translationKeys, cam->translation) || !Copy(c.rollKeys, cam->roll) ||
        !Copy(c.targetTranslationKeys, cam->targetTranslation) || !Copy(c.visibilityKeys, cam->visibility))
      return false;
  }
  d->geosetAnimIndex.SetCount(t.geosets.Count());
  // 0xFFFFFFFF stands for a geoset without an animation. If two animations name the same geoset,
  // the later one takes the entry.
  for (uint32_t i = 0; i < t.geosets.Count(); ++i) d->geosetAnimIndex[i] = 0xFFFFFFFF;
  for (uint32_t i = 0; i < t.geosetAnims.Count(); ++i) {
    const MDLGEOSETANIMSECTION& g = t.geosetAnims[i];
    // The renderer's colours are one per geoset: an id beyond them would be written
    // outside that array.
    if (g.geosetId >= t.geosets.Count()) return Fail("geoset animation names no geoset");
    CAnimGeosetAnim* ga = d->geosetAnims.Next();
    ga->geosetId = g.geosetId;
    d->geosetAnimIndex[g.geosetId] = i;
    if (!Copy(g.alphaKeys, ga->alpha) || !Copy(g.colorKeys, ga->color)) return false;
  }
  d->texAnims.SetCount(t.textureAnims.Count());
  unique->texAnimStatus.SetCount(t.textureAnims.Count());
  for (uint32_t i = 0; i < t.textureAnims.Count(); ++i) {
    const MDLTEXANIMSECTION& a = t.textureAnims[i];
    if (!Copy(a.translation, d->texAnims[i].translation) || !Copy(a.rotation, d->texAnims[i].rotation) ||
        !Copy(a.scaling, d->texAnims[i].scaling))
      return false;
  }
  // Counts layers across all materials, including the ones skipped below. If the first material
  // has two layers, the first layer of the second material has index 2.
  uint32_t index = 0;
  for (uint32_t m = 0; m < t.materials.Count(); ++m)
    for (uint32_t l = 0; l < t.materials[m].layers.Count(); ++l, ++index) {
      const MDLTEXLAYER& layer = t.materials[m].layers[l];
      // AnimCreateFromModel counts layers by this same condition when it sizes the pool, so the
      // two must be changed together.
      if (!layer.alphaKeys.keys.Count() && !layer.textureIdKeys.keys.Count()) continue;
      CAnimLayer* a = d->layerAnims.Next();
      a->layerIndex = index;
      if (!Copy(layer.alphaKeys, a->alpha) || !Animated(layer.textureIdKeys, a->textureId)) return false;
    }

  // Sets m_n and m_convert, which Node uses for its range checks and for the final index of each
  // object.
  if (!ConvertIds()) return false;

  for (uint32_t i = 0; i < t.bones.Count(); ++i) {
    CAnimObj* o = NextOf(d->bones, OBJ_TYPE_BONE);
    if (!Node(t.bones[i].obj, o)) return false;
    o->geosetAnim = t.bones[i].geosetId == -1 ? 255 : uint8_t(t.bones[i].geosetAnimId);
  }
  // Shapes become bone objects placed after the real bones, so the bone count in
  // AnimCreateFromModel includes them under the same option.
  if (m_options & ANIMBUILD_HITTEST)
    for (uint32_t i = 0; i < t.hitTestShapes.Count(); ++i)
      if (!Node(t.hitTestShapes[i].obj, NextOf(d->bones, OBJ_TYPE_BONE))) return false;
  if (!(m_options & ANIMBUILD_NO_LIGHTS))
    for (uint32_t i = 0; i < t.lights.Count(); ++i) {
      const MDLLIGHTSECTION& l = t.lights[i];
      CAnimLight* o = NextOf(d->lights, OBJ_TYPE_LIGHT);
      if (!Node(l.obj, o)) return false;
      if (!Animated(l.attenuationStartKeys, o->attenStart) || !Animated(l.attenuationEndKeys, o->attenEnd) ||
          !Animated(l.colorKeys, o->color) || !Animated(l.intensityKeys, o->intensity) ||
          !Animated(l.ambColorKeys, o->ambColor) || !Animated(l.ambIntensityKeys, o->ambIntensity) ||
          !Animated(l.visibilityKeys, o->visibility))
        return false;
    }
  for (uint32_t i = 0; i < t.helpers.Count(); ++i)
    if (!Node(t.helpers[i], NextOf(d->helpers, OBJ_TYPE_HELPER))) return false;
  for (uint32_t i = 0; i < t.attachments.Count(); ++i) {
    CAnimAttachment* o = NextOf(d->modelObjs, OBJ_TYPE_MODEL);
    if (!Node(t.attachments[i].obj, o) || !Animated(t.attachments[i].visKeys, o->visibility)) return false;
  }
  for (uint32_t i = 0; i < t.particleEmitters2.Count(); ++i) {
    const MDLPARTICLEEMITTER2& e = t.particleEmitters2[i];
    CAnimEmitter2* o = NextOf(d->emitters2, OBJ_TYPE_EMITTER2);
    if (!Node(e.obj, o)) return false;
    o->squirt = e.squirt;
    if (!Animated(e.speedTrack, o->tracks[EMIT_SPEED]) || !Animated(e.emissionRateTrack, o->tracks[EMIT_RATE]) ||
        !Animated(e.gravityTrack, o->tracks[EMIT_GRAVITY]) || !Animated(e.variationTrack, o->tracks[EMIT_VARIATION]) ||
        !Animated(e.latitudeTrack, o->tracks[EMIT_LATITUDE]) ||
        !Animated(e.longitudeTrack, o->tracks[EMIT_LONGITUDE]) || !Animated(e.lengthTrack, o->tracks[EMIT_LENGTH]) ||
        !Animated(e.widthTrack, o->tracks[EMIT_WIDTH]) || !Animated(e.zSourceTrack, o->tracks[EMIT_ZSOURCE]) ||
        !Animated(e.lifeSpanTrack, o->tracks[EMIT_LIFESPAN]) || !Animated(e.visibilityTrack, o->visibility))
      return false;
  }
  for (uint32_t i = 0; i < t.ribbonEmitters.Count(); ++i) {
    const MDLRIBBONEMITTER& r = t.ribbonEmitters[i];
    CAnimRibbon* o = NextOf(d->ribbons, OBJ_TYPE_RIBBON);
    if (!Node(r.obj, o)) return false;
    if (!Animated(r.heightAboveTrack, o->above) || !Animated(r.heightBelowTrack, o->below) ||
        !Animated(r.alphaTrack, o->alpha) || !Animated(r.colorTrack, o->color) ||
        !Animated(r.textureSlotTrack, o->textureSlot) || !Animated(r.visibilityTrack, o->visibility))
      return false;
  }
  for (uint32_t i = 0; i < t.events.Count(); ++i) {
    const MDLEVENTSECTION& e = t.events[i];
    CAnimEvent* o = NextOf(d->events, OBJ_TYPE_EVENT);
    if (!Node(e.obj, o)) return false;
    // Event times are a track like the others: checked when they have keys.
    if (e.eventKeys.Count() && !ValidGlobalSeq(e.globalSeqId)) return false;
    // Without sequences the event track is still set up, but with no keys.
    uint32_t n = m_animated ? e.eventKeys.Count() : 0;
    o->times.m_interpType = ANIMINTERP_NONE;
    o->times.m_globalSeqId = e.globalSeqId < 0 ? -1 : e.globalSeqId;
    // An event key is just its 4-byte time, which AddKey writes in full.
    o->times.Init(n, 4);
    for (uint32_t k = 0; k < n; ++k) {
      uint32_t time = e.eventKeys[k].time;
      o->times.AddKey(int32_t(e.globalSeqId < 0 ? time : time - e.eventKeys[0].time));
    }
    o->times.BuildIndices(d->seqRanges.Ptr(), d->seqRanges.Count());
  }
  // Attachments were taken from the pool in tree order, so index i names the same one in both
  // lists.
  for (uint32_t i = 0; i < t.attachments.Count(); ++i)
    d->modelObjs[i].geosetAnim = NearestBoneAnim(t.attachments[i].obj);

  // Linking is a pass of its own because a parent may come after its child in the tree. An id that
  // survived conversion but was claimed by no node is an error.
  for (uint32_t i = 0; i < m_n; ++i) {
    uint32_t id = m_convert[i];
    if (id == 0xFFFFFFFF) continue;
    if (!m_node[i] || id >= d->obj.Count() || !d->obj[id]) return Fail("animobj");
    int32_t p = m_node[i]->parentId;
    if (p < 0) {
      *d->rootObjs.New() = d->obj[id];
      continue;
    }
    uint32_t to = m_convert[uint32_t(p)];
    // A kept object may not hang from a removed one, for example a bone whose parent is a light
    // left out by the options.
    if (to == 0xFFFFFFFF) return Fail("parentId != 0xffffffff");
    if (to >= d->obj.Count() || !d->obj[to]) return Fail("setObjParent");
    *d->obj[to]->children.New() = d->obj[id];
  }
  if (!AnimBuildStatusTable(unique)) return Fail("shared->obj[i]");
  AnimFinalize(unique);
  return true;
}

}  // namespace

HANIM AnimCreateFromModel(const MDLDATA* tree, uint32_t options, CStatus* status) {
  CStatus& st = status ? *status : StatusGetGlobal();
  if (!tree) return nullptr;
  // A tree that names an animation file is built from that file alone; its own tracks and objects
  // are not read.
  if (tree->modelSection.animationFile[0]) {
    // The buffer is one byte longer than the copy and zeroed, so the path is terminated even when
    // the field is full.
    char path[261] = {};
    memcpy(path, tree->modelSection.animationFile, 260);
    return AnimCreateFromFile(path, options, status);
  }
  // These counts size the pools that Run draws from, so each has to follow the same option and key
  // tests as the matching loop there.
  ANIMCOUNTS c{};
  for (uint32_t m = 0; m < tree->materials.Count(); ++m)
    for (uint32_t l = 0; l < tree->materials[m].layers.Count(); ++l) {
      const MDLTEXLAYER& layer = tree->materials[m].layers[l];
      if (layer.alphaKeys.keys.Count() || layer.textureIdKeys.keys.Count()) ++c.layers;
    }
  c.helpers = tree->helpers.Count();
  c.lights = (options & ANIMBUILD_NO_LIGHTS) ? 0 : tree->lights.Count();
  c.attachments = tree->attachments.Count();
  c.bones = tree->bones.Count() + ((options & ANIMBUILD_HITTEST) ? tree->hitTestShapes.Count() : 0);
  c.emitters2 = tree->particleEmitters2.Count();
  c.ribbons = tree->ribbonEmitters.Count();
  c.events = tree->events.Count();
  c.geosetAnims = tree->geosetAnims.Count();
  c.cameras = tree->cameras.Count();
  CAnim* unique = AnimAllocate(c);
  CTreeBuild build(*tree, options, st);
  if (!build.Run(unique)) {
    // A failed build still owns a partly filled animation, which is released here; the reason is
    // already in the status.
    delete unique;
    return nullptr;
  }
  return HandleFromObject<HANIM>(unique);
}

// Fills map with the converted index of each tree object id and returns how many objects the
// options remove. Entries past the tree's object count stay 0xFFFFFFFF. The returned number covers
// the whole tree even when count is smaller. A null tree or a failed conversion returns 0 with the
// whole map at 0xFFFFFFFF.
uint32_t AnimBuildObjectIdMap(const MDLDATA* tree, uint32_t options, uint32_t* map, uint32_t count) {
  BRASK_ASSERT(map || !count);
  for (uint32_t i = 0; i < count; ++i) map[i] = 0xFFFFFFFF;
  if (!tree) return 0;
  // A failure here is reported only through the result, so its message goes to a local status and
  // is dropped.
  CStatus quiet;
  CTreeBuild build(*tree, options, quiet);
  if (!build.ConvertIds()) return 0;
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < build.m_n; ++i) {
    if (build.m_convert[i] == 0xFFFFFFFF) ++dropped;
    if (i < count) map[i] = build.m_convert[i];
  }
  return dropped;
}
