/*
 * Turns a TESTMODEL description into the bytes of a chunked model image. RenderTestModelImage
 * passes one writer through the helpers in a fixed order, and a helper opens and closes its own
 * sections, so the image grows front to back. Sections refer to one another by position: a geoset
 * alpha names its geoset by index, and attachment ids carry on after the bone ids. TestQuad builds
 * a ready geoset to put into such a description.
 */
#include "ModelRenderFixture.h"

#include "MdlxTestWriter.h"

namespace {

void Sequences(MdlxTestWriter& w) {
  w.BeginSection("SEQS");
  w.U32(1);
  w.Name("Stand", 80);
  w.U32(0);
  w.U32(1000);
  w.F32(0);
  w.U32(0);  // looping
  w.F32(2);
  w.Vec(-1, -1, -1);
  w.Vec(1, 1, 1);
  w.F32(1);
  w.U32(0);
  w.U32(0);
  w.U32(150);
  w.EndSection();
}

void Materials(MdlxTestWriter& w, const TESTMODEL& m) {
  w.BeginSection("MTLS");
  w.U32(uint32_t(m.materials.size()));
  // The count of layers with texture keys, over all materials, goes ahead of the records, so it
  // needs a pass of its own.
  uint32_t animated = 0;
  for (const TESTMATERIAL& material : m.materials) {
    for (const TESTLAYER& layer : material.layers) animated += !layer.textureKeys.empty();
  }
  w.U32(animated);
  for (const TESTMATERIAL& material : m.materials) {
    w.BeginRecord();
    w.I32(material.priorityPlane);
    w.U32(uint32_t(material.layers.size()));
    for (const TESTLAYER& layer : material.layers) {
      w.BeginRecord();
      w.U32(layer.filterMode);
      w.U32(layer.flags);
      w.U32(layer.textureId);
      w.I32(-1);
      w.U32(0);
      w.F32(layer.alpha);
      if (!layer.textureKeys.empty()) {
        std::vector<int32_t> times;
        // Three keys get the times 0, 100 and 200.
        for (size_t k = 0; k < layer.textureKeys.size(); ++k) times.push_back(int32_t(100 * k));
        w.IntTrack("KMTF", -1, times, layer.textureKeys);
      }
      w.EndRecord();
    }
    w.EndRecord();
  }
  w.EndSection();
}

void Textures(MdlxTestWriter& w, const TESTMODEL& m) {
  w.BeginSection("TEXS");
  for (const std::string& name : m.textures) {
    w.U32(name.empty() ? 1 : 0);
    w.Name(name, 260);
    w.U32(0);
  }
  w.EndSection();
}

void Geosets(MdlxTestWriter& w, const TESTMODEL& m) {
  w.BeginSection("GEOS");
  w.U32(uint32_t(m.geosets.size()));
  for (size_t i = 0; i < m.geosets.size(); ++i) {
    const TESTGEOSET& g = m.geosets[i];
    // The bounds start inside out so that the first vertex replaces both. A geoset without
    // vertices keeps them, and its centre comes out as 0.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const TESTVERTEX& v : g.vertices) {
      const float p[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) lo[k] = p[k] < lo[k] ? p[k] : lo[k], hi[k] = p[k] > hi[k] ? p[k] : hi[k];
    }
    w.U32(g.material);
    w.Vec((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    w.F32(1);
    w.U32(0);
    w.U32(uint32_t(i));
    w.U32(g.flags);
    w.Tag("PVTX");
    w.U32(uint32_t(g.vertices.size()));
    w.Tag("PTYP");
    w.U32(g.batches);
    w.Tag("PVTX");
    w.U32(uint32_t(g.indices.size()));
    w.U32(0);
    w.U32(0);
  }
  // The data follows after all the headers, so this loop must walk the geosets in the same order
  // as the one above.
  for (const TESTGEOSET& g : m.geosets) {
    for (const TESTVERTEX& v : g.vertices) {
      w.Vec(v.x, v.y, v.z);
      w.U32(v.weights ? v.weights : 0x000000FF);
      // The bone word switches together with the weight word: with weights 0, bone 3 is written as
      // weights FF 00 00 00 and bones 03 00 00 00, and v.bones is ignored.
      w.U32(v.weights ? v.bones : v.bone);
      w.Vec(0, 0, 1);
      w.F32(v.u);
      w.F32(v.v);
      w.F32(0);
      w.F32(0);
    }
    // Rounded down to whole triangles, with the last batch taking the rest: 15 indices in 2
    // batches give 6 and 9. The batch count must not be 0, since it divides here.
    uint32_t per = uint32_t(g.indices.size() / 3 / g.batches) * 3;
    for (uint32_t b = 0; b < g.batches; ++b) {
      uint32_t first = b * per;
      uint32_t count = b + 1 == g.batches ? uint32_t(g.indices.size()) - first : per;
      w.U32(3);
      w.U32(first);
      w.U16(uint16_t(count));
      w.U16(0);
      w.U16(uint16_t(g.vertices.size() - 1));
      w.U16(0);
    }
    for (uint16_t index : g.indices) w.U16(index);
    // Zeros fill the indices up to a multiple of 8, which is 16 bytes: 6 indices get 2 more. The
    // header's count leaves them out.
    for (size_t pad = g.indices.size(); pad % 8; ++pad) w.U16(0);
  }
  w.EndSection();
}

void GeosetAlphas(MdlxTestWriter& w, const TESTMODEL& m) {
  uint32_t count = 0;
  for (const TESTGEOSET& g : m.geosets) count += g.alpha < 1.0f;
  if (!count) return;
  w.BeginSection("GEOA");
  w.U32(count);
  for (size_t i = 0; i < m.geosets.size(); ++i) {
    // The same test as in the count above, so the count and the records written agree.
    if (!(m.geosets[i].alpha < 1.0f)) continue;
    w.BeginRecord();
    w.U32(uint32_t(i));
    w.F32(m.geosets[i].alpha);
    w.Vec(1, 1, 1);
    w.U32(0);
    w.EndRecord();
  }
  w.EndSection();
}

void Bones(MdlxTestWriter& w, const TESTMODEL& m) {
  // Attachments and pivots are skipped too, so a model that wants them needs at least one bone.
  if (m.bones.empty()) return;
  w.BeginSection("BONE");
  w.U32(uint32_t(m.bones.size()));
  for (size_t i = 0; i < m.bones.size(); ++i) {
    const TESTBONE& b = m.bones[i];
    w.BeginRecord();
    w.Name("Bone" + std::to_string(i), 80);
    w.U32(uint32_t(i));
    w.I32(b.parent);
    w.U32(0);
    if (b.turns) {
      const float s = 0.70710678f;
      // A quarter turn about z has the half angle 45 degrees, whose sine and cosine are both s,
      // stored as x, y, z, w. The third key repeats the second to hold the pose.
      w.QuatTrack("KGRT", 1, -1, {0, 500, 1000}, {0, 0, 0, 1, 0, 0, s, s, 0, 0, s, s});
    }
    w.EndRecord();
    w.I32(-1);
    w.I32(-1);
  }
  w.EndSection();
  if (m.attachments) {
    w.BeginSection("ATCH");
    w.U32(m.attachments);
    w.U32(m.attachments - 1);
    for (uint32_t i = 0; i < m.attachments; ++i) {
      w.BeginRecord();
      // With two bones the first point gets object id 2.
      w.GenObject("Point" + std::to_string(i), uint32_t(m.bones.size() + i), -1, 0x400);
      w.U32(i);
      w.U8(0);
      w.Name("", 260);
      w.EndRecord();
    }
    w.EndSection();
  }
  w.BeginSection("PIVT");
  // Pivots go in object id order, bones and then attachments, to match the ids given above.
  for (const TESTBONE& b : m.bones) w.Vec(b.pivot[0], b.pivot[1], b.pivot[2]);
  for (uint32_t i = 0; i < m.attachments; ++i) w.Vec(0, 0, i < m.attachmentHeights.size() ? m.attachmentHeights[i] : 0);
  w.EndSection();
}

}  // namespace

std::vector<uint8_t> RenderTestModelImage(const TESTMODEL& m) {
  MdlxTestWriter w;
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();
  w.BeginSection("MODL");
  w.Name("Test", 80);
  w.Name("", 260);
  w.F32(2);
  w.Vec(-1, -1, -1);
  w.Vec(1, 1, 1);
  w.U8(0);
  w.U32(uint32_t(m.bones.size()) + m.attachments);
  w.EndSection();
  if (m.sequences) Sequences(w);
  Materials(w, m);
  Textures(w, m);
  Geosets(w, m);
  GeosetAlphas(w, m);
  Bones(w, m);
  return w.Bytes();
}

TESTGEOSET TestQuad(uint32_t material, float x0, float y0, float x1, float y1, float z, uint8_t bone) {
  TESTGEOSET g;
  g.material = material;
  // The corners run round the quad, and v falls as y rises: y0 has v = 1 and y1 has v = 0.
  g.vertices = {{x0, y0, z, 0, 1, bone}, {x1, y0, z, 1, 1, bone}, {x1, y1, z, 1, 0, bone}, {x0, y1, z, 0, 0, bone}};
  g.indices = {0, 1, 2, 0, 2, 3};
  return g;
}
