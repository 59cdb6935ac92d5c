// Detail-doodad model files: a chunked model of one texture and one geoset of one
// batch, two crossed upright quads standing on the origin, written through the model
// library's binary writer. The sample installation's tuft and flower, and the tests'
// fixtures, are made here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleMap.h"

// The whole file ("MDLX" and its sections): quads halfWidth to each side, height
// tall, u across and v from 0 at the top to 1 at the ground.
std::vector<uint8_t> DetailModelImage(const std::string& texture, float halfWidth, float height);

// Where the sample's two detail models and their textures are.
constexpr const char* kMapSampleTuft = "Sample\\Tuft.mdx";      // below "World\NoDXT\Detail\"
constexpr const char* kMapSampleFlower = "Sample\\Flower.mdx";  // likewise
constexpr const char* kMapSampleTuftTexture = "World\\NoDXT\\Detail\\Sample\\Tuft.tga";
constexpr const char* kMapSampleFlowerTexture = "World\\NoDXT\\Detail\\Sample\\Flower.tga";
// The ground effect the sample's grass layer carries.
constexpr uint32_t kMapSampleGroundEffect = 1;

// The two models at their archive paths.
std::vector<MapFile> MapSampleDetailFiles();
