// The fallback model: a textured unit box standing on the origin, with a collision
// box of the same extent.
#include "Model/Render/ModelInternal.h"
#include "Quorrel/CAaBox.h"
#include "Services/Texture/Texture.h"

namespace {

const C3Vector s_min(-0.5f, -0.5f, 0.0f);
const C3Vector s_max(0.5f, 0.5f, 1.0f);

// Four corners per face, so each face has its own normal and texture square.
struct CBoxMesh {
  C3Vector positions[24];
  C3Vector normals[24];
  float texCoords[48];
  uint16_t indices[36];

  CBoxMesh() {
    // Per face: the axis it faces along, its sign, and the two axes spanning it.
    static const int s_faces[6][4] = {{0, 1, 1, 2},  {0, -1, 2, 1}, {1, 1, 2, 0},
                                      {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 1, 0}};
    static const float s_corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
      int axis = s_faces[f][0], sign = s_faces[f][1], u = s_faces[f][2], v = s_faces[f][3];
      for (int c = 0; c < 4; ++c) {
        float p[3], n[3] = {0, 0, 0};
        p[axis] = sign > 0 ? Max(axis) : Min(axis);
        p[u] = s_corner[c][0] ? Max(u) : Min(u);
        p[v] = s_corner[c][1] ? Max(v) : Min(v);
        n[axis] = float(sign);
        positions[4 * f + c] = C3Vector(p[0], p[1], p[2]);
        normals[4 * f + c] = C3Vector(n[0], n[1], n[2]);
        texCoords[2 * (4 * f + c)] = s_corner[c][0];
        texCoords[2 * (4 * f + c) + 1] = s_corner[c][1];
      }
      static const uint16_t s_quad[6] = {0, 1, 2, 0, 2, 3};
      for (int k = 0; k < 6; ++k) indices[6 * f + k] = uint16_t(4 * f + s_quad[k]);
    }
  }
  static float Min(int axis) { return axis == 0 ? s_min.x : axis == 1 ? s_min.y : s_min.z; }
  static float Max(int axis) { return axis == 0 ? s_max.x : axis == 1 ? s_max.y : s_max.z; }
};

}  // namespace

void ModelBuildFallbackInto(CModelSimple* unique, CModelShared* shared, uint32_t, CStatus* status) {
  CGxTexFlags flags;
  flags.m_filter = GxTex_Linear;
  flags.m_maxAnisotropy = 1;
  // A missing file gives the texture manager's default texture.
  HTEXTURE texture = TextureCreate("Textures\\VarlCube", flags, status, 1);
  static const CBoxMesh s_box;
  ModelBuildGeometryInto(unique, shared, 24, s_box.positions, s_box.normals, s_box.texCoords, GxPrim_Triangles,
                         s_box.indices, 36, texture, 0, 0, nullptr, 0);
  if (texture) HandleRelease(texture);
  shared->collision = CollisionDataCreateBox(NQuorrel::CAaBox(s_min, s_max));
}

HMODEL ModelCreateFallback(const char* fileName, uint32_t options, CStatus* status) {
  status->Add(1, "Warning, model %s failed to load\n", fileName);
  CModelSimple* unique = new CModelSimple;
  CModelShared* shared = new CModelShared;
  ModelBuildFallbackInto(unique, shared, options, status);
  HMODEL model = ModelMakeLoaded(unique, shared);
  ModelCacheInsert(fileName, model, status);
  return model;
}
