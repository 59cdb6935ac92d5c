// The build from a binary model image (the file after its magic): each section is
// checked against its own length and against the arrays it indexes before anything
// is built from it, so a damaged file fails its load with a message.
#include <cmath>

#include "Model/Anim/Anim.h"
#include "Model/File/MdlFile.h"
#include "Model/Render/ModelImage.h"
#include "Model/Render/ModelInternal.h"
#include "SStr.h"

namespace {

// A record is a 4-byte replaceable id, a 260-byte name and a 4-byte flags word.
constexpr uint32_t TEXS_RECORD_BYTES = 268;
constexpr uint32_t MODL_FLAGS_OFFSET = 368;
constexpr uint32_t SEQS_RECORD_BYTES = 140;
constexpr uint32_t NODE_MIN_BYTES = 96;
// Six words: the record size, the geoset id, the alpha and three colour floats.
constexpr uint32_t GEOA_MIN_BYTES = 24;

// Puts the first letter in the lowest byte, which is the order of the letters in the file: "TEXS"
// becomes 0x53584554.
constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}

// A view into the image that owns nothing. In its default state it stands for a missing section,
// with no bytes and a count of 0.
struct CSection {
  const uint8_t* data = nullptr;
  uint32_t bytes = 0;
  uint32_t end = 0;  // offset in the image just past the section
  bool present = false;

  // Meaningful for sections that open with a count word; one too short to hold it counts as empty.
  uint32_t Count() const { return bytes >= 4 ? ImageU32(data) : 0; }
};

// The context the readers below share: the image, the options, where messages go, and counts that
// one section needs from another. It keeps pointers only, so the image, file name and status must
// outlive it.
class CImageBuild {
public:
  CImageBuild(const uint8_t* image, uint32_t size, uint32_t options, const char* fileName, CStatus* status)
      : m_image(image), m_size(size), m_options(options), m_fileName(fileName), m_status(status) {}

  // Returns false in every case, so that a reader can report and give up in one return statement.
  bool Fail(const char* tag, const char* what) {
    m_status->Add(2, "Invalid %s section in model %s: %s.\n", tag, m_fileName, what);
    return false;
  }

  // The first section with the tag at or after offset from; a section that runs past
  // the image fails.
  bool Find(const char (&tag)[5], CSection* s, uint32_t from = 0) {
    *s = CSection();
    // A missing section is no error: the result is true with present left false, and each reader
    // decides whether it can do without.
    if (from > m_size) return true;
    const uint8_t* at = static_cast<const uint8_t*>(MDLFileFindSection(m_image + from, m_size - from, Tag(tag)));
    if (!at) return true;
    // The section's length word sits at the found address and the data 4 bytes after it. The sum
    // is taken in 64 bits, since a length near 0xFFFFFFFF would wrap in 32 and pass the check.
    uint64_t start = uint64_t(at - m_image) + 4;
    uint64_t bytes = ImageU32(at);
    if (start + bytes > m_size) return Fail(tag, "the section runs past the end of the file");
    s->data = at + 4;
    s->bytes = uint32_t(bytes);
    s->end = uint32_t(start + bytes);
    s->present = true;
    return true;
  }

  // A section that is missing and one that runs past the image both count as 0; the second also
  // leaves its message in the status.
  uint32_t CountOf(const char (&tag)[5]) {
    CSection s;
    return Find(tag, &s) ? s.Count() : 0;
  }

  const uint8_t* m_image;
  uint32_t m_size;
  uint32_t m_options;
  const char* m_fileName;
  CStatus* m_status;
  // Set by BuildCommon before the materials are read, because their layers are checked against it.
  uint32_t m_numTextureAnims = 0;
  uint32_t m_numSequences = 0;
};

