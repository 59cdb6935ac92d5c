/*
 * Writes a TestModel out as a complete model image, section by section, leaving out sections whose
 * list or count is empty. Object ids run through bones, lights, attachments and hit-test shapes in
 * that order, and the model section's count and the default pivots follow the same sum. The signed
 * 64-bit fields hold -1 for the true value; a value from 0 up is written in its place while the
 * data stays as it is. Padding comes last, once the writer's bytes have been copied out.
 */
#include "TestModelImage.h"

#include "MdlxTestWriter.h"

namespace {

void Geosets(MdlxTestWriter& w, const TestModel& m) {
  w.BeginSection("GEOS");
  w.U32(uint32_t(m.geosets.size()));
  for (size_t i = 0; i < m.geosets.size(); ++i) {
    const TestGeoset& g = m.geosets[i];
    w.U32(g.materialId);
    w.Vec(0.5f, 0.5f, 0);
    w.F32(1);
    w.U32(g.selectionGroup);
    // A negative id falls back to the geoset's index. Being 64 bits wide, the field can still ask
    // for any 32-bit value, 0xFFFFFFFF included.
    w.U32(g.geosetId < 0 ? uint32_t(i) : uint32_t(g.geosetId));
    w.U32(g.flags);
    w.Tag("PVTX");
    w.U32(g.claimVertices < 0 ? uint32_t(g.vertices.size()) : uint32_t(g.claimVertices));
    w.Tag("PTYP");
    w.U32(uint32_t(g.batches.size()));
    w.Tag("PVTX");
    w.U32(uint32_t(g.indices.size()));
    w.U32(0);
    w.U32(0);
  }
  // Headers for all the geosets come first, then their data in the same order.
  for (const TestGeoset& g : m.geosets) {
    for (const TestVertex& v : g.vertices) {
      w.Vec(v.x, v.y, v.z);
      // Weights go before bones in the image, the reverse of their order in TestVertex.
      for (uint8_t b : v.weights) w.U8(b);
      for (uint8_t b : v.bones) w.U8(b);
      w.Vec(0, 0, 1);
      // The texture coordinates reuse x and y, so the default unit quad covers 0 to 1.
      w.F32(v.x);
      w.F32(v.y);
      w.F32(0);
      w.F32(0);
    }
    for (const TestBatch& b : g.batches) {
      w.U32(b.prim);
      w.U32(b.first);
      w.U16(b.count);
      w.U16(b.minVertex);
      w.U16(b.maxVertex);
      w.U16(0);
    }
    for (uint16_t i : g.indices) w.U16(i);
    // Fills the indices up to 16 bytes: 6 indices take 12 bytes and get two zero words. The outer
    // remainder keeps a full row from gaining another 16 bytes. The padding is always even, so the
    // steps of 2 reach 0 exactly.
    for (size_t pad = (16 - (2 * g.indices.size()) % 16) % 16; pad; pad -= 2) w.U16(0);
  }
  w.EndSection();
}

void GeosetAnims(MdlxTestWriter& w, const TestModel& m) {
  if (m.geosetAnims.empty()) return;
  w.BeginSection("GEOA");
  w.U32(uint32_t(m.geosetAnims.size()));
  for (const TestGeosetAnim& a : m.geosetAnims) {
    w.BeginRecord();
    w.U32(a.geosetId);
    w.F32(a.alpha);
    w.Vec(a.color[0], a.color[1], a.color[2]);
    w.U32(0);
    w.EndRecord();
  }
  w.EndSection();
}

}  // namespace

