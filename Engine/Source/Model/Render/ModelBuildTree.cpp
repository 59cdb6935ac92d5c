// The build from a model data tree (a text model file): the same results as the
// image build, with the same checks against the arrays the geosets index.
#include <cmath>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimData.h"
#include "Model/Collision/CollisionData.h"
#include "Model/Render/ModelInternal.h"
#include "SStr.h"

namespace {

// Length in model units of the line drawn from each vertex when MODEL_OPT_NORMALS is set; it
// scales the normal, so it holds exactly for unit normals.
constexpr float MODEL_NORMAL_LINE_LENGTH = 0.12f;

// What each build step needs, passed by reference. The options are a copy that ModelBuildFromTree
// may change (it can clear MODEL_OPT_STATIC), so a step must read b.options and not the caller's
// value.
struct CTreeBuild {
  const MDLDATA* tree;
  uint32_t options;
  const char* fileName;
  CStatus* status;

  // Returns false so that a check can report and leave its step in one return statement.
  bool Fail(const char* what) {
    status->Add(3, "Model %s: %s.\n", fileName, what);
    return false;
  }
};

// Must run before ReadMaterials, which checks texture ids against the count set here. It is a
// template because the simple and the complex model each bring their own m_textures.
template <class U>
void ReadTextures(CTreeBuild& b, U* unique) {
  const TSGrowableArray<MDLTEXTURESECTION>& textures = b.tree->textures;
  unique->m_textures.SetCount(textures.Count());
  for (uint32_t i = 0; i < textures.Count(); ++i) {
    CModelTexture& t = unique->m_textures[i];
    t.replaceableId = textures[i].replaceableId;
    // The 260 bytes of the record may be full with no terminator; the extra byte ends the string
    // in any case.
    char name[261];
    memcpy(name, textures[i].image, 260);
    name[260] = 0;
    // The placeholder stands in for a replaceable texture under MODEL_OPT_REPLACEABLE_SOLID and
    // for a texture with no file name. replaceableId is stored above either way, so the slot can
    // still be recognised.
    if (((b.options & MODEL_OPT_REPLACEABLE_SOLID) && t.replaceableId) || !name[0])
      t.texture = ModelTexturePlaceholder();
    else
      t.texture = ModelTextureCreate(name, b.options, textures[i].flags, b.status);
  }
}

template <class U>
bool ReadMaterials(CTreeBuild& b, U* unique) {
  const TSGrowableArray<MDLMATERIALSECTION>& materials = b.tree->materials;
  unique->materials.SetCount(materials.Count());
  for (uint32_t i = 0; i < materials.Count(); ++i) {
    // All layers of a material are checked before it is created, so MaterialCreateFromTree gets no
    // texture id outside m_textures.
    for (uint32_t l = 0; l < materials[i].layers.Count(); ++l)
      if (materials[i].layers[l].textureId >= unique->m_textures.Count())
        return b.Fail("a material layer names a missing texture");
    unique->materials[i] = MaterialCreateFromTree(materials[i], b.tree->textureAnims.Count(), b.options);
  }
  return true;
}

// The packed bone bytes of vertex v: the tree's own, or, for a geoset that gives
// matrix groups instead, the first matrix of the vertex's group at full weight.
void VertexBones(const MDLGEOSETSECTION& g, uint32_t v, CModelVertex& out) {
  // The tree's own bytes count only if both arrays have one entry per vertex; if either length
  // differs, both are passed over and the matrix groups decide.
  if (g.boneIndices.Count() == g.vertices.Count() && g.boneWeights.Count() == g.vertices.Count()) {
    memcpy(out.bones, &g.boneIndices[v], 4);
    memcpy(out.weights, &g.boneWeights[v], 4);
    return;
  }
  // Full weight on the first slot and bone 0 are the fallback that stays when the vertex has no
  // group, the group does not exist or the group is empty.
  memcpy(out.weights, "\xFF\0\0\0", 4);
  memset(out.bones, 0, 4);
  if (v >= g.vertexGroups.Count()) return;
  uint32_t group = g.vertexGroups[v];
  if (group >= g.matrixGroupSizes.Count()) return;
  // A group's matrices follow those of all earlier groups. With sizes {2, 3, 1}, group 2 starts at
  // 2 + 3 = 5, so matrixIndices[5] is the bone. The sum is 64 bits wide so that large sizes cannot
  // wrap round to a valid index.
  uint64_t first = 0;
  for (uint32_t k = 0; k < group; ++k) first += g.matrixGroupSizes[k];
  if (first < g.matrixIndices.Count() && g.matrixGroupSizes[group])
    out.bones[0] = uint8_t(g.matrixIndices[uint32_t(first)]);
}

// Bytes one geoset takes in the shared block: a 64-byte header, 48 per vertex, 16 per batch and 2
// per index, the indices padded to a multiple of 16. Three vertices, one batch and three indices
// give 64 + 144 + 16 + 6 + 10 = 240. With normals the vertices double, and one batch and two
// indices per vertex are added. FillGeoset has to lay the data out by the same sums, or geosets
// would overlap.
uint64_t TreeGeosetBytes(const MDLGEOSETSECTION& g, bool normals) {
  uint64_t vertices = uint64_t(g.vertices.Count()) * (normals ? 2 : 1);
  uint64_t batches = g.primitives.Count() + (normals ? 1 : 0);
  uint64_t indexBytes = 2 * (uint64_t(g.primitiveIndices.Count()) + (normals ? 2 * uint64_t(g.vertices.Count()) : 0));
  return 64 + 48 * vertices + 16 * batches + indexBytes + ((0 - indexBytes) & 15);
}

// ReadGeosets runs this on every geoset before it allocates, since FillGeoset copies indices and
// narrows counts without checking again.
bool CheckTreeGeoset(CTreeBuild& b, const MDLGEOSETSECTION& g, uint32_t numMaterials, bool normals) {
  uint32_t nv = g.vertices.Count();
  if (g.materialId >= numMaterials) return b.Fail("a geoset names a missing material");
  if (uint64_t(nv) * (normals ? 2 : 1) > Gx_MaxVertices) return b.Fail("a geoset has more vertices than can be drawn");
  for (uint32_t i = 0; i < g.primitives.Count(); ++i) {
    const MDLBATCH& p = g.primitives[i];
    if (p.type >= GxPrims_Last) return b.Fail("a batch has an unknown primitive type");
    // Added in 64 bits, so a large firstIndex cannot wrap and slip under the limit.
    if (uint64_t(p.firstIndex) + p.indexCount > g.primitiveIndices.Count())
      return b.Fail("a batch runs past its indices");
  }
  for (uint32_t i = 0; i < g.primitiveIndices.Count(); ++i)
    if (g.primitiveIndices[i] >= nv) return b.Fail("an index names a missing vertex");
  // The normal lines count here too, at two indices per vertex. The limit also keeps 2 * nv within
  // the 16-bit index count of the line batch in FillGeoset.
  if (uint64_t(g.primitiveIndices.Count()) + (normals ? 2 * uint64_t(nv) : 0) > 0xFFFF)
    return b.Fail("a geoset has too many indices");
  return true;
}

// Writes one header and its data. Both lie in the same block: h among the headers at the front,
// the data from byte offset at onwards.
void FillGeoset(CTreeBuild& b, const MDLGEOSETSECTION& g, uint32_t index, uint8_t* block, CGeosetShared& h, uint32_t at,
                bool normals) {
  uint32_t nv = g.vertices.Count();
  uint32_t vertices = nv * (normals ? 2 : 1);
  uint32_t batches = g.primitives.Count() + (normals ? 1 : 0);
  uint32_t indices = g.primitiveIndices.Count() + (normals ? 2 * nv : 0);
  h = CGeosetShared{};
  h.materialId = g.materialId;
  h.centre = C3Vector((g.extent.min.x + g.extent.max.x) * 0.5f, (g.extent.min.y + g.extent.max.y) * 0.5f,
                      (g.extent.min.z + g.extent.max.z) * 0.5f);
  h.radius = g.extent.radius;
  h.selectionGroup = g.selectionGroup;
  h.geosetId = index;
  h.flags = g.flags;
  h.numVertices = vertices;
  h.numBatches = batches;
  h.numPrimitiveIndices = indices;
  // Offsets count from the start of the block. For a lone geoset with three vertices and one
  // batch, at is 64, the batches start at 64 + 144 = 208 and the indices at 224.
  h.verticesOffset = at;
  h.batchesOffset = at + 48 * vertices;
  h.indicesOffset = h.batchesOffset + 16 * batches;
  CModelVertex* v = GeosetVertices(block, h);
  for (uint32_t i = 0; i < nv; ++i) {
    CModelVertex& out = v[i];
    out.position = g.vertices[i];
    // A static model has a single bone (see ReadObjectCounts), so each vertex is bound to bone 0
    // and the tree's bones are ignored.
    if (b.options & MODEL_OPT_STATIC) {
      memcpy(out.weights, "\xFF\0\0\0", 4);
      memset(out.bones, 0, 4);
    } else {
      VertexBones(g, i, out);
    }
    // A vertex past the end of the normals gets one that points up the z axis.
    out.normal = i < g.normals.Count() ? g.normals[i] : C3Vector(0, 0, 1);
    // The vertex has room for two sets, so further ones are ignored. Where a set is absent or
    // short, the coordinates stay at the zeros ReadGeosets cleared the block to.
    for (uint32_t set = 0; set < 2 && set < g.texCoordSets.Count(); ++set) {
      if (i >= g.texCoordSets[set].Count()) continue;
      float* tc = set ? out.texCoord1 : out.texCoord0;
      tc[0] = g.texCoordSets[set][i].x;
      tc[1] = g.texCoordSets[set][i].y;
    }
  }
  CGxBatch* out = GeosetBatches(block, h);
  for (uint32_t i = 0; i < g.primitives.Count(); ++i) {
    const MDLBATCH& p = g.primitives[i];
    out[i] = CGxBatch{p.type, p.firstIndex, p.indexCount, p.minVertex, p.maxVertex, 0};
  }
  uint16_t* idx = GeosetIndices(block, h);
  for (uint32_t i = 0; i < g.primitiveIndices.Count(); ++i) idx[i] = g.primitiveIndices[i];
  if (!normals) return;
  // The far end of each line is a copy of the finished vertex, bones and weights included, so it
  // moves with the near end. With nv = 3, vertex 1 has its far end at 4 and its line is the index
  // pair (1, 4).
  for (uint32_t i = 0; i < nv; ++i) {
    v[nv + i] = v[i];
    const C3Vector& n = v[i].normal;
    v[nv + i].position =
        C3Vector(v[i].position.x + MODEL_NORMAL_LINE_LENGTH * n.x, v[i].position.y + MODEL_NORMAL_LINE_LENGTH * n.y,
                 v[i].position.z + MODEL_NORMAL_LINE_LENGTH * n.z);
    idx[g.primitiveIndices.Count() + 2 * i] = uint16_t(i);
    idx[g.primitiveIndices.Count() + 2 * i + 1] = uint16_t(nv + i);
  }
  // The lines form the last batch, after the tree's own, and may use the whole doubled vertex
  // range. With no vertices the last vertex is given as 0, as 0 - 1 would wrap.
  out[g.primitives.Count()] =
      CGxBatch{GxPrim_Lines, g.primitiveIndices.Count(), uint16_t(2 * nv), 0, uint16_t(vertices ? vertices - 1 : 0), 0};
}

// Two passes: the first checks and measures all geosets, the second fills one block allocated at
// the exact total. Needs the materials in place, because their count bounds materialId.
template <class U>
bool ReadGeosets(CTreeBuild& b, U* unique, CModelShared* shared) {
  const TSGrowableArray<MDLGEOSETSECTION>& geosets = b.tree->geosets;
  bool normals = (b.options & MODEL_OPT_NORMALS) != 0;
  uint64_t bytes = 0;
  for (uint32_t i = 0; i < geosets.Count(); ++i) {
    if (!CheckTreeGeoset(b, geosets[i], unique->materials.Count(), normals)) return false;
    bytes += TreeGeosetBytes(geosets[i], normals);
  }
  // Tested before the total is narrowed to 32 bits for the allocation and the offsets.
  if (bytes > 0x7FFFFFFF) return b.Fail("the geosets are too large");
  uint32_t n = geosets.Count();
  unique->geosetColors.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) unique->geosetColors[i].tint = 0xFFFFFFFF;
  // Without geosets no block is allocated, and geoset animations are not looked at.
  if (!n) return true;
  shared->geosets = static_cast<uint8_t*>(ModelAlignedAlloc(uint32_t(bytes), __FILE__, __LINE__));
  // FillGeoset relies on this for texture coordinates it does not write.
  memset(shared->geosets, 0, size_t(bytes));
  shared->geosetBytes = uint32_t(bytes);
  shared->numGeosets = n;
  // All headers come first, then the data of each geoset in turn, so each step moves on by the
  // size less its header. Two geosets of 240 bytes start their data at 128 and 304 and end at 480,
  // the size of the block.
  uint32_t at = 64 * n;
  for (uint32_t i = 0; i < n; ++i) {
    FillGeoset(b, geosets[i], i, shared->geosets, *shared->Geoset(i), at, normals);
    at += uint32_t(TreeGeosetBytes(geosets[i], normals) - 64);
    shared->numIndices += shared->Geoset(i)->numPrimitiveIndices;
  }
  for (uint32_t i = 0; i < b.tree->geosetAnims.Count(); ++i) {
    const MDLGEOSETANIMSECTION& a = b.tree->geosetAnims[i];
    if (a.geosetId >= n) return b.Fail("a geoset animation names a missing geoset");
    // If two animations name the same geoset, the later one replaces these values.
    CGeosetColor& c = unique->geosetColors[a.geosetId];
    c.geosetAlpha = a.alpha;
    c.alpha = AnimColorByte(a.alpha);
    c.color[0] = AnimColorByte(a.color.r);
    c.color[1] = AnimColorByte(a.color.g);
    c.color[2] = AnimColorByte(a.color.b);
  }
  return true;
}