// The readers that both kinds of instance need are templates, as CModelSimple and CModelComplex
// are each passed in by their own type.
template <class U>
bool ReadTextures(CImageBuild& b, U* unique) {
  CSection s;
  if (!b.Find("TEXS", &s)) return false;
  if (s.bytes % TEXS_RECORD_BYTES) return b.Fail("TEXS", "its length is no whole number of textures");
  uint32_t n = s.bytes / TEXS_RECORD_BYTES;
  unique->m_textures.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* r = s.data + i * TEXS_RECORD_BYTES;
    CModelTexture& t = unique->m_textures[i];
    t.replaceableId = ImageU32(r);
    char name[261];
    memcpy(name, r + 4, 260);
    // The name may fill its 260 bytes with no terminator, so the copy has one byte more to end it.
    name[260] = 0;
    // The placeholder stands in where there is no file to load: the name is empty, or the slot is
    // replaceable and the options ask for a solid texture there.
    if (((b.m_options & MODEL_OPT_REPLACEABLE_SOLID) && t.replaceableId) || !name[0])
      t.texture = ModelTexturePlaceholder();
    else
      t.texture = ModelTextureCreate(name, b.m_options, ImageU32(r + 264), b.m_status);
  }
  return true;
}

template <class U>
bool ReadMaterials(CImageBuild& b, U* unique) {
  CSection s;
  if (!b.Find("MTLS", &s)) return false;
  if (!s.present) return true;
  if (s.bytes < 8) return b.Fail("MTLS", "it is too short");
  uint32_t count = s.Count();
  // The records start after two words, the count and one that is not used here.
  const uint8_t* p = s.data + 8;
  uint32_t left = s.bytes - 8;
  uint32_t n = 0;
  // A first pass only walks the sizes, so the second can trust them. A size below 4 is refused
  // because it could not cover its own word, and a size of 0 would keep the loop in place forever.
  for (uint32_t at = 0; at < left; ++n) {
    uint32_t size = left - at >= 4 ? ImageU32(p + at) : 0;
    if (size < 4 || size > left - at) return b.Fail("MTLS", "a material runs past the section");
    at += size;
  }
  // Fewer materials than counted are accepted; the array takes the number found.
  if (n > count) return b.Fail("MTLS", "it holds more materials than it counts");
  unique->materials.SetCount(n);
  for (uint32_t i = 0, at = 0; i < n; ++i) {
    uint32_t size = ImageU32(p + at);
    // The texture and texture animation counts go along so that a layer naming one that is missing
    // can be refused. Textures must therefore be read first.
    HMATERIAL m =
        MaterialCreateFromMtls(p + at + 4, size - 4, unique->m_textures.Count(), b.m_numTextureAnims, b.m_options);
    if (!m) return b.Fail("MTLS", "a layer does not fit its material or names a missing texture");
    unique->materials[i] = m;
    at += size;
  }
  return true;
}

uint64_t GeosetBytes(const CGeosetShared& g) {
  // The last term pads the indices to a multiple of 16. For 10 vertices, 1 batch and 3 indices: 64
  // + 480 + 16 + 6 + 10 = 576 bytes.
  uint64_t indexBytes = 2 * uint64_t(g.numPrimitiveIndices);
  return 64 + 48 * uint64_t(g.numVertices) + 16 * uint64_t(g.numBatches) + indexBytes + ((0 - indexBytes) & 15);
}

// The checks every geoset must pass before the renderer may draw it: batches within
// the indices, indices within the vertices, a material of the instance, and no more
// vertices than the device takes in one stream.
bool CheckGeoset(CImageBuild& b, uint8_t* block, const CGeosetShared& g, uint32_t numMaterials) {
  if (g.materialId >= numMaterials) return b.Fail("GEOS", "a geoset names a missing material");
  if (g.numVertices > Gx_MaxVertices) return b.Fail("GEOS", "a geoset has more vertices than can be drawn");
  const CGxBatch* batches = GeosetBatches(block, g);
  for (uint32_t i = 0; i < g.numBatches; ++i) {
    const CGxBatch& batch = batches[i];
    if (batch.m_primType >= GxPrims_Last) return b.Fail("GEOS", "a batch has an unknown primitive type");
    // Added in 64 bits, so a start near the top of the range cannot wrap round and pass.
    if (uint64_t(batch.m_start) + batch.m_count > g.numPrimitiveIndices)
      return b.Fail("GEOS", "a batch runs past its indices");
  }
  const uint16_t* indices = GeosetIndices(block, g);
  for (uint32_t i = 0; i < g.numPrimitiveIndices; ++i)
    if (indices[i] >= g.numVertices) return b.Fail("GEOS", "an index names a missing vertex");
  return true;
}

