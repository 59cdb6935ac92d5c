/*
 * Writes root and group images from fixture records, reads them with ReadMapObjRoot and
 * ReadMapObjGroup, and checks the counts, names, buffer sizes and refusal messages that result.
 * ROOTUNDERTEST reads the root as it is constructed; a group read must come after a successful
 * root read, which makes the group objects. Cases are damaged either in the records before writing
 * or in the bytes afterwards, where FindChunk gives the place. Texture loads go to FakeTexture,
 * whose handles are made up, so a test that has loaded a group must call ForgetTextures before its
 * map object is destroyed.
 */
#include "MapObjRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Status.h"
#include "MapObjFixture.h"
#include "MapObjTextureDouble.h"
#include "SMem.h"
#include "SStr.h"
#include "TestHome.h"
#include "WorldLog.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint8_t* CopyImage(const Bytes& bytes) {
  // The extra byte is not counted in m_imageSize; with it an empty image still asks for a block of
  // one byte.
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()) + 1, __FILE__, __LINE__));
  if (!bytes.empty()) {
    memcpy(image, bytes.data(), bytes.size());
  }
  return image;
}

// A map object holding a copy of root's image, named for the messages.
struct ROOTUNDERTEST {
  CMapObj mapObj;
  // Shared by the root read and the group reads after it, so Text() can show the message of
  // either.
  CStatus status;
  bool read = false;

  explicit ROOTUNDERTEST(const Bytes& root) {
    // Set before the read, because a refusal message quotes the file name.
    SStrCopy(mapObj.m_fileName, "World\\Hall.wmo", sizeof(mapObj.m_fileName));
    mapObj.m_image = CopyImage(root);
    mapObj.m_imageSize = uint32_t(root.size());
    // The result is kept, not asserted, since the damaged roots are expected to fail here.
    read = ReadMapObjRoot(&mapObj, &status);
  }

  // Reads image into group index.
  bool ReadGroup(uint32_t index, const Bytes& image, MAPOBJREADOPTIONS options = {false, false}) {
    // The pointer exists only after a good root read, and index must be below m_groupCount; a
    // refused root has a count of 0.
    CMapObjGroup* group = mapObj.m_groupPtrList[index];
    group->m_image = CopyImage(image);
    group->m_imageSize = uint32_t(image.size());
    return ReadMapObjGroup(group, options, &status);
  }

  std::string Text() const {
    char text[1024];
    return status.GetText(text, sizeof(text), 0);
  }
};

// The chunk of tag in image: offset of its header.
size_t FindChunk(const Bytes& image, const char* tag, size_t from = 0) {
  // Goes on while a whole 8-byte chunk header, tag and size, is left.
  for (size_t pos = from; pos + 8 <= image.size();) {
    // Tags lie reversed in the file: MOGI is stored as the bytes I, G, O, M.
    if (image[pos] == uint8_t(tag[3]) && image[pos + 1] == uint8_t(tag[2]) && image[pos + 2] == uint8_t(tag[1]) &&
        image[pos + 3] == uint8_t(tag[0])) {
      return pos;
    }
    uint32_t size;
    // Copied out bytewise because a chunk can start at an offset that is not a multiple of four.
    memcpy(&size, &image[pos + 4], 4);
    // The group's MOGP chunk holds the sub-chunks: step into it.
    pos += memcmp(&image[pos], "PGOM", 4) == 0 ? 8 + sizeof(MOGROUPHEADER) : 8 + size;
  }
  // This marks the test as failed but does not stop it; the 0 returned is the offset of the first
  // chunk, so the caller goes on inside the image.
  ADD_FAILURE() << "no chunk " << tag;
  return 0;
}

// The caller must leave four bytes at offset; memcpy lets that offset be unaligned.
void SetWord(Bytes& image, size_t offset, uint32_t value) { memcpy(&image[offset], &value, 4); }

// Appends extra bytes to the data of tag's chunk (its size grows with them).
Bytes GrowChunk(Bytes image, const char* tag, size_t extra) {
  // Only this chunk's own size is raised, not that of a chunk around it, so tag must name a
  // top-level chunk and not one inside MOGP.
  size_t at = FindChunk(image, tag);
  uint32_t size;
  memcpy(&size, &image[at + 4], 4);
  // Inserted after the chunk's data, so the following chunks move back whole and are still found
  // through the new size.
  image.insert(image.begin() + long(at + 8 + size), extra, 0xEE);
  SetWord(image, at + 4, size + uint32_t(extra));
  return image;
}

