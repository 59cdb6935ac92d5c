// The map-object file format: a root image (".wmo") describing the whole object and one
// image per group ("_%03d.wmo") holding its geometry. Both are chunk sequences: a tag
// stored reversed (the word compared with a big-endian constant), a 32-bit byte count
// and the data.
//
// The records below lie in the file image and are read in place, so they are packed
// (alignment 1): a chunk may start at any offset, since counts are quotients of sizes
// and a remainder is kept in the file. Fields are little-endian, as on this machine.
#pragma once

#include <cstddef>
#include <cstdint>

// A tag as the file's little-endian word: 'MVER' is stored as "REVM".
constexpr uint32_t MapObjTag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint32_t(uint8_t(name[3]));
}

constexpr uint32_t MAPOBJ_VERSION = 17;
// The group array's capacity: a root with more groups is refused.
constexpr uint32_t MAPOBJ_MAX_GROUPS = 384;
// Bytes before a group's first sub-chunk: MVER chunk, MOGP tag and size, header.
constexpr uint32_t MAPOBJ_GROUP_DATA_OFFSET = 88;

#pragma pack(push, 1)

struct MOVEC3 {
  float x, y, z;
};
struct MOVEC2 {
  float x, y;
};
struct MOBOX {
  MOVEC3 min, max;
};
struct MOPLANE {
  MOVEC3 normal;
  float distance;
};

// 16- and 32-bit words of the index and reference lists, read in place like the rest.
struct MOINDEX {
  uint16_t value;
};
struct MOWORD {
  uint32_t value;
};

struct MOCHUNKHEADER {
  uint32_t token;
  uint32_t size;
};

// MOHD: only the fields past the counts are read; the counts come from chunk sizes.
struct MOHEADER {
  uint8_t counts[28];
  uint32_t ambColor;
  uint32_t mapObjId;
  MOBOX bbox;
};

struct MOMATERIAL {
  uint32_t flags;
  uint32_t shader;
  uint32_t blendMode;
  uint32_t texture1;  // byte offset in MOTX
  uint32_t color1;
  uint32_t frameColor1;  // run time: colour 1 scaled by the day/night state
  uint32_t texture2;     // byte offset in MOTX
  uint32_t color2;
  uint32_t groundType;
  uint8_t unread[20];
  uint32_t runTimeTex1;  // cleared when the root is read
  uint32_t runTimeTex2;
};

struct MOGROUPINFO {
  uint32_t flags;
  MOBOX bbox;
  uint32_t unread;
};

struct MOPORTAL {
  uint16_t firstVertex;
  uint16_t vertexCount;
  MOPLANE plane;
};

struct MOPORTALREF {
  uint16_t portalIndex;
  uint16_t groupIndex;  // 0xFFFF: none
  int16_t side;
  uint16_t unread;
};

struct MOLIGHT {
  uint8_t type;
  uint8_t unread1;
  uint8_t useDirect;
  uint8_t useThird;
  uint32_t color;
  MOVEC3 position;
  float intensity;
  uint8_t unread2[16];
  float attenStart;
  float attenEnd;
};

struct MODOODADSET {
  char name[20];
  uint32_t firstDoodad;
  uint32_t doodadCount;
  uint32_t unread;
};

struct MODOODADDEF {
  uint32_t nameOffset;  // byte offset in MODN
  MOVEC3 position;
  float rotation[4];
  float scale;
  uint32_t color;
};

struct MOFOGSETTING {
  float end;
  float startFactor;
  uint32_t color;
};

struct MOFOG {
  uint32_t flags;
  MOVEC3 position;
  float innerRadius;
  float outerRadius;
  MOFOGSETTING fog[2];
};

struct MOGROUPHEADER {
  uint32_t nameOffset;  // byte offset in the root's MOGN
  uint32_t unread1;
  uint32_t flags;
  MOBOX bbox;
  uint16_t portalStart;
  uint16_t portalCount;
  uint16_t transBatchCount;
  uint16_t intBatchCount;
  uint16_t extBatchCount;
  uint16_t unread2;
  uint8_t fogs[4];
  uint32_t liquidType;
  uint32_t groupId;
  uint8_t unread3[8];
};