// The section holds a count, then the 64-byte headers together, then each geoset's vertices,
// batches and indices in turn. It is copied whole and used in place, with the offsets in the
// headers rewritten.
template <class U>
bool ReadGeosets(CImageBuild& b, U* unique, CModelShared* shared, CSection* geos) {
  if (!b.Find("GEOS", geos)) return false;
  if (!geos->present) return true;
  if (geos->bytes < 4) return b.Fail("GEOS", "it is too short");
  uint32_t n = geos->Count();
  uint32_t bytes = geos->bytes - 4;
  if (uint64_t(n) * 64 > bytes) return b.Fail("GEOS", "its headers run past the section");
  shared->geosets = static_cast<uint8_t*>(ModelAlignedAlloc(bytes, __FILE__, __LINE__));
  memcpy(shared->geosets, geos->data + 4, bytes);
  shared->geosetBytes = bytes;
  shared->numGeosets = n;
  // The running offset of the geoset data, which begins after the last header.
  uint64_t at = 64 * uint64_t(n);
  uint32_t total = 0;
  for (uint32_t i = 0; i < n; ++i) {
    CGeosetShared& g = *shared->Geoset(i);
    // Other sections name geosets by id and the id is used as an index, so the two must agree.
    if (g.geosetId != i) return b.Fail("GEOS", "a geoset's id is not its place");
    uint64_t size = GeosetBytes(g);
    if (at + size - 64 > bytes) return b.Fail("GEOS", "a geoset runs past the section");
    // The offsets are worked out from the counts and overwrite what the header held. CheckGeoset
    // needs them, so it comes after.
    g.verticesOffset = uint32_t(at);
    g.batchesOffset = uint32_t(at + 48 * uint64_t(g.numVertices));
    g.indicesOffset = uint32_t(g.batchesOffset + 16 * uint64_t(g.numBatches));
    at += size - 64;
    if (!CheckGeoset(b, shared->geosets, g, unique->materials.Count())) return false;
    if (total + uint64_t(g.numPrimitiveIndices) > 0xFFFFFFFFu) return b.Fail("GEOS", "too many indices");
    total += g.numPrimitiveIndices;
  }
  if (at != bytes) return b.Fail("GEOS", "its geosets do not fill the section");
  unique->geosetColors.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) unique->geosetColors[i].tint = 0xFFFFFFFF;
  // A static model has a single bone, so each vertex is bound to bone 0 at full weight, whatever
  // the file says.
  if (b.m_options & MODEL_OPT_STATIC) {
    for (uint32_t i = 0; i < n; ++i) {
      CGeosetShared& g = *shared->Geoset(i);
      CModelVertex* v = GeosetVertices(shared->geosets, g);
      for (uint32_t k = 0; k < g.numVertices; ++k) {
        memcpy(v[k].weights, "\xFF\0\0\0", 4);
        memset(v[k].bones, 0, 4);
      }
    }
  }
  shared->numIndices = total;
  // One index buffer for all geosets (only with a device to hold it): batches index it.
  if (total && g_theGxDevicePtr) {
    shared->indexPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, 2 * total);
    if (shared->indexPool) shared->indexBuf = GxBufCreate(shared->indexPool, 2, total, 0);
    // Batch starts move to the shared buffer only when it exists; otherwise they stay relative to
    // their own geoset. If geoset 0 has 300 indices, the starts in geoset 1 grow by 300. This must
    // follow CheckGeoset, which compares starts with the geoset's own count.
    if (shared->indexPool && shared->indexBuf) {
      uint32_t before = 0;
      for (uint32_t i = 0; i < n; ++i) {
        CGeosetShared& g = *shared->Geoset(i);
        CGxBatch* batches = GeosetBatches(shared->geosets, g);
        for (uint32_t k = 0; k < g.numBatches; ++k) batches[k].m_start += before;
        before += g.numPrimitiveIndices;
      }
    }
  }
  return true;
}

