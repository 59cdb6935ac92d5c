// Models from caller geometry: a loaded one-geoset simple model, or a geoset added to
// a loaded complex instance; and the shared bounds over the geosets' vertices.
#include <cmath>

#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

const CGeosetColor s_newColor = {{255, 255, 255}, 255, 0xFFFFFFFF, 1.0f, 1.0f, 0};

// A null color gives opaque white. Channels are taken from the low byte up, so 0x80FF4020 is
// stored as 0x20, 0x40, 0xFF with alpha 0x80; the tint and the two alpha factors keep the values
// of s_newColor.
CGeosetColor ColorEntry(const uint32_t* color) {
  CGeosetColor c = s_newColor;
  uint32_t argb = color ? *color : 0xFFFFFFFF;
  c.color[0] = uint8_t(argb);
  c.color[1] = uint8_t(argb >> 8);
  c.color[2] = uint8_t(argb >> 16);
  c.alpha = uint8_t(argb >> 24);
  return c;
}

// Rounds up to a multiple of 16: 72 becomes 80, while 0 and 80 stay as they are.
uint32_t Align16(uint32_t n) { return (n + 15) & ~15u; }

}  // namespace

// Lays out one block: headerBytes of room, the vertices, a 16-byte batch slot, then the indices.
// The header itself goes to the caller's struct, and the room at the front stays zeroed for a
// caller that copies it in. The caller owns the block and gives it back through ModelAlignedFree.
uint8_t* ModelGeosetBlockFromGeometry(uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals,
                                      const float* texCoords, uint32_t primType, const uint16_t* indices,
                                      uint32_t indexCount, CGeosetShared* header, uint32_t headerBytes) {
  uint32_t vertexBytes = 48 * vertexCount;
  // With 24 vertices and 36 indices the vertices take 1152 bytes, the batch 16 and the indices 72
  // rounded up to 80, so the block has headerBytes + 1248 bytes.
  uint32_t bytes = headerBytes + vertexBytes + 16 + Align16(2 * indexCount);
  uint8_t* block = static_cast<uint8_t*>(ModelAlignedAlloc(bytes, __FILE__, __LINE__));
  // The loop below sets one weight per vertex, and texture coordinates only when they are given;
  // the rest of each vertex relies on this zeroing.
  memset(block, 0, bytes);
  *header = CGeosetShared{};
  header->numVertices = vertexCount;
  header->numBatches = 1;
  header->numPrimitiveIndices = indexCount;
  // Offsets count from the start of the block, so they include the header room.
  header->verticesOffset = headerBytes;
  header->batchesOffset = headerBytes + vertexBytes;
  header->indicesOffset = headerBytes + vertexBytes + 16;
  CModelVertex* v = GeosetVertices(block, *header);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    v[i].position = positions[i];
    // 255 is full weight and the zero weight after it ends the influences, so the vertex follows a
    // single bone.
    v[i].weights[0] = 255;
    v[i].normal = normals ? normals[i] : C3Vector(0, 0, 1);
    if (texCoords) {
      v[i].texCoord0[0] = texCoords[2 * i];
      v[i].texCoord0[1] = texCoords[2 * i + 1];
    }
  }
  CGxBatch& batch = *GeosetBatches(block, *header);
  batch.m_primType = primType;
  batch.m_start = 0;
  batch.m_count = uint16_t(indexCount);
  batch.m_minIndex = 0;
  // This is the highest vertex index, not the count; the test keeps an empty mesh from wrapping 0
  // - 1 to 65535.
  batch.m_maxIndex = uint16_t(vertexCount ? vertexCount - 1 : 0);
  if (indexCount) memcpy(GeosetIndices(block, *header), indices, 2 * indexCount);
  return block;
}

