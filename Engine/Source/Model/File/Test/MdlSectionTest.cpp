#include <gtest/gtest.h>

#include "MdlxTestWriter.h"
#include "TestMdl.h"

namespace {

// An image of one section with the given payload words/bytes.
std::vector<uint8_t> OneSection(const char* tag, const std::vector<uint8_t>& payload) {
  MdlxTestWriter w;
  w.BeginSection(tag);
  for (uint8_t b : payload) w.U8(b);
  w.EndSection();
  return w.Bytes();
}

std::vector<uint8_t> Zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

}  // namespace

TEST(MDLFileSections, LengthChecksAndMessages) {
  struct Case {
    const char* tag;
    std::vector<uint8_t> payload;
    bool ok;
    const char* message;
  };
  std::vector<uint8_t> seqs2 = Zeros(144);
  seqs2[0] = 2;
  std::vector<uint8_t> txanCut = {1, 0, 0, 0, 20, 0, 0, 0, 'K', 'T', 'A', 'T', 1, 0, 0, 0};
  const Case cases[] = {
      {"VERS", Zeros(5), false, "Invalid VERX section detected in model.\n"},
      {"VERS", {0xD0, 7, 0, 0}, true, ""},  // 2000: no version check in binary files
      {"MODL", Zeros(372), false, "Invalid MODL section detected in model.\n"},
      {"MODL", Zeros(374), false, "Invalid MODL section detected in model.\n"},
      {"MODL", Zeros(373), true, ""},
      {"SEQS", Zeros(4), true, ""},
      {"SEQS", seqs2, false, "Invalid SEQX section detected in model -- nonintegral number of sequences.\n"},
      {"GLBS", Zeros(6), false, "Invalid GLBX section detected in model -- nonintegral number of global sequences.\n"},
      {"TEXS", Zeros(268), true, ""},
      {"TEXS", Zeros(300), false, "Invalid TXTX section detected in model -- nonintegral number of textures.\n"},
      {"PIVT", Zeros(13), false, "Error: Section Pivot overran remaining buffer.\n"},
      {"TXAN", txanCut, false, "Error reading transkeys of texanim.\n"},
      {"CLID", {'V', 'R', 'T', 'Y', 0, 0, 0, 0}, false, "Invalid vertex section in Geoset.\n"},
      // Counts that ask for more than the section holds fail before sizing anything.
      {"GEOS", {0xFF, 0xFF, 0xFF, 0xFF}, false, "Geoset section overran read buffer.\n"},
      {"CLID",
       {'V', 'R', 'T', 'X', 0xFF, 0xFF, 0xFF, 0xFF},
       false,
       "Error: Section Collision overran remaining buffer.\n"},
      {"BONE",
       {1, 0, 0, 0, 96, 0, 0},
       false,
       "Error: Section Genobject keys overran remaining buffer.\n"
       "Error reading gen object portion of bone.\n"},
  };
  for (const Case& c : cases) {
    MDLDATA model;
    CStatus status;
    EXPECT_EQ(ReadImage(OneSection(c.tag, c.payload), model, status), c.ok) << c.tag;
    EXPECT_EQ(Messages(status), c.message) << c.tag;
  }
}

TEST(MDLFileSections, BinaryIdsArePositionalAndCountsOnlyHint) {
  MdlxTestWriter w;
  w.BeginSection("BONE");
  w.U32(3);  // announces 3, holds 2
  w.GenObject("A", 5, -1, 0x80);
  w.I32(0);
  w.I32(0);
  w.GenObject("B", 7, 0, 0x80);
  w.I32(0);
  w.I32(0);
  w.EndSection();
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(w.Bytes(), model, status)) << Messages(status);
  ASSERT_EQ(model.bones.Count(), 2u);
  EXPECT_EQ(model.bones[0].obj.objectId, 0u);
  EXPECT_EQ(model.bones[1].obj.objectId, 1u);
  EXPECT_EQ(model.bones[1].obj.parentId, 0);
}

TEST(MDLFileSections, HugeCountReservesNoMemory) {
  // A count of 0xFFFFFFFF with no records: the load succeeds and nothing large exists.
  const char* tags[] = {"BONE", "HELP", "LITE", "EVTS", "CAMS", "GEOA", "TXAN", "PREM", "PRE2", "RIBB", "HTST"};
  for (const char* tag : tags) {
    MDLDATA model;
    CStatus status;
    EXPECT_TRUE(ReadImage(OneSection(tag, {0xFF, 0xFF, 0xFF, 0xFF}), model, status)) << tag << Messages(status);
  }
}

