// Writer of map-object files from plain records: the root file (.wmo) and its group
// files (<root>_000.wmo, ...), written from the file format alone, chunk by chunk in
// the format's fixed order. Counts come from the records; a group's flags get the
// presence bits of the optional chunks it holds added.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MapObjFormat {
constexpr uint32_t kVersion = 17;
constexpr size_t kGroupHeaderSize = 68;
constexpr uint32_t kGroupBsp = 0x1;
constexpr uint32_t kGroupColours = 0x4;
constexpr uint32_t kGroupExterior = 0x8;
constexpr uint32_t kGroupExteriorLit = 0x40;
constexpr uint32_t kGroupLightRefs = 0x200;
constexpr uint32_t kGroupPortalBlocks = 0x400;
constexpr uint32_t kGroupDoodadRefs = 0x800;
constexpr uint32_t kGroupLiquid = 0x1000;
constexpr uint32_t kGroupStrips = 0x20000;
}  // namespace MapObjFormat

struct WmoVec3 {
  float x = 0, y = 0, z = 0;
};

struct WmoBox {
  WmoVec3 min, max;
};

struct WmoPlane {
  WmoVec3 normal;
  float distance = 0;
};

struct WmoMaterialRec {
  uint32_t flags = 0;
  uint32_t shader = 0;
  uint32_t blend = 0;
  std::string texture1;  // put into MOTX; the material holds its offset
  uint32_t colour1 = 0;
  std::string texture2;  // empty: offset of an empty text
  uint32_t colour2 = 0;
  uint32_t ground = 0;
};

struct WmoGroupInfoRec {
  uint32_t flags = 0;
  WmoBox box;
  std::string name;  // put into MOGN; the group header holds its offset
};

struct WmoPortalRec {
  uint16_t firstVertex = 0;
  uint16_t vertexCount = 0;
  WmoPlane plane;
};

struct WmoPortalRefRec {
  uint16_t portal = 0;
  uint16_t otherGroup = 0xFFFF;
  int16_t side = 1;
};

struct WmoLightRec {
  uint8_t type = 0;
  uint8_t useDirect = 1;
  uint8_t useThird = 0;
  uint32_t colour = 0xFFFFFFFF;
  WmoVec3 position;
  float intensity = 1;
  float attenStart = 0;
  float attenEnd = 10;
};

struct WmoDoodadSetRec {
  std::string name;  // up to 19 characters
  uint32_t first = 0;
  uint32_t count = 0;
};

struct WmoDoodadRec {
  std::string model;  // put into MODN; the placement holds its offset
  WmoVec3 position;
  float rotation[4] = {0, 0, 0, 1};
  float scale = 1;
  uint32_t colour = 0xFF7F7F7F;
};

struct WmoFogRec {
  uint32_t flags = 0;
  WmoVec3 position;
  float innerRadius = 0;
  float outerRadius = 0;
  float end[2] = {};
  float startFactor[2] = {};
  uint32_t colour[2] = {};
};

struct WmoRootRec {
  uint32_t version = MapObjFormat::kVersion;
  uint32_t ambient = 0;
  uint32_t mapObjId = 0;
  WmoBox box;
  std::vector<WmoMaterialRec> materials;
  std::vector<WmoGroupInfoRec> groups;
  std::string skyBox;
  std::vector<WmoVec3> portalVertices;
  std::vector<WmoPortalRec> portals;
  std::vector<WmoPortalRefRec> portalRefs;
  std::vector<WmoVec3> visibleVertices;
  std::vector<uint32_t> visibleBlocks;
  std::vector<WmoLightRec> lights;
  std::vector<WmoDoodadSetRec> doodadSets;
  std::vector<WmoDoodadRec> doodads;
  std::vector<WmoFogRec> fogs;
  bool hasConvexVolume = false;  // MCVP is written only when set
  std::vector<WmoPlane> convexVolume;
};