template <class U>
bool ReadGeosetAnims(CImageBuild& b, U* unique, const CSection& geos) {
  if (!geos.present) return true;
  CSection s;
  // The search starts behind the geosets, so a GEOA section ahead of them is not found.
  if (!b.Find("GEOA", &s, geos.end)) return false;
  if (!s.present) return true;
  if (s.bytes < 4) return b.Fail("GEOA", "it is too short");
  uint32_t count = s.Count(), n = 0;
  for (uint32_t at = 4; at < s.bytes; ++n) {
    uint32_t size = s.bytes - at >= 4 ? ImageU32(s.data + at) : 0;
    if (size < GEOA_MIN_BYTES || size > s.bytes - at) return b.Fail("GEOA", "a record runs past the section");
    if (n >= count) return b.Fail("GEOA", "it holds more records than it counts");
    const uint8_t* r = s.data + at;
    uint32_t id = ImageU32(r + 4);
    // ReadGeosets made one colour entry per geoset, so this count is the number of geosets. If two
    // records name the same geoset, the later one wins.
    if (id >= unique->geosetColors.Count()) return b.Fail("GEOA", "a record names a missing geoset");
    CGeosetColor& c = unique->geosetColors[id];
    float alpha = ImageF32(r + 8);
    c.geosetAlpha = alpha;
    c.alpha = AnimColorByte(alpha);
    // The three floats go into the bytes in reverse order, the first of them into color[2].
    c.color[2] = AnimColorByte(ImageF32(r + 12));
    c.color[1] = AnimColorByte(ImageF32(r + 16));
    c.color[0] = AnimColorByte(ImageF32(r + 20));
    // Moves by the record's own size, which skips whatever follows the six fixed words.
    at += size;
  }
  return true;
}

bool ReadAttachments(CImageBuild& b, CModelComplex* unique, CModelShared* shared) {
  CSection s;
  if (!b.Find("ATCH", &s)) return false;
  if (!s.present) return true;
  if (s.bytes < 8) return b.Fail("ATCH", "it is too short");
  uint32_t count = s.Count();
  uint32_t largest = ImageU32(s.data + 4);
  // The largest id sizes the lookup table below, so it is bounded before anything is allocated
  // from it.
  if (largest >= MODEL_MAX_ATTACHMENT_ID) return b.Fail("ATCH", "an attachment id is too large");
  if (count > s.bytes / (4 + NODE_MIN_BYTES)) return b.Fail("ATCH", "it counts more records than it holds");
  unique->attachments.SetCount(count);
  unique->attachmentVisible.SetCount(count);
  shared->attachmentIndex.SetCount(largest + 1);
  // 0xFFFFFFFF marks an id that no attachment uses.
  for (uint32_t i = 0; i <= largest; ++i) shared->attachmentIndex[i] = 0xFFFFFFFF;
  uint32_t i = 0;
  for (uint32_t at = 8; at < s.bytes; ++i) {
    const uint8_t* r = s.data + at;
    uint32_t left = s.bytes - at;
    uint32_t size = left >= 8 ? ImageU32(r) : 0;
    uint32_t node = left >= 8 ? ImageU32(r + 4) : 0;
    // After the size word and the node come a 4-byte id, one byte and a 260-byte name. With the
    // smallest node of 96 bytes, a record takes at least 365.
    if (size > left || node < NODE_MIN_BYTES || uint64_t(node) + 4 + 4 + 1 + 260 > size)
      return b.Fail("ATCH", "a record runs past the section");
    if (i >= count) return b.Fail("ATCH", "it holds more records than it counts");
    uint32_t id = ImageU32(r + 4 + node);
    if (id > largest) return b.Fail("ATCH", "an attachment id is above the largest");
    shared->attachmentIndex[id] = i;
    char name[261];
    memcpy(name, r + 4 + node + 5, 260);
    name[260] = 0;
    // Advanced before the skips below, so that a continue still moves on to the next record.
    at += size;
    // A model attached to itself would load itself without end.
    if (!name[0] || ModelSameFile(name, b.m_fileName)) continue;
    MODELCREATEOPTIONS options;
    options.flags = b.m_options;
    // The child reports into a status of its own, so that its messages can be listed under its
    // name.
    CStatus local;
    HMODEL child = ModelCreate(name, &options, &local);
    if (!local.IsOk()) {
      b.m_status->Add(local.GetMaxSeverity(), "%s:\n", name);
      b.m_status->AddAll(local);
    }
    // A child that cannot be made leaves its attachment point empty and the parent still loads.
    if (!child) continue;
    LINKUNIQUE* link = new LINKUNIQUE;
    link->child = child;
    unique->attachments[i].LinkNode(link, BTPL_LINK_BEFORE, nullptr);
  }
  return true;
}

