/*
 * Builds a portrait test model in memory: the square goes through the shared renderer fixture,
 * then a camera section is written apart and appended to that image.
 */
#include "PortraitTestModel.h"

#include "MdlxTestWriter.h"
#include "ModelRenderFixture.h"

// Copies by range, so zero bytes inside the image stay in the string.
std::string PortraitTestText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string PortraitTestModel(const std::string& texture) {
  TESTMODEL m;
  m.textures = {texture};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x31, 0, 1.0f, {}}}}};
  TESTGEOSET square;
  square.vertices = {{0, -1, -1, 0, 0, 0}, {0, 1, -1, 1, 0, 0}, {0, 1, 1, 1, 1, 0}, {0, -1, 1, 0, 1, 0}};
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2.
  square.indices = {0, 1, 2, 0, 2, 3};
  m.geosets = {square};
  m.bones = {TESTBONE{}};
  std::vector<uint8_t> bytes = RenderTestModelImage(m);
  // The camera section after the renderer tests' sections (the writer's own magic
  // left out).
  MdlxTestWriter w;
  w.BeginSection("CAMS");
  w.U32(1);
  w.BeginRecord();
  w.Name("Portrait", 80);
  w.Vec(5, 0, 0);
  w.F32(0.75f);  // field of view
  w.F32(100);    // far
  w.F32(1);      // near
  w.Vec(0, 0, 0);
  w.EndRecord();
  w.EndSection();
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  return PortraitTestText(bytes);
}