HTEXTURE FakeTexture(const char* fileName);
// Names in the order they were asked for. SetUp clears it, so handles start again from 1 in each
// test.
std::vector<std::string> s_loadedTextures;

HTEXTURE FakeTexture(const char* fileName) {
  // Stored before the handle is made from the size, so the first handle is 1 and none is null;
  // tests can then tell a loaded slot from an empty one.
  s_loadedTextures.push_back(fileName);
  // Never dereferenced: the object only hands handles back and releases them, and
  // these tests clear the handles before the object goes.
  return reinterpret_cast<HTEXTURE>(uintptr_t(s_loadedTextures.size()));
}

class MapObjReadTest : public testing::Test {
protected:
  void SetUp() override {
    s_loadedTextures.clear();
    MAPOBJTEXTUREDOUBLE textures = {FakeTexture};
    MapObjTextureDoubleSet(&textures);
    m_root = MapObjFixtureRoot();
  }
  void TearDown() override { MapObjTextureDoubleSet(nullptr); }

  // Zeroes the made-up handles so that the object has none to release. Each material has two
  // slots, material i at 2i and 2i + 1, hence the factor 2.
  static void ForgetTextures(CMapObj& mapObj) {
    if (mapObj.m_materialTextures) {
      memset(mapObj.m_materialTextures, 0, mapObj.m_materialCount * 2 * sizeof(HTEXTURE));
    }
  }

  // Written anew from m_root at each call, so a test changes m_root first and then calls this.
  Bytes Root() const { return MapWriteWmoRoot(m_root); }
  // Built against m_root as it is now, so a group and the root it is read into should come from
  // the same records.
  Bytes Group(int n) const { return MapWriteWmoGroup(MapObjFixtureGroup(m_root, n)); }

  WmoRootRec m_root;
};

TEST_F(MapObjReadTest, RootKeepsEveryChunkWithItsCount) {
  ROOTUNDERTEST t(Root());
  ASSERT_TRUE(t.read) << t.Text();
  const CMapObj& o = t.mapObj;
  EXPECT_TRUE(o.m_loaded);
  EXPECT_TRUE(t.status.IsOk());
  struct COUNT {
    const char* name;
    uint32_t got, want;
  } counts[] = {
      {"materials", o.m_materialCount, 3},
      {"groups", o.m_groupInfoCount, 2},
      {"group array", o.m_groupCount, 2},
      {"portal vertices", o.m_portalVertexCount, 4},
      {"portals", o.m_portalCount, 1},
      {"portal refs", o.m_portalRefCount, 2},
      {"vis vertices", o.m_visVertexCount, 1},
      {"vis blocks", o.m_visBlockCount, 1},
      {"lights", o.m_lightCount, 1},
      {"doodad sets", o.m_doodadSetCount, 1},
      {"doodads", o.m_doodadDefCount, 1},
      {"fogs", o.m_fogCount, 1},
      {"convex planes", o.m_convexVolumePlaneCount, 1},
  };
  for (const COUNT& c : counts) {
    EXPECT_EQ(c.got, c.want) << c.name;
  }
  // Names are kept as byte offsets into one block of zero-terminated strings, so each is reached
  // by adding its offset to the block.
  EXPECT_STREQ(o.m_textureNameList + o.m_materialList[0].texture1, "World\\Hall\\Wall.qep");
  EXPECT_STREQ(o.m_groupNameList + MapWmoGroupNameOffset(m_root, 1), "Pool");
  EXPECT_STREQ(o.m_doodadNameList + o.m_doodadDefList[0].nameOffset, "World\\Hall\\Lamp.mdx");
  EXPECT_STREQ(o.m_skyBoxName, "Environments\\Sky.mdx");
  EXPECT_EQ(o.m_ambColor, 0xFF202020u);
  EXPECT_EQ(uint32_t(o.m_header->mapObjId), 7u);
  EXPECT_EQ(float(o.m_bbox.max.z), 8.0f);
  EXPECT_EQ(uint32_t(o.m_groupInfoList[1].flags), 0x8u);
  for (uint32_t i = 0; i < o.m_groupCount; ++i) {
    // The root read makes the group objects and links them to their parent, but their own files
    // are still unread.
    ASSERT_NE(o.m_groupPtrList[i], nullptr);
    EXPECT_EQ(o.m_groupPtrList[i]->m_parent, &o);
    EXPECT_FALSE(o.m_groupPtrList[i]->m_loaded);
  }
  EXPECT_TRUE(o.m_loadedGroups.IsEmpty());
  // Reading a root asks for no textures; that waits until a group is read.
  EXPECT_TRUE(s_loadedTextures.empty());
}