void ReadAnimation(CImageBuild& b, CModelUnique* unique) {
  HANIM anim = AnimCreateFromModelData(b.m_image, b.m_size, ModelAnimFlags(b.m_options), b.m_status);
  // An animation flagged as static is released and the instance keeps a null m_anim, as it does
  // when none could be made. Code that uses m_anim has to allow for null.
  if (anim && (AnimGetSharedFlags(anim) & ANIMDATA_STATIC)) {
    HandleRelease(anim);
    anim = nullptr;
  }
  unique->m_anim = anim;
}

bool ReadObjectCounts(CImageBuild& b, CModelShared* shared) {
  CSection bones;
  if (!b.Find("BONE", &bones)) return false;
  if (b.m_options & MODEL_OPT_STATIC) {
    // Matches the single bone to which ReadGeosets binds the vertices of a static model.
    shared->numBones = 1;
    return true;
  }
  // Each bone takes at least a node and two words.
  if (bones.present && bones.Count() > bones.bytes / (NODE_MIN_BYTES + 8))
    return b.Fail("BONE", "it counts more bones than it holds");
  // Hit-test shapes have matrices of their own, with bones or without.
  shared->numBones = bones.present ? bones.Count() : 0;
  // The shapes' matrices come after the bones: 20 bones and 3 shapes give 23, with the shapes at
  // 20 to 22. ModelShowHitTest counts back from the end on the strength of this order.
  if (b.m_options & MODEL_OPT_HITTEST) shared->numBones += b.CountOf("HTST");
  shared->numTexBones = b.m_numTextureAnims;
  return true;
}

bool ReadHitTests(CImageBuild& b, CModelComplex* unique, CModelShared* shared) {
  CSection s;
  if (!b.Find("HTST", &s)) return false;
  if (!s.present) return true;
  if (s.bytes < 4) return b.Fail("HTST", "it is too short");
  uint32_t count = s.Count();
  if (count > s.bytes / NODE_MIN_BYTES) return b.Fail("HTST", "it counts more shapes than it holds");
  shared->hitTests.SetCount(count);
  unique->hitTestMatrices.SetCount(count);
  uint32_t i = 0;
  for (uint32_t at = 4; at < s.bytes; ++i) {
    const uint8_t* r = s.data + at;
    uint32_t left = s.bytes - at;
    uint32_t size = left >= 8 ? ImageU32(r) : 0;
    uint32_t node = left >= 8 ? ImageU32(r + 4) : 0;
    if (size > left || node < NODE_MIN_BYTES || uint64_t(node) + 5 > size)
      return b.Fail("HTST", "a shape runs past the section");
    if (i >= count) return b.Fail("HTST", "it holds more shapes than it counts");
    uint8_t kind = r[4 + node];
    // Floats stored per kind: box 6, cylinder 5, sphere 4, plane 2.
    static const uint32_t s_floats[4] = {6, 5, 4, 2};
    // The kind is tested first because it indexes the table. The size must then match exactly: a
    // box with a 96-byte node takes 4 + 96 + 1 + 24 = 125 bytes.
    if (kind > 3 || 4 + node + 1 + 4 * s_floats[kind] != size)
      return b.Fail("HTST", "a shape does not fill its record");
    const uint8_t* f = r + 4 + node + 1;
    CHitTest& h = shared->hitTests[i];
    h.kind = kind;
    for (uint32_t k = 0; k < s_floats[kind]; ++k) h.data[k] = ImageF32(f + 4 * k);
    if (kind == 1) {  // base, length, radius: base, top, radius
      float length = h.data[3];
      // The radius moves first, because its old place is overwritten two lines on. Base (1, 2, 0),
      // length 5 and radius 3 turn from 1, 2, 0, 5, 3 into 1, 2, 0, 1, 2, 5, 3.
      h.data[6] = h.data[4];
      h.data[3] = h.data[0];
      h.data[4] = h.data[1];
      h.data[5] = h.data[2] + length;
    } else if (kind == 2) {  // centre, radius: the radius sits after the box fields
      h.data[6] = h.data[3];
      h.data[3] = 0.0f;
    }
    at += size;
  }
  return true;
}