struct WmoBatchRec {
  int16_t box[6] = {};
  uint32_t firstIndex = 0;
  uint16_t indexCount = 0;
  uint16_t firstVertex = 0;
  uint16_t lastVertex = 0;
  uint8_t flags = 0;
  uint8_t material = 0;
};

struct WmoStripBatchRec {
  uint32_t firstIndex = 0;
  uint16_t indexCount = 0;
};

struct WmoLiquidRec {
  uint32_t xverts = 0, yverts = 0, xtiles = 0, ytiles = 0;
  WmoVec3 corner;
  uint16_t material = 0;
  std::vector<uint8_t> depths;  // xverts * yverts
  std::vector<float> heights;   // xverts * yverts
  std::vector<uint8_t> tiles;   // xtiles * ytiles
  // Written as the size field; the readers do not use it (the format derives the
  // extent from the counts), so a fixture may set it wrong on purpose. ~0u: exact.
  uint32_t sizeField = ~0u;
};

struct WmoGroupRec {
  uint32_t version = MapObjFormat::kVersion;
  uint32_t nameOffset = 0;  // offset of the group's name in the root's MOGN
  uint32_t flags = 0;       // the presence bits are added from the records
  WmoBox box;
  uint16_t firstPortalRef = 0;
  uint16_t portalRefCount = 0;
  uint16_t transBatchCount = 0;
  uint16_t intBatchCount = 0;
  uint16_t extBatchCount = 0;
  uint8_t fogs[4] = {};
  uint32_t liquidType = 0;
  uint32_t groupId = 0;
  std::vector<std::array<uint8_t, 2>> faces;  // face flags, material
  std::vector<uint16_t> indices;
  std::vector<WmoVec3> vertices;
  std::vector<WmoVec3> normals;
  std::vector<std::array<float, 2>> texCoords;
  std::vector<WmoBatchRec> batches;
  std::vector<uint16_t> lightRefs;
  std::vector<uint16_t> doodadRefs;
  std::vector<std::array<uint8_t, 16>> bspNodes;  // MOBN with MOBR when not empty (MapWmoBspNode)
  std::vector<uint16_t> bspFaces;
  bool hasPortalBlocks = false;  // MPBV, MPBP, MPBI, MPBG, empty
  std::vector<uint32_t> colours;
  bool hasLiquid = false;
  WmoLiquidRec liquid;
  std::vector<uint16_t> stripIndices;  // MORI with MORB when not empty
  std::vector<WmoStripBatchRec> stripBatches;
};

// One BSP node. A leaf (flags 0x4) names faceCount entries of the face list from
// faceStart; an interior node splits its cell on axis flags & 3 at split, its lower
// child below, its upper child above. 0xFFFF: no child.
struct WmoBspNodeRec {
  uint16_t flags = 0x4;
  uint16_t lowerChild = 0xFFFF;
  uint16_t upperChild = 0xFFFF;
  uint16_t faceCount = 0;
  uint32_t faceStart = 0;
  float split = 0;
};

std::array<uint8_t, 16> MapWmoBspNode(const WmoBspNodeRec& node);
// Replaces the group's tree by one over its faces (three indices each) within its box:
// a cell is split at the middle of its longest axis until it holds at most
// maxLeafFaces faces, neither side of a split drops a face or the tree is 16 levels deep. A face is
// listed in every leaf whose cell it touches (closed intervals).
void MapWmoBuildBsp(WmoGroupRec* group, uint32_t maxLeafFaces);

std::vector<uint8_t> MapWriteWmoRoot(const WmoRootRec& root);
std::vector<uint8_t> MapWriteWmoGroup(const WmoGroupRec& group);
// The offset of a name in MOGN as the root writer lays the names out.
uint32_t MapWmoGroupNameOffset(const WmoRootRec& root, size_t group);
// The file of group n: the root's name with "_%03d.wmo" over its last '.' and what follows.
std::string MapWmoGroupFileName(const std::string& rootName, int group);
