/*
 * Builds model images with effects, lights, cameras or a collision mesh by adding sections to the
 * image that TestModelImage makes. The added sections come from a second writer, whose output is
 * appended without its first four bytes. Where they bring objects, the pivots are requested from
 * the base model beforehand and the object count in the finished base image is patched afterwards.
 * Some parameters make a count or size word disagree with the data, so that a reader's handling of
 * damaged input can be tested.
 */
#include "TestEffectsImage.h"

#include <algorithm>

#include "MdlxTestWriter.h"

namespace {

void WriteEmitters(MdlxTestWriter& w, const std::vector<TestEmitter>& emitters, uint32_t firstId) {
  w.BeginSection("PRE2");
  w.U32(uint32_t(emitters.size()));
  for (size_t i = 0; i < emitters.size(); ++i) {
    const TestEmitter& e = emitters[i];
    w.BeginRecord();
    w.GenObject("Sparks", firstId + uint32_t(i), -1, e.flags);
    // The 791 bytes run from this word through the point count, and a spline point adds three
    // floats: two points give 815. The size follows the points really written, even when
    // claimPoints says otherwise.
    w.U32(791 + 12 * uint32_t(e.spline.size()));
    w.U32(e.type);
    for (float f : {e.speed, e.variation, e.latitude, e.longitude, e.gravity, e.zSource, e.lifeSpan, e.emissionRate,
                    e.length, e.width})
      w.F32(f);
    w.U32(e.rows);
    w.U32(e.columns);
    w.U32(e.headOrTail);
    w.F32(e.tailLength);
    w.F32(e.time);
    for (const auto& c : e.colors) w.Vec(c[0], c[1], c[2]);
    // Three single bytes, so the fields after them are no longer aligned to four bytes within the
    // record.
    for (uint8_t a : e.alpha) w.U8(a);
    for (float s : e.scaling) w.F32(s);
    for (const auto& uv : e.uv)
      for (uint32_t v : uv) w.U32(v);
    w.U32(e.filterMode);
    w.U32(e.textureId);
    w.I32(e.priorityPlane);
    w.U32(e.replaceableId);
    w.Name(e.geometry, 260);
    w.Name(e.recursion, 260);
    w.F32(e.fps);
    w.F32(e.twinkleOnOff);
    for (int k = 0; k < 19; ++k) w.F32(k < 3 ? 1.0f : 0.0f);  // twinkle scales, velocity scale, tumble, ...
    // A claim changes this word alone: one point with claimPoints 5 still writes one point.
    w.U32(e.claimPoints == 0xFFFFFFFF ? uint32_t(e.spline.size()) : e.claimPoints);
    for (const NQuorrel::C3Vector& p : e.spline) w.Vec(p.x, p.y, p.z);
    w.U32(0);  // squirt
    w.EndRecord();
  }
  w.EndSection();
}

void WriteRibbons(MdlxTestWriter& w, const std::vector<TestRibbon>& ribbons, uint32_t firstId) {
  w.BeginSection("RIBB");
  w.U32(uint32_t(ribbons.size()));
  for (size_t i = 0; i < ribbons.size(); ++i) {
    const TestRibbon& r = ribbons[i];
    w.BeginRecord();
    w.GenObject("Trail", firstId + uint32_t(i), -1, 0x2000);
    // Fourteen four-byte fields, this word included.
    w.U32(56);
    w.F32(r.above);
    w.F32(r.below);
    w.F32(r.alpha);
    w.Vec(r.color[0], r.color[1], r.color[2]);
    w.F32(r.lifeSpan);
    w.U32(r.slot);
    w.U32(r.rate);
    w.U32(r.rows);
    w.U32(r.columns);
    w.U32(r.materialId);
    w.F32(r.gravity);
    w.EndRecord();
  }
  w.EndSection();
}

// The model section's object-table count (after its name, animation file, radius,
// extent and flag byte), for the objects the sections added here bring.
void SetObjectCount(std::vector<uint8_t>& bytes, uint32_t count) {
  const char tag[4] = {'M', 'O', 'D', 'L'};
  auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin();
  // The 8 is the section's tag and length word. Together the field lies 377 bytes past the tag, so
  // a change to the layout of the model section must be followed here.
  size_t field = size_t(at) + 8 + 80 + 260 + 4 + 24 + 1;
  // Low byte first: 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[field + i] = uint8_t(count >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EffectsImage(const std::vector<TestEmitter>& emitters, const std::vector<TestRibbon>& ribbons,
                                  uint32_t layers, uint32_t ribbonExtra) {
  TestModel m;
  m.textures = {TestTexture{0, "Textures\\Spark.tga", 0}, TestTexture{2, "Textures\\Trail.tga", 0}};
  // At least one layer is needed, since the first and the last are set below. With exactly one
  // they are the same layer, which then uses texture 1.
  m.materials[0].layers.assign(layers, TestLayer());
  m.materials[0].layers[0].shading = 0x1 | 0x10;  // unshaded, two-sided
  m.materials[0].layers[0].filter = 2;
  m.materials[0].layers.back().textureId = 1;
  // The base model has no objects of its own here and would write no pivots, so the count for the
  // effects is given outright.
  m.pivots = int64_t(emitters.size() + ribbons.size());
  std::vector<uint8_t> bytes = TestModelImage(m);
  SetObjectCount(bytes, uint32_t(emitters.size() + ribbons.size()));
  MdlxTestWriter w;
  if (!emitters.empty()) WriteEmitters(w, emitters, 0);
  if (!ribbons.empty()) {
    // Ribbon ids carry on after the emitters: with three emitters the first ribbon is object 3.
    WriteRibbons(w, ribbons, uint32_t(emitters.size()));
    if (ribbonExtra) {
      std::vector<uint8_t> b = w.Bytes();
      size_t at = std::search(b.begin(), b.end(), std::begin("RIBB"), std::begin("RIBB") + 4) - b.begin();
      // The zeros come after the section was closed, so its length word must be patched to take
      // them in. That length leaves out the tag and itself: a tag at 100 and a total size of 300
      // give 192.
      for (uint32_t i = 0; i < ribbonExtra; ++i) w.U8(0);
      uint32_t length = uint32_t(w.Size() - at - 8);
      w.Patch32(at + 4, length);
    }
  }
  // The base image already begins with the magic, so the second writer's four bytes are skipped
  // and just its sections are joined on.
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  return bytes;
}

std::vector<uint8_t> CameraLightImage(const std::vector<TestLight>& lights, const std::vector<float>& cameraFields,
                                      int32_t lightBytes, uint32_t sequences) {
  TestModel m;
  // Lights take the ids from 0, in step with the pivots. Cameras get no object id and are not
  // counted.
  m.pivots = int64_t(lights.size());
  m.sequences = sequences;
  std::vector<uint8_t> bytes = TestModelImage(m);
  SetObjectCount(bytes, uint32_t(lights.size()));
  MdlxTestWriter w;
  if (!lights.empty()) {
    w.BeginSection("LITE");
    w.U32(uint32_t(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i) {
      const TestLight& l = lights[i];
      // Taken before the record opens, so it is the place of the record's size word.
      size_t at = w.Size();
      w.BeginRecord();
      w.GenObject("Lamp", uint32_t(i), -1, 0x100);
      w.U32(l.type);
      w.F32(1);
      w.F32(10);
      w.Vec(l.color[0], l.color[1], l.color[2]);
      w.F32(l.intensity);
      w.Vec(l.ambColor[0], l.ambColor[1], l.ambColor[2]);
      w.F32(l.ambIntensity);
      if (sequences) w.FloatTrack("KVIS", 0, -1, {0}, {1}, 1);
      w.EndRecord();
      if (i == 0 && lightBytes) {
        // The size counts its own word. A negative lightBytes shrinks the claim: 200 with -4 gives
        // 196.
        uint32_t size = uint32_t(w.Size() - at) + uint32_t(lightBytes);
        w.Patch32(at, size);
      }
    }
    w.EndSection();
  }
  if (!cameraFields.empty()) {
    w.BeginSection("CAMS");
    w.U32(uint32_t(cameraFields.size()));
    for (float x : cameraFields) {
      w.BeginRecord();
      w.Name("Portrait", 80);
      w.Vec(x, 2, 3);
      w.F32(0.75f);
      w.F32(500);
      w.F32(4);
      w.Vec(0, 0, 40);
      w.FloatTrack("KCRL", 0, -1, {0}, {0.5f}, 1);
      w.EndRecord();
    }
    w.EndSection();
  }
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  return bytes;
}

std::vector<uint8_t> WallImage(uint32_t normals) {
  std::vector<uint8_t> bytes = TestModelImage(TestModel());
  MdlxTestWriter w;
  w.BeginSection("CLID");
  w.Tag("VRTX");
  w.U32(4);
  w.Vec(4, -1, -1);
  w.Vec(4, 1, -1);
  w.Vec(4, 1, 1);
  w.Vec(4, -1, 1);
  w.Tag("TRI ");
  w.U32(6);
  // Two triangles sharing the diagonal from corner 0 to corner 2, so a whole mesh has two normals,
  // one for each triangle.
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) w.U16(i);
  w.Tag("NRMS");
  w.U32(normals);
  // The normals written match their count word, so another value disagrees with the triangles and
  // not with the section's length.
  for (uint32_t i = 0; i < normals; ++i) w.Vec(-1, 0, 0);
  w.EndSection();
  bytes.insert(bytes.end(), w.Bytes().begin() + 4, w.Bytes().end());
  return bytes;
}