bool ReadBounds(CImageBuild& b, CModelUnique* unique, CModelShared* shared, const CSection& modl) {
  CBoundsData& bounds = shared->bounds;
  // These fields end at byte 368, and ModelBuildFromImage has already refused a MODL section that
  // short.
  bounds.radius = ImageF32(modl.data + 340);
  bounds.min = ImageVector(modl.data + 344);
  bounds.max = ImageVector(modl.data + 356);
  bounds.centre = Midpoint(bounds.min, bounds.max);
  CSection s;
  if (!b.Find("SEQS", &s)) return false;
  uint32_t n = s.Count();
  if (!n) return true;
  if (uint64_t(n) * SEQS_RECORD_BYTES + 4 > s.bytes) return b.Fail("SEQS", "it counts more sequences than it holds");
  auto extent = [&](uint32_t i) {
    const uint8_t* r = s.data + 4 + i * SEQS_RECORD_BYTES;
    CBoundsData e;
    e.radius = ImageF32(r + 96);
    e.min = ImageVector(r + 100);
    e.max = ImageVector(r + 112);
    e.centre = Midpoint(e.min, e.max);
    return e;
  };
  // Reads m_anim, so the animation must have been made by now. With several sequences each gets
  // bounds of its own, and the model's stay as they were read.
  if (unique->m_anim && AnimIsMultiSequence(unique->m_anim)) {
    shared->sequenceBounds.SetCount(n);
    for (uint32_t i = 0; i < n; ++i) shared->sequenceBounds[i] = extent(i);
  } else if (std::fabs(bounds.radius) < MODEL_TINY_RADIUS) {
    // A model with next to no radius of its own takes the bounds of its first sequence.
    bounds = extent(0);
  }
  return true;
}

bool ReadPivots(CImageBuild& b, CModelShared* shared) {
  CSection s;
  if (!b.Find("PIVT", &s)) return false;
  if (s.bytes % 12) return b.Fail("PIVT", "its length is no whole number of pivots");
  uint32_t n = s.bytes / 12;
  // With hit tests and lights both kept, the pivots stay in file order and no map is built.
  bool inOrder = (b.m_options & MODEL_OPT_HITTEST) && !(b.m_options & MODEL_OPT_NO_LIGHTS);
  TSFixedArray<uint32_t> map;
  uint32_t dropped = 0;
  if (!inOrder && n) {
    map.SetCount(n);
    dropped = AnimBuildObjectIdMap(b.m_image, b.m_size, ModelAnimFlags(b.m_options), map.Ptr(), n);
    // Keeps the subtraction below from wrapping.
    if (dropped > n) dropped = n;
  }
  if (inOrder || !dropped) {
    shared->pivots.SetCount(n);
    for (uint32_t i = 0; i < n; ++i) shared->pivots[i] = ImageVector(s.data + 12 * i);
    return true;
  }
  // Only objects the animation keeps have pivots, at the animation's index (which
  // must lie below the kept count).
  uint32_t kept = n - dropped;
  shared->pivots.SetCount(kept);
  for (uint32_t i = 0; i < n; ++i)
    if (map[i] < kept) shared->pivots[map[i]] = ImageVector(s.data + 12 * i);
  // Emitters and ribbons refer to objects by number, so they go through the same map as the
  // pivots. They have to be read before this point.
  ModelRemapObjects(shared->emitterObjects, map);
  ModelRemapObjects(shared->ribbonObjects, map);
  return true;
}