struct MOPOLY {
  uint8_t flags;
  uint8_t materialId;
};

struct MOBATCH {
  int16_t bbox[6];
  uint32_t firstIndex;
  uint16_t indexCount;
  uint16_t minIndex;
  uint16_t maxIndex;
  uint8_t flags;
  uint8_t materialId;
};

struct MOSTRIPBATCH {
  uint32_t firstIndex;
  uint16_t indexCount;
  uint16_t unread;
};

struct MOBSPNODE {
  uint8_t bytes[16];
};

struct MOCOLOR {
  uint8_t b, g, r, a;
};

// MLIQ: this header, then xverts * yverts vertices, then xtiles * ytiles tile bytes.
struct MOLIQUIDHEADER {
  uint32_t xverts;
  uint32_t yverts;
  uint32_t xtiles;
  uint32_t ytiles;
  MOVEC3 corner;
  uint16_t materialId;
};

struct MOLIQUIDVERT {
  uint8_t depth;
  uint8_t unread[3];
  float height;
};

#pragma pack(pop)

static_assert(sizeof(MOINDEX) == 2 && sizeof(MOWORD) == 4 && alignof(MOINDEX) == 1);
static_assert(sizeof(MOCHUNKHEADER) == 8 && sizeof(MOBOX) == 24 && sizeof(MOPLANE) == 16);
static_assert(sizeof(MOHEADER) == 60 && offsetof(MOHEADER, ambColor) == 28 && offsetof(MOHEADER, bbox) == 36);
static_assert(sizeof(MOMATERIAL) == 64 && offsetof(MOMATERIAL, texture2) == 24 &&
              offsetof(MOMATERIAL, runTimeTex1) == 56);
static_assert(sizeof(MOGROUPINFO) == 32 && sizeof(MOPORTAL) == 20 && sizeof(MOPORTALREF) == 8);
static_assert(sizeof(MOLIGHT) == 48 && offsetof(MOLIGHT, attenStart) == 40);
static_assert(sizeof(MODOODADSET) == 32 && sizeof(MODOODADDEF) == 40 && sizeof(MOFOG) == 48);
static_assert(sizeof(MOGROUPHEADER) == 68 && offsetof(MOGROUPHEADER, fogs) == 48 &&
              offsetof(MOGROUPHEADER, groupId) == 56);
static_assert(sizeof(MOPOLY) == 2 && sizeof(MOBATCH) == 24 && offsetof(MOBATCH, firstIndex) == 12 &&
              offsetof(MOBATCH, materialId) == 23);
static_assert(sizeof(MOSTRIPBATCH) == 8 && sizeof(MOBSPNODE) == 16 && sizeof(MOCOLOR) == 4);
static_assert(sizeof(MOLIQUIDHEADER) == 30 && sizeof(MOLIQUIDVERT) == 8);
static_assert(MAPOBJ_GROUP_DATA_OFFSET == 12 + sizeof(MOCHUNKHEADER) + sizeof(MOGROUPHEADER));

// Group flags (the same bits in MOGI).
enum : uint32_t {
  MOGP_BSP = 0x1,
  MOGP_VERTEX_COLORS = 0x4,
  MOGP_EXTERIOR = 0x8,
  MOGP_EXTERIOR_LIT = 0x40,
  MOGP_SKYBOX = 0x100,
  MOGP_LIGHT_REFS = 0x200,
  MOGP_MPB = 0x400,
  MOGP_DOODAD_REFS = 0x800,
  MOGP_LIQUID = 0x1000,
  MOGP_NO_LIQUID_QUERY = 0x2000,
  MOGP_NO_PORTAL_CULL = 0x10000,
  MOGP_STRIPS = 0x20000,
};
