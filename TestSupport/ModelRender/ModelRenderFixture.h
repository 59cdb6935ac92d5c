// Test model images for the renderer's tests, written with the test-only chunk
// writer: materials of layers, textures by file name, geosets of triangles, bones
// (one may turn a quarter about z over the first 500 ms of a 1,000 ms looping
// "Stand"), their pivots and static geoset alphas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TESTLAYER {
  uint32_t filterMode = 0;  // 0 none, 1 transparent, 2 blend, 3 additive
  uint32_t flags = 0x1;     // unshaded
  uint32_t textureId = 0;
  float alpha = 1.0f;
  std::vector<uint32_t> textureKeys;  // an animated texture id, one key per 100 ms
};

struct TESTMATERIAL {
  int32_t priorityPlane = 0;
  std::vector<TESTLAYER> layers;
};

struct TESTVERTEX {
  float x, y, z;
  float u, v;
  uint8_t bone = 0;
  // Four influences as packed words (low byte first); a weight word of 0 means full
  // weight on bone.
  uint32_t bones = 0, weights = 0;
};

struct TESTGEOSET {
  uint32_t material = 0;
  uint32_t flags = 0;  // 0x20 skinned
  std::vector<TESTVERTEX> vertices;
  std::vector<uint16_t> indices;  // triangles
  float alpha = 1.0f;             // below 1: a static geoset alpha
  uint32_t batches = 1;           // the triangles split evenly into this many batches
};

struct TESTBONE {
  float pivot[3] = {0, 0, 0};
  int32_t parent = -1;
  bool turns = false;  // a quarter turn about z from 0 to 500 ms, held to 1,000
};

struct TESTMODEL {
  std::vector<std::string> textures;  // an empty name: replaceable texture 1
  std::vector<TESTMATERIAL> materials;
  std::vector<TESTGEOSET> geosets;
  std::vector<TESTBONE> bones;
  bool sequences = true;                 // the one sequence "Stand"
  uint32_t attachments = 0;              // attachment points 0, 1, ... at the origin, naming no model
  std::vector<float> attachmentHeights;  // point i's pivot at (0, 0, heights[i]) instead
};

std::vector<uint8_t> RenderTestModelImage(const TESTMODEL& model);

// A rigid quad over x, y in [x0, x1] x [y0, y1] at z, texture coordinates 0..1.
TESTGEOSET TestQuad(uint32_t material, float x0, float y0, float x1, float y1, float z = 0.0f, uint8_t bone = 0);