template <class U>
bool BuildCommon(CImageBuild& b, U* unique, CModelShared* shared, CSection* geos) {
  CSection txan;
  if (!b.Find("TXAN", &txan)) return false;
  b.m_numTextureAnims = txan.Count();
  if (b.m_numTextureAnims > txan.bytes / 4) return b.Fail("TXAN", "it counts more animations than it holds");
  // The order counts: materials are checked against the textures, geosets against the materials,
  // and geoset animations against the colour entries that ReadGeosets makes. The first failure
  // stops the chain.
  return ReadTextures(b, unique) && ReadMaterials(b, unique) && ReadGeosets(b, unique, shared, geos) &&
         ReadGeosetAnims(b, unique, *geos);
}

}  // namespace

bool ModelImageIsSimple(const uint8_t* image, uint32_t size) {
  // This is only a question about the image, so messages from damaged sections are discarded; the
  // build reports them.
  CNullStatus quiet;
  CImageBuild b(image, size, 0, "", &quiet);
  CSection texs;
  // The result can be ignored, because a failed search leaves the section empty and it then counts
  // as no textures.
  b.Find("TEXS", &texs);
  return b.CountOf("MTLS") <= 4 && texs.bytes / TEXS_RECORD_BYTES <= 4 && b.CountOf("GEOS") <= 5 &&
         !b.CountOf("LITE") && !b.CountOf("ATCH") && !b.CountOf("PRE2") && !b.CountOf("RIBB") && !b.CountOf("CAMS") &&
         !b.CountOf("HTST");
}

bool ModelBuildFromImage(CModelUnique* unique, CModelShared* shared, const uint8_t* image, uint32_t size,
                         uint32_t options, const char* fileName, CStatus* status) {
  CImageBuild b(image, size, options, fileName, status);
  CSection modl;
  if (!b.Find("MODL", &modl)) return false;
  if (!modl.present) return b.Fail("MODL", "the file has none");
  if (modl.bytes <= MODL_FLAGS_OFFSET) return b.Fail("MODL", "it is too short");
  uint8_t flags = modl.data[MODL_FLAGS_OFFSET];
  shared->groundTrack = flags & 3;
  // The file can overrule the static option. This has to come before the line below and before the
  // readers, which look at the changed options.
  if (flags & 4) b.m_options &= ~MODEL_OPT_STATIC;
  bool animated = !(b.m_options & MODEL_OPT_STATIC);
  CSection geos;
  if (unique->IsComplex()) {
    CModelComplex* c = static_cast<CModelComplex*>(unique);
    if (!BuildCommon(b, c, shared, &geos)) return false;
    if (animated && !ReadAttachments(b, c, shared)) return false;
    if (animated) ReadAnimation(b, c);
    if (!ReadObjectCounts(b, shared)) return false;
    if ((b.m_options & MODEL_OPT_HITTEST) && !ReadHitTests(b, c, shared)) return false;
    // A damaged camera, light, emitter or ribbon section is left out with its message;
    // the model loads.
    ModelReadCameras(image, size, c->m_cameras, fileName, status);
    if (!(b.m_options & MODEL_OPT_NO_LIGHTS)) ModelReadLights(image, size, c->lights, fileName, status);
    ModelReadParticleEmitters2(image, size, b.m_options, c, shared, fileName, status);
    ModelReadRibbonEmitters(image, size, c, shared, fileName, status);
  } else {
    CModelSimple* s = static_cast<CModelSimple*>(unique);
    if (!BuildCommon(b, s, shared, &geos)) return false;
    if (animated) ReadAnimation(b, s);
    if (!ReadObjectCounts(b, shared)) return false;
  }
  // Runs after both branches, when the materials exist for either kind of instance.
  if (b.m_options & MODEL_OPT_NO_FULL_ALPHA) {
    MODELARRAYS a = ModelUniqueArrays(unique);
    for (uint32_t i = 0; i < a.numMaterials; ++i) MaterialSetFullAlpha(a.materials[i], false);
  }
  // A damaged collision section leaves the model without a mesh.
  shared->collision = CollisionDataCreateFromChunk(image, size);
  // These come last because they use earlier results: the bounds look at the animation, and the
  // pivots renumber the emitters' and ribbons' objects.
  return ReadBounds(b, unique, shared, modl) && ReadPivots(b, shared) && ModelCheckBones(shared, status, fileName);
}
