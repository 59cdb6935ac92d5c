// The debug displays of an instance (its bounds as a translucent sphere or box, its
// hit-test shapes as an extra geoset) and the box and sphere models they are made of.
#include <cmath>

#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelDraw.h"
#include "Model/Render/ModelInternal.h"
#include "Quorrel/CImVector.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"

namespace {

// Colours here run alpha, red, green, blue from the top byte down, so 0x7f00ffff is cyan with an
// alpha of 127 out of 255, about half transparent.
constexpr uint32_t BOUNDS_COLOR = 0x7f00ffff;
constexpr uint32_t HITTEST_COLOR = 0x7fff0000;
constexpr uint32_t CYLINDER_SIDES = 16;
constexpr float PI = 3.14159265f;

// Passes the bytes on from the lowest up: 0x7fff0000 goes out as 0x00, 0x00, 0xff, 0x7f. The
// caller owns the returned handle; both callers release it once their geometry has been made.
HTEXTURE Solid(uint32_t argb) {
  return TextureCreateSolid(
      NQuorrel::CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)));
}

// ModelShowBounds queues this when the instance has no unique data yet. The operation needs no
// arguments beyond the model, so the record it is queued with stays empty.
void ReplayShowBounds(HMODEL model, const MODELOPARGS&) { ModelShowBounds(model); }
void ReplayHideBounds(HMODEL model, const MODELOPARGS&) { ModelHideBounds(model); }

// Clearing the pointer matters as much as the release: ModelRefreshBoundsDisplay takes a non-null
// boundsDisplay to mean that a display is up.
void ReleaseDisplay(CModelUnique* unique) {
  if (unique->boundsDisplay) HandleRelease(unique->boundsDisplay);
  unique->boundsDisplay = nullptr;
}

// A mesh under construction: positions, normals, texture coordinates, indices.
struct MESH {
  // Add grows these in step, one position, one normal and two texture coordinates per vertex, so a
  // vertex index is valid in each of them.
  TSGrowableArray<C3Vector> positions, normals;
  TSGrowableArray<float> texCoords;
  TSGrowableArray<uint16_t> indices;

  // Indices wrap past 16 bits; the caller refuses such a mesh by its vertex count.
  uint32_t Add(const C3Vector& p, const C3Vector& n) {
    *positions.New() = p;
    *normals.New() = n;
    *texCoords.New() = 0.0f;
    *texCoords.New() = 0.0f;
    return positions.Count() - 1;
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    *indices.New() = uint16_t(a);
    *indices.New() = uint16_t(b);
    *indices.New() = uint16_t(c);
  }
  // The base is taken before the vertices go in, because the source indices count from 0. After a
  // cylinder of 66 vertices, source index 3 becomes 69.
  void Append(const C3Vector* p, const C3Vector* n, uint32_t count, const uint16_t* index, uint32_t indexCount) {
    uint32_t base = positions.Count();
    for (uint32_t i = 0; i < count; ++i) Add(p[i], n[i]);
    for (uint32_t i = 0; i < indexCount; ++i) *indices.New() = uint16_t(base + index[i]);
  }
};

// The texture coordinates from ModelBoxMesh are dropped here. Add writes zeros instead, which is
// enough for a texture of one solid colour.
void AddBox(MESH& mesh, const C3Vector& lo, const C3Vector& hi) {
  C3Vector p[MODEL_BOX_VERTICES], n[MODEL_BOX_VERTICES];
  float uv[2 * MODEL_BOX_VERTICES];
  uint16_t index[MODEL_BOX_INDICES];
  ModelBoxMesh(lo, hi, p, n, uv, index);
  mesh.Append(p, n, MODEL_BOX_VERTICES, index, MODEL_BOX_INDICES);
}

void AddSphere(MESH& mesh, const C3Vector& centre, float radius) {
  C3Vector p[MODEL_SPHERE_VERTICES], n[MODEL_SPHERE_VERTICES];
  uint16_t index[MODEL_SPHERE_INDICES];
  ModelSphereMesh(centre, radius, p, n, index);
  mesh.Append(p, n, MODEL_SPHERE_VERTICES, index, MODEL_SPHERE_INDICES);
}