bool ReadAttachments(CTreeBuild& b, CModelComplex* unique, CModelShared* shared) {
  const TSGrowableArray<MDLATTACHMENTSECTION>& atch = b.tree->attachments;
  uint32_t largest = 0;
  for (uint32_t i = 0; i < atch.Count(); ++i) {
    // The lookup table is sized by the largest id, so this bound also limits its memory.
    if (atch[i].attachmentId >= MODEL_MAX_ATTACHMENT_ID) return b.Fail("an attachment id is too large");
    if (atch[i].attachmentId > largest) largest = atch[i].attachmentId;
  }
  unique->attachments.SetCount(atch.Count());
  unique->attachmentVisible.SetCount(atch.Count());
  if (!atch.Count()) return true;
  shared->attachmentIndex.SetCount(largest + 1);
  // Marks ids without an attachment. Attachments with ids 5 and 2 give a table of six entries: [5]
  // = 0, [2] = 1, the rest 0xFFFFFFFF. If an id occurs twice, the later attachment takes the
  // entry.
  for (uint32_t i = 0; i <= largest; ++i) shared->attachmentIndex[i] = 0xFFFFFFFF;
  for (uint32_t i = 0; i < atch.Count(); ++i) {
    shared->attachmentIndex[atch[i].attachmentId] = i;
    char name[261];
    memcpy(name, atch[i].path, 260);
    name[260] = 0;
    // A model that names its own file, under whatever extension, would go on creating itself as
    // its own child.
    if (!name[0] || ModelSameFile(name, b.fileName)) continue;
    MODELCREATEOPTIONS options;
    options.flags = b.options;
    // The child reports into its own status, so its messages can be put under its name in the
    // caller's. A child that cannot be created is left out and does not fail the build.
    CStatus local;
    HMODEL child = ModelCreate(name, &options, &local);
    if (!local.IsOk()) {
      b.status->Add(local.GetMaxSeverity(), "%s:\n", name);
      b.status->AddAll(local);
    }
    if (!child) continue;
    // The link keeps the reference that ModelCreate returned, so it is not released here.
    LINKUNIQUE* link = new LINKUNIQUE;
    link->child = child;
    unique->attachments[i].LinkNode(link, BTPL_LINK_BEFORE, nullptr);
  }
  return true;
}