TEST_F(MapObjReadTest, RootClearsTheMaterialsRunTimeSlots) {
  Bytes root = Root();
  size_t momt = FindChunk(root, "MOMT");
  // A material record is 64 bytes and its data starts 8 bytes after the chunk's offset. Byte 56 is
  // runTimeTex1 of material 0, and 64 + 60 is runTimeTex2 of material 1. Whatever the file holds
  // there must read as zero.
  SetWord(root, momt + 8 + 56, 0x12345678);
  SetWord(root, momt + 8 + 64 + 60, 0x9ABCDEF0);
  ROOTUNDERTEST t(root);
  ASSERT_TRUE(t.read) << t.Text();
  EXPECT_EQ(uint32_t(t.mapObj.m_materialList[0].runTimeTex1), 0u);
  EXPECT_EQ(uint32_t(t.mapObj.m_materialList[1].runTimeTex2), 0u);
}

// 384 is the largest group count accepted; 385 is among the damaged roots. The case with no groups
// drops the portal references too, as a reference to a group that does not exist is refused.
TEST_F(MapObjReadTest, RootEdgeCases) {
  struct CASE {
    const char* name;
    void (*edit)(WmoRootRec&);
    uint32_t groups;
  } cases[] = {
      {"no convex volume", [](WmoRootRec& r) { r.hasConvexVolume = false; }, 2},
      {"zero groups", [](WmoRootRec& r) { r.groups.clear(), r.portalRefs.clear(); }, 0},
      {"384 groups", [](WmoRootRec& r) { r.groups.resize(384); }, 384},
  };
  for (const CASE& c : cases) {
    // Reset for each case, so that edits don't add up.
    m_root = MapObjFixtureRoot();
    c.edit(m_root);
    ROOTUNDERTEST t(Root());
    ASSERT_TRUE(t.read) << c.name << ": " << t.Text();
    EXPECT_EQ(t.mapObj.m_groupCount, c.groups) << c.name;
    // The convex volume may be missing altogether, which is read as a list of no planes.
    if (!m_root.hasConvexVolume) {
      EXPECT_EQ(t.mapObj.m_convexVolumePlaneCount, 0u) << c.name;
    }
  }
}

TEST_F(MapObjReadTest, ChunkCountsAreQuotientsOfTheirSizes) {
  // Each chunk grows by one byte less than a record: 4 vertices of 12 bytes and 11 more make 59,
  // and 59 / 12 is still 4; 3 materials of 64 bytes and 63 more make 255, still 3.
  Bytes root = GrowChunk(GrowChunk(Root(), "MOPV", 11), "MOMT", 63);
  ROOTUNDERTEST t(root);
  ASSERT_TRUE(t.read) << t.Text();
  EXPECT_EQ(t.mapObj.m_portalVertexCount, 4u);
  EXPECT_EQ(t.mapObj.m_materialCount, 3u);
  // MCVP ends the file, so its plane is found only if the walk steps over the grown chunks by
  // their full sizes.
  EXPECT_EQ(t.mapObj.m_convexVolumePlaneCount, 1u);
}