// Two caps and a side, each cap ring and side ring with its own normals: 66
// vertices, 192 indices.
void AddCylinder(MESH& mesh, const C3Vector& base, float height, float radius) {
  const C3Vector up(0, 0, 1), down(0, 0, -1);
  // The two cap centres come first, then four rings of 16 vertices: 2 + 4 * 16 = 66.
  uint32_t bottom = mesh.Add(base, down), top = mesh.Add(base + up * height, up);
  uint32_t rings[4];
  for (uint32_t r = 0; r < 4; ++r) {
    rings[r] = mesh.positions.Count();
    // Rings 0 and 2 lie at the base, rings 1 and 3 at the top. The first pair closes the caps and
    // takes the flat normals; the second carries the side with outward normals, which keeps the
    // rim a hard edge.
    float z = (r == 0 || r == 2) ? 0.0f : height;
    for (uint32_t j = 0; j < CYLINDER_SIDES; ++j) {
      float a = 2.0f * PI * float(j) / float(CYLINDER_SIDES);
      C3Vector out(std::cos(a), std::sin(a), 0);
      mesh.Add(base + C3Vector(out.x * radius, out.y * radius, z), r == 0 ? down : r == 1 ? up : out);
    }
  }
  for (uint32_t j = 0; j < CYLINDER_SIDES; ++j) {
    // The last side joins back to the first: for j = 15, k is 0.
    uint32_t k = (j + 1) % CYLINDER_SIDES;
    // The bottom cap runs k before j and the top cap j before k, so that both wind
    // counter-clockwise as seen from outside the cylinder.
    mesh.Triangle(bottom, rings[0] + k, rings[0] + j);
    mesh.Triangle(top, rings[1] + j, rings[1] + k);
    mesh.Triangle(rings[2] + j, rings[2] + k, rings[3] + k);
    mesh.Triangle(rings[2] + j, rings[3] + k, rings[3] + j);
  }
}

void AddPlane(MESH& mesh, const C3Vector& centre, float length, float width) {
  const C3Vector up(0, 0, 1);
  // The plane is centred, so each side reaches half its size from the centre: a length of 4 and a
  // width of 2 give corners at x = -2 and 2, y = -1 and 1.
  float x = length * 0.5f, y = width * 0.5f;
  uint32_t a = mesh.Add(centre + C3Vector(-x, -y, 0), up), b = mesh.Add(centre + C3Vector(x, -y, 0), up);
  uint32_t c = mesh.Add(centre + C3Vector(x, y, 0), up), d = mesh.Add(centre + C3Vector(-x, y, 0), up);
  mesh.Triangle(a, b, c);
  mesh.Triangle(a, c, d);
}

HMODEL Mesh(uint32_t vertexCount, const C3Vector* positions, const C3Vector* normals, const float* texCoords,
            uint32_t primType, const uint16_t* indices, uint32_t indexCount, HTEXTURE texture, uint32_t blendMode) {
  // A blended model shows its far side through the near one, so its layer is drawn from both
  // sides; other blend modes get no layer flags.
  uint32_t flags = blendMode == GxBlend_Alpha ? TEXLAYER_TWO_SIDED : 0;
  return ModelCreateFromGeometry("", vertexCount, positions, normals, texCoords, primType, indices, indexCount, texture,
                                 blendMode, flags, nullptr, 0);
}

}  // namespace

// Works out unit normals first and scales them into positions afterwards. Vertices 0 and 1 are the
// poles and the rings follow from index 2, so the arrays must hold 2 + rings * slices vertices and
// 6 * rings * slices indices.
void ModelSphereMesh(const C3Vector& centre, float radius, C3Vector positions[MODEL_SPHERE_VERTICES],
                     C3Vector normals[MODEL_SPHERE_VERTICES], uint16_t indices[MODEL_SPHERE_INDICES]) {
  const uint32_t rings = MODEL_SPHERE_RINGS, slices = MODEL_SPHERE_SLICES;
  normals[0] = C3Vector(0, 0, 1);
  normals[1] = C3Vector(0, 0, -1);
  for (uint32_t k = 1; k <= rings; ++k) {
    // Dividing by rings + 1 keeps the rings off the poles: three rings would lie at 45, 90 and 135
    // degrees.
    float polar = float(k) * PI / float(rings + 1);
    for (uint32_t j = 0; j < slices; ++j) {
      float azimuth = 2.0f * PI * float(j) / float(slices);
      normals[2 + (k - 1) * slices + j] =
          C3Vector(std::sin(polar) * std::sin(azimuth), std::sin(polar) * std::cos(azimuth), std::cos(polar));
    }
  }
  for (uint32_t i = 0; i < MODEL_SPHERE_VERTICES; ++i) positions[i] = centre + normals[i] * radius;
  uint32_t n = 0;
  // Rings count from 1, after the two poles. The remainder wraps a slice number one past the end
  // back to slice 0, which closes the seam without duplicate vertices.
  auto ring = [&](uint32_t k, uint32_t j) { return uint16_t(2 + (k - 1) * slices + j % slices); };
  auto triangle = [&](uint16_t a, uint16_t b, uint16_t c) {
    indices[n++] = a;
    indices[n++] = b;
    indices[n++] = c;
  };
  for (uint32_t j = 0; j < slices; ++j) {
    // Each slice is a strip from pole to pole: one triangle at the top, two between each pair of
    // neighbouring rings, one at the bottom. Azimuth runs clockwise seen from above, hence j + 1
    // before j here.
    triangle(0, ring(1, j + 1), ring(1, j));
    for (uint32_t k = 1; k < rings; ++k) {
      triangle(ring(k, j), ring(k, j + 1), ring(k + 1, j + 1));
      triangle(ring(k, j), ring(k + 1, j + 1), ring(k + 1, j));
    }
    triangle(1, ring(rings, j), ring(rings, j + 1));
  }
}