bool ReadAnimation(CTreeBuild& b, CModelUnique* unique) {
  HANIM anim = AnimCreateFromModel(b.tree, ModelAnimFlags(b.options), b.status);
  if (!anim) return b.Fail("its animation could not be built");
  // An animation flagged static is released and m_anim set to null; ReadBounds tests that pointer
  // before it asks about sequences.
  if (AnimGetSharedFlags(anim) & ANIMDATA_STATIC) {
    HandleRelease(anim);
    anim = nullptr;
  }
  unique->m_anim = anim;
  return true;
}

// Sets the bone count that ModelCheckBones tests vertices against, so it has to run before that
// check. With MODEL_OPT_HITTEST each hit test shape counts as one more bone.
void ReadObjectCounts(CTreeBuild& b, CModelShared* shared) {
  if (b.options & MODEL_OPT_STATIC) {
    shared->numBones = 1;
    return;
  }
  shared->numBones = b.tree->bones.Count();
  if (b.options & MODEL_OPT_HITTEST) shared->numBones += b.tree->hitTestShapes.Count();
  shared->numTexBones = b.tree->textureAnims.Count();
}

void ReadHitTests(CTreeBuild& b, CModelComplex* unique, CModelShared* shared) {
  const TSGrowableArray<MDLHITTESTSHAPE>& shapes = b.tree->hitTestShapes;
  shared->hitTests.SetCount(shapes.Count());
  unique->hitTestMatrices.SetCount(shapes.Count());
  for (uint32_t i = 0; i < shapes.Count(); ++i) {
    const float* f = shapes[i].shape;
    CHitTest& h = shared->hitTests[i];
    // An unknown shape type is read as kind 0, which copies six numbers.
    h.kind = shapes[i].shapeType > 3 ? 0 : shapes[i].shapeType;
    float* d = h.data;
    switch (h.kind) {
      case 0:
        for (int k = 0; k < 6; ++k) d[k] = f[k];
        break;
      case 1:
        // The second point is the first moved up z by f[3]. {1, 2, 0, 5, 0.5} becomes the points
        // (1, 2, 0) and (1, 2, 5), with 0.5 in d[6], the slot kind 2 uses for its last number too.
        d[0] = f[0], d[1] = f[1], d[2] = f[2];
        d[3] = f[0], d[4] = f[1], d[5] = f[2] + f[3];
        d[6] = f[4];
        break;
      case 2:
        d[0] = f[0], d[1] = f[1], d[2] = f[2];
        d[6] = f[3];
        break;
      default: d[0] = f[0], d[1] = f[1]; break;
    }
  }
}

