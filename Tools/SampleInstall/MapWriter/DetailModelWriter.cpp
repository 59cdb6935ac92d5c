/*
 * Fills a small model in memory, has the model library serialise it into a message buffer and
 * returns a copy of the bytes. MapSampleDetailFiles does this for two sizes and pairs each image
 * with its archive path.
 */
#include "DetailModelWriter.h"

#include <cstring>

#include "Base/MsgBuffer.h"
#include "Base/Status.h"
#include "Model/File/MdlFile.h"

std::vector<uint8_t> DetailModelImage(const std::string& texture, float halfWidth, float height) {
  MDLDATA model;
  model.version = 800;
  model.textures.SetCount(1);
  // Copies at most one byte less than the field holds, so a longer path is cut and the last byte
  // is left untouched.
  std::strncpy(model.textures[0].image, texture.c_str(), sizeof(model.textures[0].image) - 1);
  model.geosets.SetCount(1);
  MDLGEOSETSECTION& g = model.geosets[0];
  // Quad 0 across x, quad 1 across y; corners bottom-left, bottom-right, top-right, top-left.
  const float w = halfWidth;
  const C3Vector corners[8] = {{-w, 0, 0}, {w, 0, 0}, {w, 0, height}, {-w, 0, height},
                               {0, -w, 0}, {0, w, 0}, {0, w, height}, {0, -w, height}};
  const C2Vec uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  g.vertices.SetCount(8);
  g.normals.SetCount(8);
  g.texCoordSets.SetCount(1);
  g.texCoordSets[0].SetCount(8);
  for (uint32_t i = 0; i < 8; ++i) {
    g.vertices[i] = corners[i];
    g.normals[i] = C3Vector(0, 0, 1);
    // Both quads list their corners in the same order, so four uv pairs serve all eight: vertex 5,
    // bottom-right of quad 1, takes uv[1].
    g.texCoordSets[0][i] = uv[i % 4];
  }
  // Each quad is two triangles sharing the diagonal from its first to its third corner; the second
  // six indices are the first six plus 4.
  const uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  g.primitiveIndices.SetCount(12);
  for (uint32_t i = 0; i < 12; ++i) g.primitiveIndices[i] = indices[i];
  g.primitives.SetCount(1);
  g.primitives[0].indexCount = 12;
  g.primitives[0].maxVertex = 7;
  g.extent.max = C3Vector(w, w, height);
  g.extent.min = C3Vector(-w, -w, 0);
  g.extent.radius = height;

  CMsgBuffer buffer;
  CStatus status;
  MDLFileWriteBinary(&model, buffer, &status);
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

std::vector<MapFile> MapSampleDetailFiles() {
  const std::string folder = "World\\NoDXT\\Detail\\";
  return {{folder + kMapSampleTuft, DetailModelImage(kMapSampleTuftTexture, 0.5f, 0.7f)},
          {folder + kMapSampleFlower, DetailModelImage(kMapSampleFlowerTexture, 0.4f, 0.8f)}};
}