TEST_F(MapObjReadTest, GroupKeepsEveryChunkWithItsCount) {
  ROOTUNDERTEST t(Root());
  ASSERT_TRUE(t.read);
  // Read without strips, so the index buffer is the 6 plain indices of 2 bytes, 12 in all. The 4
  // strip indices are counted even so.
  ASSERT_TRUE(t.ReadGroup(0, Group(0))) << t.Text();
  const CMapObjGroup& g = *t.mapObj.m_groupPtrList[0];
  EXPECT_TRUE(g.m_loaded);
  EXPECT_STREQ(g.m_name, "Hall");
  EXPECT_EQ(g.m_groupId, 100u);
  EXPECT_EQ(g.m_portalStart, 1u);
  EXPECT_EQ(g.m_portalCount, 1u);
  EXPECT_EQ(g.m_transBatchCount, 1u);
  EXPECT_EQ(g.m_intBatchCount, 1u);
  struct COUNT {
    const char* name;
    uint32_t got, want;
  } counts[] = {
      {"faces", g.m_polyCount, 2},
      {"indices", g.m_indexCount, 6},
      {"vertices", g.m_vertexCount, 4},
      {"normals", g.m_normalCount, 4},
      {"coords", g.m_texCoordCount, 4},
      {"batches", g.m_batchCount, 2},
      {"light refs", g.m_lightRefCount, 1},
      {"doodad refs", g.m_doodadRefCount, 1},
      {"bsp nodes", g.m_bspNodeCount, 1},
      {"bsp faces", g.m_bspFaceCount, 2},
      {"colours", g.m_colorVertexCount, 4},
      {"strip indices", g.m_stripIndexCount, 4},
      {"index buffer", g.m_indexBufferSize, 12},
  };
  for (const COUNT& c : counts) {
    EXPECT_EQ(c.got, c.want) << c.name;
  }
  EXPECT_EQ(g.m_liquid, nullptr);
  // Each material's textures once, the second only when named.
  EXPECT_EQ(s_loadedTextures,
            (std::vector<std::string>{"World\\Hall\\Wall.qep", "World\\Hall\\WallGlow.qep", "World\\Hall\\Floor.qep"}));
  // Slots 2 and 3 are material 1's: it names Floor.qep and no second texture, so its second slot
  // stays null.
  EXPECT_NE(t.mapObj.m_materialTextures[2], nullptr);
  EXPECT_EQ(t.mapObj.m_materialTextures[3], nullptr);
  ForgetTextures(t.mapObj);
}

// Flag 0x8 or 0x40 gives 32 bytes a vertex, even where the group has colours; with neither flag it
// is 36, even where it has none. For the 4 vertices that makes 128 or 144 bytes.
TEST_F(MapObjReadTest, VertexSizeFollowsTheExteriorFlags) {
  struct CASE {
    uint32_t flags;
    bool colours;
    uint32_t bytes;
  } cases[] = {
      {0x8, false, 32},
      {0x40, true, 32},
      {0x0, false, 36},
      {0x0, true, 36},
  };
  for (const CASE& c : cases) {
    ROOTUNDERTEST t(Root());
    WmoGroupRec g = MapObjFixtureGroup(m_root, 0);
    g.flags = c.flags;
    // An empty colour list is accepted, while one that is merely shorter than the vertex list is
    // refused as damaged.
    if (!c.colours) {
      g.colours.clear();
    }
    ASSERT_TRUE(t.ReadGroup(0, MapWriteWmoGroup(g))) << t.Text();
    EXPECT_EQ(t.mapObj.m_groupPtrList[0]->m_vertexBufferSize, 4 * c.bytes) << c.flags;
    ForgetTextures(t.mapObj);
  }
}

TEST_F(MapObjReadTest, StripsAfterTheLiquidAreFoundWhereTheTilesEnd) {
  ROOTUNDERTEST t(Root());
  // Group 1 is the one with a liquid, and its strip chunks come after it. They are found only if
  // the reader works out the right end of the liquid's tiles.
  ASSERT_TRUE(t.ReadGroup(1, Group(1), {false, true})) << t.Text();
  const CMapObjGroup& g = *t.mapObj.m_groupPtrList[1];
  ASSERT_NE(g.m_liquid, nullptr);
  EXPECT_EQ(uint32_t(g.m_liquid->xverts), 3u);
  EXPECT_EQ(g.m_liquidVerts[5].depth, 60);
  EXPECT_EQ(g.m_liquidTiles[1], 0x4F);
  EXPECT_EQ(g.m_stripIndexCount, 4u);
  EXPECT_EQ(g.m_vertexBufferSize, 4u * 32);
  // With strips in use the buffer holds the 4 strip indices of 2 bytes, not the plain ones.
  EXPECT_EQ(g.m_indexBufferSize, 8u);
  ForgetTextures(t.mapObj);
}