// Needs m_anim settled by ReadAnimation: a multi-sequence animation gets bounds per sequence.
// Otherwise the first sequence's bounds are used, but only when the model's own radius is close to
// zero.
void ReadBounds(CTreeBuild& b, CModelUnique* unique, CModelShared* shared) {
  auto convert = [](const CMdlBounds& e) {
    CBoundsData d;
    d.min = e.min;
    d.max = e.max;
    d.radius = e.radius;
    d.centre = C3Vector((e.min.x + e.max.x) * 0.5f, (e.min.y + e.max.y) * 0.5f, (e.min.z + e.max.z) * 0.5f);
    return d;
  };
  shared->bounds = convert(b.tree->modelSection.bounds);
  const TSGrowableArray<MDLSEQUENCESSECTION>& seqs = b.tree->sequences;
  if (!seqs.Count()) return;
  if (unique->m_anim && AnimIsMultiSequence(unique->m_anim)) {
    shared->sequenceBounds.SetCount(seqs.Count());
    for (uint32_t i = 0; i < seqs.Count(); ++i) shared->sequenceBounds[i] = convert(seqs[i].bounds);
  } else if (std::fabs(shared->bounds.radius) < MODEL_TINY_RADIUS) {
    shared->bounds = convert(seqs[0].bounds);
  }
}