std::vector<uint8_t> TestModelImage(const TestModel& m) {
  MdlxTestWriter w;
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();
  w.BeginSection("MODL");
  w.Name("Test", 80);
  w.Name("", 260);
  w.F32(m.radius);
  w.Vec(0, 0, 0);
  w.Vec(1, 1, 1);
  w.U8(m.modlFlags);
  // Counts this model's own objects; a caller that appends more has to patch this word.
  w.U32(m.bones + m.lights + uint32_t(m.attachments.size() + m.hitTests.size()));
  w.EndSection();
  if (m.sequences) {
    w.BeginSection("SEQS");
    w.U32(m.sequences);
    for (uint32_t i = 0; i < m.sequences; ++i) {
      w.Name(i ? "Walk" : "Stand", 80);
      // Sequence 1 runs from 2000 to 3000, which leaves a gap of 1000 ms after the one before.
      w.U32(2000 * i);
      w.U32(2000 * i + 1000);
      w.F32(0);
      w.U32(0);
      w.F32(m.sequenceRadius);
      w.Vec(-2, -2, 0);
      w.Vec(2, 2, 2);
      w.F32(0);
      w.U32(0);
      w.U32(0);
      w.U32(150);
    }
    w.EndSection();
  }
  if (!m.materials.empty()) {
    w.BeginSection("MTLS");
    // A claimed count is written only if there is at least one material, since an empty list drops
    // the whole section.
    w.U32(m.materialCount < 0 ? uint32_t(m.materials.size()) : uint32_t(m.materialCount));
    // No layer here carries a texture track, so the count of animated layers is 0.
    w.U32(0);
    for (const TestMaterial& mat : m.materials) {
      w.BeginRecord();
      w.I32(mat.priorityPlane);
      w.U32(uint32_t(mat.layers.size()));
      for (const TestLayer& l : mat.layers) {
        w.BeginRecord();
        w.U32(l.filter);
        w.U32(l.shading);
        w.U32(l.textureId);
        w.I32(l.textureAnim);
        w.I32(l.coord);
        w.F32(l.alpha);
        w.EndRecord();
      }
      w.EndRecord();
    }
    w.EndSection();
  }
  if (!m.textures.empty()) {
    w.BeginSection("TEXS");
    for (const TestTexture& t : m.textures) {
      w.U32(t.replaceableId);
      w.Name(t.name, 260);
      w.U32(t.flags);
    }
    w.EndSection();
  }
  if (m.textureAnims) {
    w.BeginSection("TXAN");
    w.U32(m.textureAnims);
    for (uint32_t i = 0; i < m.textureAnims; ++i) {
      w.BeginRecord();
      w.EndRecord();
    }
    w.EndSection();
  }
  // Exactly one of the two calls runs, so the flag moves the section and never doubles it.
  if (m.geosetAnimsFirst) GeosetAnims(w, m);
  if (!m.geosets.empty()) Geosets(w, m);
  if (!m.geosetAnimsFirst) GeosetAnims(w, m);
  if (m.bones) {
    w.BeginSection("BONE");
    w.U32(m.bones);
    for (uint32_t i = 0; i < m.bones; ++i) {
      // Bone 0 gets parent -1, which is none; bone 2 hangs under bone 1.
      w.GenObject("Bone" + std::to_string(i), i, int32_t(i) - 1, 0x80);
      w.I32(-1);
      w.I32(-1);
    }
    w.EndSection();
  }
  if (m.lights) {
    w.BeginSection("LITE");
    w.U32(m.lights);
    for (uint32_t i = 0; i < m.lights; ++i) {
      w.BeginRecord();
      w.GenObject("Lamp" + std::to_string(i), m.bones + i, -1, 0x100);
      w.U32(1);
      w.F32(1);
      w.F32(10);
      w.Vec(1, 1, 1);
      w.F32(1);
      w.Vec(1, 1, 1);
      w.F32(0);
      w.EndRecord();
    }
    w.EndSection();
  }
  if (!m.attachments.empty()) {
    w.BeginSection("ATCH");
    uint32_t largest = 0;
    // Starting from 0, the largest id is right for unsigned ids in any order.
    for (const TestAttachment& a : m.attachments) largest = a.id > largest ? a.id : largest;
    w.U32(m.attachmentCount < 0 ? uint32_t(m.attachments.size()) : uint32_t(m.attachmentCount));
    w.U32(m.largestAttachmentId < 0 ? largest : uint32_t(m.largestAttachmentId));
    for (size_t i = 0; i < m.attachments.size(); ++i) {
      w.BeginRecord();
      w.GenObject("Point" + std::to_string(i), uint32_t(m.bones + m.lights + i), -1, 0x400);
      w.U32(m.attachments[i].id);
      w.U8(0);
      w.Name(m.attachments[i].model, 260);
      w.EndRecord();
    }
    w.EndSection();
  }
  if (!m.hitTests.empty()) {
    w.BeginSection("HTST");
    w.U32(uint32_t(m.hitTests.size()));
    for (size_t i = 0; i < m.hitTests.size(); ++i) {
      w.BeginRecord();
      // With 2 bones, 1 light and 1 attachment the first shape is object 4.
      w.GenObject("Shape" + std::to_string(i), uint32_t(m.bones + m.lights + m.attachments.size() + i), -1, 0x1000);
      w.U8(m.hitTests[i].kind);
      // The number of floats is not checked against the kind, so a test can write a shape that is
      // too short or too long.
      for (float f : m.hitTests[i].floats) w.F32(f);
      w.EndRecord();
    }
    w.EndSection();
  }
  uint32_t objects = m.bones + m.lights + uint32_t(m.attachments.size() + m.hitTests.size());
  // An explicit count replaces the sum, and 0 drops the section unless extra bytes are asked for.
  uint32_t pivots = m.pivots < 0 ? objects : uint32_t(m.pivots);
  if (pivots || m.extraPivotBytes) {
    w.BeginSection("PIVT");
    // Pivot i lies at (i, 0, 0), so a mix-up between objects shows in the values.
    for (uint32_t i = 0; i < pivots; ++i) w.Vec(float(i), 0, 0);
    // Unless they come in twelves, these bytes leave the section's length no whole number of
    // pivots.
    for (uint32_t i = 0; i < m.extraPivotBytes; ++i) w.U8(0);
    w.EndSection();
  }
  std::vector<uint8_t> bytes = w.Bytes();
  bytes.resize(bytes.size() + m.pad, 0);
  if (m.pad) {
    // Padding as an unknown section, so the section walk still ends cleanly.
    size_t at = bytes.size() - m.pad;
    // A nonzero pad must be at least 8, the room for the tag and the length. The length leaves
    // those 8 out: a pad of 1000 writes 992, as E0 03 00 00.
    const uint8_t tag[8] = {'P',
                            'A',
                            'D',
                            'S',
                            uint8_t(m.pad - 8),
                            uint8_t((m.pad - 8) >> 8),
                            uint8_t((m.pad - 8) >> 16),
                            uint8_t((m.pad - 8) >> 24)};
    for (int i = 0; i < 8; ++i) bytes[at + i] = tag[i];
  }
  return bytes;
}