HMODEL ModelCreateBox(const NQuorrel::CAaBox* box, HTEXTURE texture, uint32_t blendMode) {
  BRASK_VALIDATE(box, "box");
  C3Vector p[MODEL_BOX_VERTICES], n[MODEL_BOX_VERTICES];
  float uv[2 * MODEL_BOX_VERTICES];
  uint16_t index[MODEL_BOX_INDICES];
  ModelBoxMesh(box->min, box->max, p, n, uv, index);
  return Mesh(MODEL_BOX_VERTICES, p, n, uv, GxPrim_Triangles, index, MODEL_BOX_INDICES, texture, blendMode);
}

HMODEL ModelCreateSphere(const C3Vector& centre, float radius, HTEXTURE texture, uint32_t blendMode) {
  // Written as a negated comparison so that a radius that is not a number is refused too. Callers
  // must expect a null handle.
  if (!(radius >= MODEL_TINY_RADIUS)) return nullptr;
  C3Vector p[MODEL_SPHERE_VERTICES], n[MODEL_SPHERE_VERTICES];
  uint16_t index[MODEL_SPHERE_INDICES];
  ModelSphereMesh(centre, radius, p, n, index);
  return Mesh(MODEL_SPHERE_VERTICES, p, n, nullptr, GxPrim_Triangles, index, MODEL_SPHERE_INDICES, texture, blendMode);
}

HMODEL ModelCreateSphereRadius(float radius, HTEXTURE texture) {
  return ModelCreateSphere(C3Vector(0, 0, 0), radius, texture, 0);
}

void ModelShowBounds(HMODEL model) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  // Without unique data there are no bounds to show yet, so the request is queued and
  // ReplayShowBounds calls this function again later.
  if (!ModelGetUnique(model, &unique)) {
    ModelQueueOperation(model, MODELOP_SHOW_BOUNDS, ReplayShowBounds, MODELOPARGS{});
    return;
  }
  // A display already up is dropped first, so a repeated call replaces the sphere with one that
  // fits the current bounds.
  ReleaseDisplay(unique);
  C3Vector centre;
  float radius;
  ModelGetCurrentBounds(model, &centre, &radius);
  HTEXTURE texture = Solid(BOUNDS_COLOR);
  unique->boundsDisplay = ModelCreateSphere(centre, radius, texture, GxBlend_Alpha);
  if (texture) HandleRelease(texture);
  // The flag records that the display is the sphere and not the box; ModelRefreshBoundsDisplay
  // picks the rebuild by it.
  unique->m_flags |= MODELUNIQUE_BOUNDS_SHOWN;
}

void ModelRefreshBoundsBox(HMODEL model) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  // Unlike the sphere, the box is not queued: with no unique data the call does nothing.
  if (!ModelGetUnique(model, &unique)) return;
  ReleaseDisplay(unique);
  NQuorrel::CAaBox box;
  ModelGetCurrentExtents(model, &box);
  unique->boundsDisplay = ModelCreateBox(&box, nullptr, GxBlend_Alpha);
  unique->m_flags &= ~uint32_t(MODELUNIQUE_BOUNDS_SHOWN);
}

void ModelHideBounds(HMODEL model) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    ModelQueueOperation(model, MODELOP_HIDE_BOUNDS, ReplayHideBounds, MODELOPARGS{});
    return;
  }
  ReleaseDisplay(unique);
  unique->m_flags &= ~uint32_t(MODELUNIQUE_BOUNDS_SHOWN);
}

void ModelRefreshBoundsDisplay(HMODEL model) {
  CModelUnique* unique;
  // A refresh rebuilds a display that is up and does not create one, so it can be called whether
  // or not bounds are being shown.
  if (!ModelGetUnique(model, &unique) || !unique->boundsDisplay) return;
  if (unique->m_flags & MODELUNIQUE_BOUNDS_SHOWN)
    ModelShowBounds(model);
  else
    ModelRefreshBoundsBox(model);
}