TEST(MDLFileSections, AttachmentBindingWalkIsBounded) {
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(MdlxAllSectionsFixture(), model, status));
  // Two bones that name each other as parents and an attachment below them: the walk
  // ends after the object count and writes "no geoset animation".
  model.bones[0].obj.parentId = 1;
  model.bones[1].obj.parentId = 0;
  model.bones[0].geosetId = -1;
  model.bones[1].geosetId = -1;
  model.attachments[0].obj.parentId = 1;
  std::vector<uint8_t> image = WriteImage(model);
  const uint8_t* atch =
      static_cast<const uint8_t*>(MDLFileFindSection(image.data() + 4, uint32_t(image.size() - 4), MDLTag("ATCH")));
  ASSERT_NE(atch, nullptr);
  // length, count, largest id, record size, 96-byte generic object, attachment id, binding.
  EXPECT_EQ(atch[4 + 4 + 4 + 4 + 96 + 4], 0xFF);
  model.attachments[0].obj.parentId = 999;
  image = WriteImage(model);
  atch = static_cast<const uint8_t*>(MDLFileFindSection(image.data() + 4, uint32_t(image.size() - 4), MDLTag("ATCH")));
  EXPECT_EQ(atch[4 + 4 + 4 + 4 + 96 + 4], 0xFF);
}

TEST(MDLFileSections, GapInObjectIdsFailsFixup) {
  MDLDATA model;
  model.objects.SetCount(2);
  model.objects[0] = MDLOBJKIND_BONE;
  model.bones.SetCount(1);
  CStatus status;
  EXPECT_FALSE(MDLFixupObjects(&model, &status));
  EXPECT_EQ(Messages(status), "Found gaps in sequence of object ID's. Unable to fix up object pointers.\n");
}

TEST(MDLFileSections, RecordEdgeCases) {
  // TEXS replaces the whole list; a 259-character image survives a round trip.
  MDLDATA model;
  model.textures.SetCount(3);
  std::string image(259, 'x');
  MdlxTestWriter w;
  w.BeginSection("TEXS");
  for (int i = 0; i < 2; ++i) {
    w.U32(0);
    w.Name(image, 260);
    w.U32(0);
  }
  w.EndSection();
  // A texture animation with an unknown sub-record before its rotation.
  w.BeginSection("TXAN");
  w.U32(1);
  w.BeginRecord();
  w.Tag("XXXX");
  w.U32(8);
  w.U32(0xDEADBEEF);
  w.QuatTrack("KTAR", 0, -1, {0}, {0, 0, 0, 1});
  w.EndRecord();
  w.EndSection();
  // An event object without keys, and a generic object of exactly 96 bytes.
  w.BeginSection("EVTS");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("E", 0, -1, 0x200);
  w.EndRecord();
  w.EndSection();
  CStatus status;
  ASSERT_TRUE(ReadImage(w.Bytes(), model, status)) << Messages(status);
  ASSERT_EQ(model.textures.Count(), 2u);
  EXPECT_EQ(std::string(model.textures[1].image), image);
  EXPECT_EQ(model.textureAnims[0].rotation.keys.Count(), 1u);
  EXPECT_EQ(model.events[0].eventKeys.Count(), 0u);

  struct Case {
    const char* tag;
    std::vector<uint8_t> payload;
    const char* message;
  };
  std::vector<uint8_t> genOverrun = {1, 0, 0, 0, 100, 0, 0, 0};
  genOverrun.resize(4 + 96, 0);
  genOverrun[4] = 100;  // inclusive size 100 but 96 bytes and a cut tag follow
  genOverrun.insert(genOverrun.end(), {'K', 'G'});
  const Case cases[] = {
      {"ATCH", {1, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 96, 0}, "Error reading gen object portion of attachment.\n"},
      {"HELP", genOverrun, "Error: Section Genobject keys overran remaining buffer.\n"},
      {"CAMS", {1, 0, 0, 0, 10, 0, 0, 0}, "Failure reading camera section.\n"},
      {"LITE", {1, 0, 0, 0, 4, 0, 0, 0}, "Error reading light section.\n"},
      {"PRE2", {1, 0, 0, 0, 4, 0, 0, 0}, "Error reading ParticleEmitter2.\n"},
  };
  for (const Case& c : cases) {
    MDLDATA m;
    CStatus s;
    EXPECT_FALSE(ReadImage(OneSection(c.tag, c.payload), m, s)) << c.tag;
    EXPECT_NE(Messages(s).find(c.message), std::string::npos) << c.tag << Messages(s);
  }
}