// With strips in use the reader puts the strip ranges into the batch records: batch 1 then starts
// at 1 instead of 3, and batch 0 has 4 indices instead of 3. Drawing code can thus use the same
// fields either way.
TEST_F(MapObjReadTest, StripsReplaceTheBatchRangesOnlyWhenInUse) {
  for (bool strips : {false, true}) {
    ROOTUNDERTEST t(Root());
    ASSERT_TRUE(t.ReadGroup(0, Group(0), {false, strips})) << t.Text();
    const MOBATCH* batches = t.mapObj.m_groupPtrList[0]->m_batchList;
    EXPECT_EQ(uint32_t(batches[1].firstIndex), strips ? 1u : 3u);
    EXPECT_EQ(uint32_t(batches[0].indexCount), strips ? 4u : 3u);
    EXPECT_EQ(t.mapObj.m_groupPtrList[0]->m_indexBufferSize, strips ? 8u : 12u);
    ForgetTextures(t.mapObj);
  }
}

// Without the shader, a vertex of any face lacking flag 0x1 gets alpha 255. Vertex 0 is shared by
// both faces and so turns opaque, vertex 1 belongs to face 0 alone and keeps 0x10, and vertex 3
// turns opaque through face 1. With the shader the file's alpha stays, and blue is untouched in
// both cases.
TEST_F(MapObjReadTest, VertexColoursTurnOpaqueWithoutTheOverbrightShader) {
  for (bool overbright : {false, true}) {
    ROOTUNDERTEST t(Root());
    ASSERT_TRUE(t.ReadGroup(0, Group(0), {overbright, false})) << t.Text();
    const MOCOLOR* colours = t.mapObj.m_groupPtrList[0]->m_colorVertexList;
    // Face 0 (vertices 0, 1, 2) has face flag 0x1; face 1 (0, 2, 3) has not.
    uint8_t opaque = overbright ? 0x10 : 255;
    EXPECT_EQ(colours[0].a, opaque);
    EXPECT_EQ(colours[1].a, 0x10);
    EXPECT_EQ(colours[3].a, opaque);
    EXPECT_EQ(colours[3].b, 0x40);
    ForgetTextures(t.mapObj);
  }
}

TEST_F(MapObjReadTest, GroupsJoinTheLoadedListInTheOrderTheyFinish) {
  ROOTUNDERTEST t(Root());
  ASSERT_TRUE(t.ReadGroup(1, Group(1)));
  ASSERT_TRUE(t.ReadGroup(0, Group(0)));
  const CMapObj& o = t.mapObj;
  // Group 1 finished first and is the head, so a later group is added behind it, whatever its
  // index.
  EXPECT_EQ(o.m_loadedGroups.Head(), o.m_groupPtrList[1]);
  EXPECT_EQ(o.m_loadedGroups.Next(o.m_groupPtrList[1]), o.m_groupPtrList[0]);
  ForgetTextures(t.mapObj);
}