void ModelShowHitTest(HMODEL model) {
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared) || !unique->IsComplex()) return;
  uint32_t n = shared->hitTests.Count();
  // The shapes own the last n pivots and the last n bones, so both counts must reach n or the
  // subtractions below would wrap. A display already shown is left alone, as a second one would
  // add another geoset.
  if ((unique->m_flags & MODELUNIQUE_HITTEST_SHOWN) || !n || shared->pivots.Count() < n || shared->numBones < n) return;
  MESH mesh;
  TSFixedArray<uint32_t> shapeEnds;
  shapeEnds.SetCount(n);
  for (uint32_t i = 0; i < n; ++i) {
    const CHitTest& shape = shared->hitTests[i];
    const float* f = shape.data;
    // With 10 pivots and 3 shapes, shape 0 takes pivot 7 and shape 2 takes pivot 9.
    const C3Vector& pivot = shared->pivots[shared->pivots.Count() - n + i];
    C3Vector first(f[0], f[1], f[2]);
    switch (shape.kind) {
      case 0: AddBox(mesh, pivot + first, pivot + C3Vector(f[3], f[4], f[5])); break;
      // ReadHitTests stores a cylinder as base, top and radius, so the height is the difference of
      // the two z values.
      case 1: AddCylinder(mesh, pivot + first, f[5] - f[2], f[6]); break;
      case 2:
        if (f[6] >= MODEL_TINY_RADIUS) AddSphere(mesh, first, f[6]);
        break;
      case 3: AddPlane(mesh, pivot, f[0], f[1]); break;
      default: break;
    }
    // Recorded even for a shape that added nothing; its range is then empty and the bone loop
    // below passes over it.
    shapeEnds[i] = mesh.positions.Count();
  }
  // One batch draws the display: it stays within the device's vertex limit.
  if (!mesh.positions.Count() || mesh.positions.Count() > Gx_MaxVertices || mesh.indices.Count() > 0xFFFF) return;
  HTEXTURE texture = Solid(HITTEST_COLOR);
  const uint32_t white = 0xFFFFFFFF;
  int32_t added = ModelAddGeometry(model, mesh.positions.Count(), mesh.positions.Ptr(), mesh.normals.Ptr(),
                                   mesh.texCoords.Ptr(), GxPrim_Triangles, mesh.indices.Ptr(), mesh.indices.Count(),
                                   texture, GxBlend_Alpha, TEXLAYER_TWO_SIDED, &white, 0);
  if (texture) HandleRelease(texture);
  if (!added) return;
  // Each shape's vertices follow the shape's object.
  TSGrowableArray<CAddedGeoset>& geosets = static_cast<CModelComplex*>(unique)->addedGeosets;
  // The display's geoset was appended just now, so it is the last one.
  CAddedGeoset& geoset = geosets[geosets.Count() - 1];
  geoset.header.flags |= GEOSET_SKINNED;
  CModelVertex* v = GeosetVertices(geoset.block, geoset.header);
  // The vertex counter carries on from shape to shape. With 12 bones and shapes ending at 66 and
  // 70, vertices 0 to 65 get bone 10 and vertices 66 to 69 get bone 11.
  for (uint32_t i = 0, vertex = 0; i < n; ++i)
    for (; vertex < shapeEnds[i]; ++vertex) v[vertex].bones[0] = uint8_t(shared->numBones - n + i);
  unique->m_flags |= MODELUNIQUE_HITTEST_SHOWN;
}

// What the display added goes: its geoset, colour entry, material and texture.
void ModelHideHitTest(HMODEL model) {
  CModelUnique* unique;
  // The flag guards the removals below: without a display they would take away entries that belong
  // to the model itself.
  if (!ModelGetUnique(model, &unique) || !unique->IsComplex() || !(unique->m_flags & MODELUNIQUE_HITTEST_SHOWN)) return;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  // The display is found by position, so its entries must still be the last in each of these
  // arrays. The block is freed before the count drops, since the geoset holds the pointer to it.
  ModelAlignedFree(c->addedGeosets[c->addedGeosets.Count() - 1].block);
  c->addedGeosets.SetCount(c->addedGeosets.Count() - 1);
  c->geosetColors.SetCount(c->geosetColors.Count() - 1);
  HandleRelease(c->materials[c->materials.Count() - 1]);
  c->materials.SetCount(c->materials.Count() - 1);
  CModelTexture& t = c->m_textures[c->m_textures.Count() - 1];
  if (t.texture) HandleRelease(t.texture);
  c->m_textures.SetCount(c->m_textures.Count() - 1);
  unique->m_flags &= ~uint32_t(MODELUNIQUE_HITTEST_SHOWN);
}
