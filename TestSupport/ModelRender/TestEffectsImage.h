// Test-only writers of model images with effects, cameras, lights and a collision
// mesh, written from the sections' layouts on top of the renderer tests' model: the
// set-up tests and the fuzzer's seeds share them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Quorrel/C3Vector.h"
#include "TestModelImage.h"

struct TestEmitter {
  uint32_t flags = 0x800;
  uint32_t type = 1;
  float speed = 2, variation = 0.25f, latitude = 0.5f, longitude = 0, gravity = 1, zSource = 0, lifeSpan = 1.5f,
        emissionRate = 10, length = 1, width = 1;
  uint32_t rows = 2, columns = 2, headOrTail = 0;
  float tailLength = 1, time = 0.25f;
  float colors[3][3] = {{1, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}};  // as stored: red, green, blue
  uint8_t alpha[3] = {255, 128, 0};
  float scaling[3] = {1, 2, 3};
  uint32_t uv[4][3] = {{0, 3, 1}, {3, 0, 2}, {1, 2, 1}, {2, 1, 1}};
  uint32_t filterMode = 1, textureId = 0;
  int32_t priorityPlane = 3;
  uint32_t replaceableId = 0;
  std::string geometry, recursion;
  float fps = 10, twinkleOnOff = 1;
  std::vector<NQuorrel::C3Vector> spline;
  uint32_t claimPoints = 0xFFFFFFFF;  // the count word; otherwise the number written
};

struct TestRibbon {
  float above = 5, below = 2, alpha = 1;
  float color[3] = {1, 0.5f, 0};  // as stored: red, green, blue
  float lifeSpan = 2;
  uint32_t slot = 1, rate = 30, rows = 2, columns = 2, materialId = 0;
  float gravity = 0.5f;
};

struct TestLight {
  uint32_t type;
  float color[3];  // as stored: red, green, blue
  float intensity;
  float ambColor[3];
  float ambIntensity;
};

// A model (complex: it has effects) with the emitters and ribbons, object ids in that
// order; its one material has the given number of layers (the first unshaded and
// two-sided, the last with texture 1); extra bytes end the ribbon section.
std::vector<uint8_t> EffectsImage(const std::vector<TestEmitter>& emitters, const std::vector<TestRibbon>& ribbons,
                                  uint32_t layers = 1, uint32_t ribbonExtra = 0);
// A complex model with the given lights and one camera per entry of cameraFields
// (position x; the rest fixed), each camera carrying a track past its fixed part.
// lightBytes: extra bytes claimed by the first light's record size; sequences: those
// of the renderer tests' model (with one, each light is shown by a visibility track).
std::vector<uint8_t> CameraLightImage(const std::vector<TestLight>& lights, const std::vector<float>& cameraFields,
                                      int32_t lightBytes = 0, uint32_t sequences = 0);
// A model with a collision wall in the plane x = 4 (two triangles, 2 x 2, normals
// along -x); normals: the normal count written (2 is whole).
std::vector<uint8_t> WallImage(uint32_t normals = 2);