// Must run after the emitters are built, as it renumbers the object ids they stored. Only lights
// and hit test shapes cause a remap; without them, or when nothing is dropped, pivots and ids stay
// as they are.
void ReadPivots(CTreeBuild& b, CModelShared* shared) {
  const TSGrowableArray<C3Vector>& pivots = b.tree->pivotPoints;
  uint32_t n = pivots.Count();
  bool remap = b.tree->lights.Count() || b.tree->hitTestShapes.Count();
  TSFixedArray<uint32_t> map;
  uint32_t dropped = 0;
  if (remap && n) {
    map.SetCount(n);
    dropped = AnimBuildObjectIdMap(b.tree, ModelAnimFlags(b.options), map.Ptr(), n);
    if (dropped > n) dropped = n;
  }
  if (!dropped) {
    shared->pivots.SetCount(n);
    for (uint32_t i = 0; i < n; ++i) shared->pivots[i] = pivots[i];
    return;
  }
  uint32_t kept = n - dropped;
  shared->pivots.SetCount(kept);
  // Entries that map to kept or above belong to dropped objects. With five pivots, one dropped and
  // a map of {0, 1, 4, 2, 3}, pivot 2 is skipped and pivots 3 and 4 move to slots 2 and 3.
  for (uint32_t i = 0; i < n; ++i)
    if (map[i] < kept) shared->pivots[map[i]] = pivots[i];
  ModelRemapObjects(shared->emitterObjects, map);
  ModelRemapObjects(shared->ribbonObjects, map);
}

}  // namespace

