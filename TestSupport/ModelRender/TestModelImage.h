// A test-only writer of small binary model images for the renderer's tests: a
// model described field by field (defaults: one textured quad, no bones), written
// section by section with the model image writer, so tests can damage any field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestLayer {
  uint32_t filter = 0;
  uint32_t shading = 0;
  uint32_t textureId = 0;
  int32_t textureAnim = -1;
  int32_t coord = 0;
  float alpha = 1.0f;
};

struct TestMaterial {
  int32_t priorityPlane = 0;
  std::vector<TestLayer> layers{TestLayer()};
};

struct TestTexture {
  uint32_t replaceableId = 0;
  std::string name;  // empty: the placeholder
  uint32_t flags = 0;
};

struct TestVertex {
  float x, y, z;
  uint8_t bones[4] = {0, 0, 0, 0};
  uint8_t weights[4] = {255, 0, 0, 0};
};

struct TestBatch {
  uint32_t prim = 3;
  uint32_t first = 0;
  uint16_t count = 0;
  uint16_t minVertex = 0;
  uint16_t maxVertex = 0;
};

struct TestGeoset {
  uint32_t materialId = 0;
  int64_t geosetId = -1;  // -1: its place
  uint32_t flags = 0;
  uint32_t selectionGroup = 0;
  int64_t claimVertices = -1;  // the header's vertex count; -1: the number written
  std::vector<TestVertex> vertices{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<TestBatch> batches{{3, 0, 6, 0, 3}};
  std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
};

struct TestGeosetAnim {
  uint32_t geosetId = 0;
  float alpha = 1.0f;
  float color[3] = {1, 1, 1};  // as stored
};

struct TestAttachment {
  uint32_t id = 0;
  std::string model;
};

// A hit-test shape after the attachments: kind 0 box (min, max), 1 cylinder (base,
// length, radius), 2 sphere (centre, radius), 3 plane (length, width).
struct TestHitTest {
  uint8_t kind = 0;
  std::vector<float> floats;
};

struct TestModel {
  uint8_t modlFlags = 0;
  float radius = 1.0f;
  std::vector<TestTexture> textures{TestTexture()};
  std::vector<TestMaterial> materials{TestMaterial()};
  int64_t materialCount = -1;  // the count word; -1: the number written
  std::vector<TestGeoset> geosets{TestGeoset()};
  std::vector<TestGeosetAnim> geosetAnims;
  bool geosetAnimsFirst = false;  // GEOA before GEOS
  uint32_t bones = 0;             // bones in a chain, each under the one before
  uint32_t lights = 0;            // lights after the bones, under no object
  std::vector<TestAttachment> attachments;
  std::vector<TestHitTest> hitTests;
  int64_t attachmentCount = -1;      // the count word; -1: the number written
  int64_t largestAttachmentId = -1;  // -1: the largest written
  uint32_t textureAnims = 0;         // texture animations without tracks
  int64_t pivots = -1;               // -1: one per bone, light, attachment and shape
  uint32_t extraPivotBytes = 0;
  uint32_t sequences = 0;       // "Stand" of 1000 ms, then more of the same length
  float sequenceRadius = 2.0f;  // each sequence's, its box from (-2, -2, 0) to (2, 2, 2)
  uint32_t pad = 0;             // bytes of padding added after the image (a larger file)
};

// The image, magic first.
std::vector<uint8_t> TestModelImage(const TestModel& model);