// Damaged roots: each refused with one message, the object left empty.
TEST_F(MapObjReadTest, DamagedRootsAreRefused) {
  struct CASE {
    const char* name;
    // Gets the good image by value and returns the damaged one. The records are passed along for
    // the case that must write a whole new image.
    Bytes (*damage)(Bytes, const WmoRootRec&);
    const char* message;
  } cases[] = {
      {"version", [](Bytes b, const WmoRootRec&) { return SetWord(b, 8, 16), b; }, "version not 17"},
      {"first tag", [](Bytes b, const WmoRootRec&) { return b[0] = 'X', b; }, "chunk missing MVER"},
      {"tag order", [](Bytes b, const WmoRootRec&) { return b[FindChunk(b, "MOGI")] = 'X', b; }, "chunk missing MOGI"},
      {"size past the end",
       [](Bytes b, const WmoRootRec&) { return SetWord(b, FindChunk(b, "MFOG") + 4, 48 + 24 + 1), b; },
       "chunk runs past the end MFOG"},
      {"short header",
       [](Bytes b, const WmoRootRec&) {
         // With 56 bytes the next tag would also be looked for inside the header's data; the
         // message shows that the length is checked first.
         SetWord(b, FindChunk(b, "MOHD") + 4, 56);
         return b;
       },
       "header too short MOHD"},
      {"texture offset", [](Bytes b, const WmoRootRec&) { return SetWord(b, FindChunk(b, "MOMT") + 8 + 12, 4000), b; },
       "texture name outside MOTX"},
      {"doodad name", [](Bytes b, const WmoRootRec&) { return SetWord(b, FindChunk(b, "MODD") + 8, 999), b; },
       "doodad name outside MODN"},
      {"doodad set", [](Bytes b, const WmoRootRec&) { return SetWord(b, FindChunk(b, "MODS") + 8 + 24, 2), b; },
       "doodad set outside MODD"},
      {"portal reference", [](Bytes b, const WmoRootRec&) { return b[FindChunk(b, "MOPR") + 8] = 1, b; },
       "portal reference outside"},
      {"unterminated sky box",
       [](Bytes b, const WmoRootRec&) {
         // Overwrites the last byte of the chunk's data, the zero that ends the name, and leaves
         // the size as it was.
         size_t at = FindChunk(b, "MOSB");
         uint32_t size;
         memcpy(&size, &b[at + 4], 4);
         return b[at + 8 + size - 1] = 'x', b;
       },
       "name not terminated in MOSB"},
      {"385 groups",
       [](Bytes, const WmoRootRec& r) {
         // Written from changed records instead of patched, so that the group count itself is the
         // reason for the refusal. It is one more than the limit.
         WmoRootRec big = r;
         big.groups.resize(385);
         return MapWriteWmoRoot(big);
       },
       "more than 384 groups"},
      {"empty", [](Bytes, const WmoRootRec&) { return Bytes(); }, "image too short"},
  };
  for (const CASE& c : cases) {
    ROOTUNDERTEST t(c.damage(Root(), m_root));
    EXPECT_FALSE(t.read) << c.name;
    std::string text = t.Text();
    EXPECT_NE(text.find("Map object World\\Hall.wmo refused: root: "), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    // Some cases fail late, after earlier chunks were accepted, so these checks show that a
    // refusal takes back what had been set up to then.
    EXPECT_FALSE(t.mapObj.m_loaded) << c.name;
    EXPECT_EQ(t.mapObj.m_groupCount, 0u) << c.name;
    EXPECT_EQ(t.mapObj.m_materialList, nullptr) << c.name;
    EXPECT_EQ(t.mapObj.m_header, nullptr) << c.name;
  }
}

TEST_F(MapObjReadTest, WithoutAStatusTheRefusalGoesToTheWorldLog) {
  Bytes root = Root();
  root[0] = 'X';
  CMapObj mapObj;
  mapObj.m_image = CopyImage(root);
  mapObj.m_imageSize = uint32_t(root.size());
  // The log's file lives in the per-user folder: a private one.
  TestStartPrivateHomeUntilExit("MapObjReadTest");
  // Counted just before the read, so that the difference is what this one refusal adds: a single
  // line.
  uint32_t lines = WorldLogLineCount();
  EXPECT_FALSE(ReadMapObjRoot(&mapObj, nullptr));
  EXPECT_EQ(WorldLogLineCount(), lines + 1);
}

// Damaged groups: each refused with one message, the group neither loaded nor linked.
TEST_F(MapObjReadTest, DamagedGroupsAreRefused) {
  struct CASE {
    const char* name;
    int group;
    // Changes the records before the image is written; damage changes the written bytes. Either
    // may be null, and the loop skips it.
    void (*edit)(WmoGroupRec&);
    Bytes (*damage)(Bytes);
    const char* message;
  } cases[] = {
      {"group tag", 0, nullptr, [](Bytes b) { return b[12] = 'X', b; }, "chunk missing MOGP"},
      {"sub-chunk tag", 0, nullptr, [](Bytes b) { return b[FindChunk(b, "MONR")] = 'X', b; }, "chunk missing MONR"},
      {"name offset", 0, [](WmoGroupRec& g) { g.nameOffset = 64; }, nullptr, "group name outside MOGN"},
      {"batch material", 0, [](WmoGroupRec& g) { g.batches[1].material = 3; }, nullptr, "batch material outside"},
      {"batch indices", 0,
       [](WmoGroupRec& g) {
         // The loop asks for strips, so both strip lists are emptied to have the ranges checked
         // against MOVI. Batch 1 starts at 3, and 3 + 4 = 7 runs past the 6 indices.
         g.stripIndices.clear(), g.stripBatches.clear();
         g.batches[1].indexCount = 4;
       },
       nullptr, "batch indices outside MOVI"},
      {"strip batch indices", 0, [](WmoGroupRec& g) { g.stripBatches[1].indexCount = 4; }, nullptr,
       "batch indices outside MORI"},
      {"batch runs", 0, [](WmoGroupRec& g) { g.extBatchCount = 1; }, nullptr, "batch runs longer"},
      {"vertex index", 0, [](WmoGroupRec& g) { g.indices[4] = 4; }, nullptr, "vertex index outside"},
      {"strip index", 0, [](WmoGroupRec& g) { g.stripIndices[3] = 9; }, nullptr, "vertex index outside"},
      {"few normals", 0, [](WmoGroupRec& g) { g.normals.pop_back(); }, nullptr, "fewer normals"},
      {"few colours", 0, [](WmoGroupRec& g) { g.colours.pop_back(); }, nullptr,
       "fewer normals, coordinates or colours"},
      {"bsp face", 0, [](WmoGroupRec& g) { g.bspFaces[1] = 2; }, nullptr, "face index outside"},
      {"light ref", 0, [](WmoGroupRec& g) { g.lightRefs[0] = 1; }, nullptr, "light index outside"},
      {"doodad ref", 0, [](WmoGroupRec& g) { g.doodadRefs[0] = 1; }, nullptr, "doodad index outside"},
      {"portal refs", 0, [](WmoGroupRec& g) { g.portalRefCount = 2; }, nullptr, "portal references outside"},
      {"strip batches", 0, [](WmoGroupRec& g) { g.stripBatches.pop_back(); }, nullptr, "fewer strip batches"},
      {"liquid extent", 1, [](WmoGroupRec& g) { g.liquid.yverts = 90; }, nullptr, "chunk runs past the end MLIQ"},
      {"liquid tiles", 1, [](WmoGroupRec& g) { g.liquid.xtiles = 3, g.liquid.tiles.resize(3); }, nullptr,
       "tiles outside the vertex grid"},
      {"liquid material", 1, [](WmoGroupRec& g) { g.liquid.material = 3; }, nullptr, "liquid material outside"},
      {"truncated", 1, nullptr, [](Bytes b) { return b.resize(b.size() - 1), b; }, "chunk runs past the end MORB"},
  };
  for (const CASE& c : cases) {
    // A new root for each case, so that no group state is left over from the one before.
    ROOTUNDERTEST t(Root());
    WmoGroupRec g = MapObjFixtureGroup(m_root, c.group);
    if (c.edit) {
      c.edit(g);
    }
    Bytes image = MapWriteWmoGroup(g);
    if (c.damage) {
      image = c.damage(image);
    }
    // Strips are asked for so that the strip cases are checked against MORI: strip batch 1 starts
    // at 1, and 1 + 4 = 5 runs past its 4 indices.
    EXPECT_FALSE(t.ReadGroup(uint32_t(c.group), image, {false, true})) << c.name;
    std::string text = t.Text();
    EXPECT_NE(text.find("refused: group: "), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    const CMapObjGroup& group = *t.mapObj.m_groupPtrList[c.group];
    EXPECT_FALSE(group.m_loaded) << c.name;
    // A refused group must stay out of the loaded list, which holds groups whose read has
    // finished.
    EXPECT_FALSE(group.m_link.IsLinked()) << c.name;
    EXPECT_EQ(group.m_batchList, nullptr) << c.name;
    // Textures may be asked for only once the whole group has passed its checks. No handles exist
    // here, so ForgetTextures is not needed.
    EXPECT_TRUE(s_loadedTextures.empty()) << c.name;
  }
}

}  // namespace