// Needs two passes, because the radius is measured from the centre and the centre is known only
// once the box is complete. Without vertices every bound stays zero.
void ModelComputeBounds(CModelShared* shared) {
  CBoundsData b{};
  bool any = false;
  for (uint32_t g = 0; g < shared->numGeosets; ++g) {
    const CGeosetShared& h = *shared->Geoset(g);
    const CModelVertex* v = GeosetVertices(shared->geosets, h);
    for (uint32_t i = 0; i < h.numVertices; ++i) {
      const C3Vector& p = v[i].position;
      // The first vertex seeds both corners; growing from the zeroed box would pull the origin
      // into the bounds of a model that lies away from it.
      if (!any) b.min = b.max = p;
      any = true;
      b.min = C3Vector(std::fmin(b.min.x, p.x), std::fmin(b.min.y, p.y), std::fmin(b.min.z, p.z));
      b.max = C3Vector(std::fmax(b.max.x, p.x), std::fmax(b.max.y, p.y), std::fmax(b.max.z, p.z));
    }
  }
  b.centre = C3Vector((b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f, (b.min.z + b.max.z) * 0.5f);
  // The radius reaches the farthest vertex, not the box corner, and the root is taken once at the
  // end. The fallback box has its centre at (0, 0, 0.5) and a squared radius of 0.75.
  float r2 = 0.0f;
  for (uint32_t g = 0; g < shared->numGeosets; ++g) {
    const CGeosetShared& h = *shared->Geoset(g);
    const CModelVertex* v = GeosetVertices(shared->geosets, h);
    for (uint32_t i = 0; i < h.numVertices; ++i) {
      C3Vector d(v[i].position.x - b.centre.x, v[i].position.y - b.centre.y, v[i].position.z - b.centre.z);
      r2 = std::fmax(r2, d.x * d.x + d.y * d.y + d.z * d.z);
    }
  }
  b.radius = std::sqrt(r2);
  shared->bounds = b;
}

// Both halves must be filled in before this call, since the model is marked loaded at once.
HMODEL ModelMakeLoaded(CModelUnique* unique, CModelShared* shared) {
  CModel* model = new CModel;
  model->shared = HandleFromObject<HMODELSHARED>(shared);
  model->data = unique;
  model->state = CMODEL_LOADED;
  return HandleFromObject<HMODEL>(model);
}

// Each pointer and handle is cleared as its resource is released, so the object can be filled
// again and a second reset does not release them twice.
void ModelSharedReset(CModelShared* shared) {
  if (shared->collision) HandleRelease(shared->collision);
  shared->collision = nullptr;
  ModelAlignedFree(shared->geosets);
  shared->geosets = nullptr;
  // The count has to fall to zero together with the block, because loops over the geosets run to
  // numGeosets and read from the block.
  shared->numGeosets = shared->geosetBytes = shared->numIndices = 0;
  if (shared->indexBuf) GxBufDestroy(shared->indexBuf);
  if (shared->indexPool) GxPoolDestroy(shared->indexPool);
  shared->indexBuf = nullptr;
  shared->indexPool = nullptr;
  shared->sequenceBounds.Clear();
  shared->attachmentIndex.Clear();
  shared->pivots.Clear();
  shared->hitTests.Clear();
  shared->emitterObjects.Clear();
  shared->ribbonObjects.Clear();
  shared->numBones = shared->numTexBones = shared->groundTrack = 0;
  shared->bounds = CBoundsData();
}

void ModelBuildGeometryInto(CModelSimple* unique, CModelShared* shared, uint32_t vertexCount, const C3Vector* positions,
                            const C3Vector* normals, const float* texCoords, uint32_t primType, const uint16_t* indices,
                            uint32_t indexCount, HTEXTURE texture, uint32_t blendMode, uint32_t layerFlags,
                            const uint32_t* color, uint32_t replaceableId) {
  // One bone is enough, as the block builder weights each vertex to a single one.
  shared->numBones = 1;
  unique->geosetColors.SetCount(1);
  unique->materials.SetCount(1);
  unique->m_textures.SetCount(1);
  unique->materials[0] =
      MaterialCreateSingleLayer(&unique->m_textures[0], 0, texture, blendMode, layerFlags, replaceableId);
  unique->geosetColors[0] = ColorEntry(color);
  CGeosetShared header;
  shared->geosets = ModelGeosetBlockFromGeometry(vertexCount, positions, normals, texCoords, primType, indices,
                                                 indexCount, &header, sizeof(CGeosetShared));
  // For a shared geoset the header sits at the front of its own block, in the room asked for by
  // passing sizeof(CGeosetShared).
  memcpy(shared->geosets, &header, sizeof header);
  shared->numGeosets = 1;
  shared->numIndices = indexCount;
  ModelComputeBounds(shared);
}

HMODEL ModelCreateFromGeometry(const char*, uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals,
                               const float* texCoords, uint32_t primType, const uint16_t* indices, uint32_t indexCount,
                               HTEXTURE texture, uint32_t blendMode, uint32_t layerFlags, const uint32_t* color,
                               uint32_t replaceableId) {
  CModelSimple* unique = new CModelSimple;
  CModelShared* shared = new CModelShared;
  ModelBuildGeometryInto(unique, shared, vertexCount, positions, normals, texCoords, primType, indices, indexCount,
                         texture, blendMode, layerFlags, color, replaceableId);
  return ModelMakeLoaded(unique, shared);
}

// Works only on a complex instance whose data is available; otherwise it returns 0 and queues
// nothing for later.
int32_t ModelAddGeometry(HMODEL model, uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals,
                         const float* texCoords, uint32_t primType, const uint16_t* indices, uint32_t indexCount,
                         HTEXTURE texture, uint32_t blendMode, uint32_t layerFlags, const uint32_t* color,
                         uint32_t replaceableId) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared) || !unique->IsComplex()) return 0;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  // The count is read before New(), so it is the index of the slot about to be added;
  // materialIndex is taken the same way.
  uint32_t textureIndex = c->m_textures.Count();
  CModelTexture* slot = c->m_textures.New();
  HMATERIAL material = MaterialCreateSingleLayer(slot, textureIndex, texture, blendMode, layerFlags, replaceableId);
  BRASK_VALIDATE(material, "material");
  uint32_t materialIndex = c->materials.Count();
  *c->materials.New() = material;
  CAddedGeoset* added = c->addedGeosets.New();
  // No header room is needed here, since CAddedGeoset holds the header outside the block.
  added->block = ModelGeosetBlockFromGeometry(vertexCount, positions, normals, texCoords, primType, indices, indexCount,
                                              &added->header, 0);
  added->header.materialId = materialIndex;
  // Ids continue after the shared geosets: with 3 shared ones the first added geoset gets 3 + 1 -
  // 1 = 3. Its colour entry is appended next, which keeps the colour list in the same order.
  added->header.geosetId = shared->numGeosets + c->addedGeosets.Count() - 1;
  *c->geosetColors.New() = ColorEntry(color);
  ModelComputeBounds(shared);
  return 1;
}