// The simple branch of ModelBuildFromTree reads no lights, attachments, emitters, cameras or hit
// tests, so a tree with any of them must not count as simple.
bool ModelTreeIsSimple(const MDLDATA* tree) {
  return tree->materials.Count() <= 4 && tree->textures.Count() <= 4 && tree->geosets.Count() <= 5 &&
         !tree->lights.Count() && !tree->attachments.Count() && !tree->particleEmitters2.Count() &&
         !tree->ribbonEmitters.Count() && !tree->cameras.Count() && !tree->hitTestShapes.Count();
}

// Fills both halves of the model in dependency order. When it returns false, unique and shared may
// be partly filled.
bool ModelBuildFromTree(CModelUnique* unique, CModelShared* shared, const MDLDATA* tree, uint32_t options,
                        const char* fileName, CStatus* status) {
  CTreeBuild b{tree, options, fileName, status};
  uint32_t flags = tree->modelSection.flags & 0xFF;
  // The two low bits are the ground track and bit 4 overrules a request for a static model: flags
  // of 6 give groundTrack 2 and clear MODEL_OPT_STATIC.
  shared->groundTrack = flags & 3;
  if (flags & 4) b.options &= ~MODEL_OPT_STATIC;
  bool animated = !(b.options & MODEL_OPT_STATIC);
  if (unique->IsComplex()) {
    CModelComplex* c = static_cast<CModelComplex*>(unique);
    ReadTextures(b, c);
    if (!ReadMaterials(b, c) || !ReadGeosets(b, c, shared)) return false;
    if (animated && (!ReadAttachments(b, c, shared) || !ReadAnimation(b, c))) return false;
    ReadObjectCounts(b, shared);
    if (b.options & MODEL_OPT_HITTEST) ReadHitTests(b, c, shared);
    ModelReadParsedCameras(tree, c->m_cameras);
    if (!(b.options & MODEL_OPT_NO_LIGHTS)) ModelReadParsedLights(tree, c->lights);
    ModelBuildParticleEmitters2(tree, b.options, c, shared, fileName, status);
    ModelCreateRibbonEmitters(tree, c, shared, fileName, status);
  } else {
    CModelSimple* s = static_cast<CModelSimple*>(unique);
    ReadTextures(b, s);
    if (!ReadMaterials(b, s) || !ReadGeosets(b, s, shared)) return false;
    if (animated && !ReadAnimation(b, s)) return false;
    ReadObjectCounts(b, shared);
  }
  // Runs once for both kinds of model, after their materials exist.
  if (b.options & MODEL_OPT_NO_FULL_ALPHA) {
    MODELARRAYS a = ModelUniqueArrays(unique);
    for (uint32_t i = 0; i < a.numMaterials; ++i) MaterialSetFullAlpha(a.materials[i], false);
  }
  shared->collision = CollisionDataCreateFromModel(tree);
  ReadBounds(b, unique, shared);
  ReadPivots(b, shared);
  // Comes last because it needs both the filled vertices and the final bone count.
  return ModelCheckBones(shared, status, fileName);
}
