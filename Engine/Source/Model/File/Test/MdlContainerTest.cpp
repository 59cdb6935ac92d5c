/*
 * Checks the binary model container: writing a model back unchanged, the messages for broken
 * framing, section lookup and the choice of file kind by extension. Images come from a fixture,
 * the test writer or literal bytes and pass through ReadImage into a fresh MDLDATA and CStatus;
 * two tests also send the model out again through WriteImage. Messages are compared word for word,
 * so rewording one in the reader means changing it here too.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <cstring>

#include "MdlxTestWriter.h"
#include "TestMdl.h"

TEST(MDLFile, AllSectionsRoundTripByteIdentical) {
  std::vector<uint8_t> fixture = MdlxAllSectionsFixture();
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(fixture, model, status)) << Messages(status);
  EXPECT_TRUE(status.IsOk()) << Messages(status);
  // Comparing the whole image catches any field lost or moved on the way. The checks below catch
  // what this cannot: a mistake made alike in reading and writing.
  EXPECT_EQ(WriteImage(model), fixture);

  EXPECT_EQ(model.version, 1500u);
  EXPECT_STREQ(model.modelSection.name, "Everything");
  EXPECT_EQ(model.modelSection.blendTime, 150u);
  ASSERT_EQ(model.objects.Count(), 11u);
  // Ids are positional over all node sections; the fix-up holds the nodes.
  EXPECT_EQ(model.Object(2), &model.lights[0].obj);
  EXPECT_EQ(model.Object(10), &model.hitTestShapes[1].obj);
  // Eleven objects have the ids 0 to 10, so 11 is the first one outside the table.
  EXPECT_EQ(model.Object(11), nullptr);
  EXPECT_EQ(model.bones[0].obj.rotKeys.keys.Count(), 1u);
  EXPECT_FLOAT_EQ(model.bones[0].obj.rotKeys.keys[0].value.z, 0.5f);
  // 0.5 squared plus 0.8660254 squared is 1, a turn of 60 degrees about z.
  EXPECT_NEAR(model.bones[0].obj.rotKeys.keys[0].value.w, 0.8660254f, 1e-6f);
  ASSERT_EQ(model.geosets[0].texCoordSets.Count(), 1u);
  EXPECT_FLOAT_EQ(model.geosets[0].extent.min.x, -1.5f);
  EXPECT_FLOAT_EQ(model.geosets[0].extent.max.z, 2.0f);
  EXPECT_EQ(model.ribbonEmitters[0].rows, 0u);
  EXPECT_EQ(model.ribbonEmitters[0].textureSlotTrack.keys[1].value, 1u);
  EXPECT_EQ(model.events[0].eventKeys[1].time, 600u);
  EXPECT_EQ(model.collisionIndices.Count(), 3u);
}

TEST(MDLFile, AnimationFileDropsAnimatedSections) {
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(MdlxAllSectionsFixture(), model, status));
  // The model still holds all its data, so only this name can cause the sections to go missing.
  std::strcpy(model.modelSection.animationFile, "Anim.mdx");
  std::vector<uint8_t> image = WriteImage(model);
  const char* dropped[] = {"SEQS", "GLBS", "TXAN", "GEOA", "BONE", "LITE",
                           "HELP", "ATCH", "PREM", "PRE2", "RIBB", "EVTS"};
  // HTST stays although hit-test shapes are nodes like the dropped kinds. The lookups start at
  // byte 4, past the file's magic.
  const char* kept[] = {"VERS", "MODL", "MTLS", "TEXS", "GEOS", "PIVT", "CAMS", "HTST", "CLID"};
  for (const char* tag : dropped)
    EXPECT_EQ(MDLFileFindSection(image.data() + 4, uint32_t(image.size() - 4), MDLTag(tag)), nullptr) << tag;
  for (const char* tag : kept)
    EXPECT_NE(MDLFileFindSection(image.data() + 4, uint32_t(image.size() - 4), MDLTag(tag)), nullptr) << tag;
}

TEST(MDLFile, ContainerFramingMessages) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    const char* message;
  };
  auto image = [](std::initializer_list<uint8_t> tail) {
    std::vector<uint8_t> b(4 + tail.size());
    std::copy_n("MDLX", 4, b.begin());
    std::copy(tail.begin(), tail.end(), b.begin() + 4);
    return b;
  };
  // The two failing VERS cases differ in where the data ends. The first promises 9 bytes and has
  // 4; the second is complete but leaves two stray bytes, too few for the 8-byte header of another
  // section.
  const Case cases[] = {
      {image({}), true, ""},
      {{'M', 'D', 'L'}, false, "File is not a binary model file.\n"},
      {{'M', 'D', 'X', 'L', 0, 0, 0, 0}, false, "File is not a binary model file.\n"},
      // A zero-length section is skipped, even an unknown one (no warning).
      {image({'Z', 'Z', 'Z', 'Z', 0, 0, 0, 0}), true, ""},
      {image({'Z', 'Z', 'Z', 'Z', 1, 0, 0, 0, 9}), true, "Warning: Unknown section tag found. Skipping section.\n"},
      {image({'V', 'E', 'R', 'S', 9, 0, 0, 0, 1, 2, 3, 4}), false,
       "Section length was greater than bytes remaining in file.\n"
       "Section failed after section '    ' starting at offset 0\n"},
      {image({'V', 'E', 'R', 'S', 4, 0, 0, 0, 1, 2, 0, 0, 'T', 'E'}), false, "MDLFile overran total file size.\n"},
  };
  for (const Case& c : cases) {
    MDLDATA model;
    CStatus status;
    // The result and the text are checked separately because a warning adds a message while the
    // read still succeeds.
    EXPECT_EQ(ReadImage(c.bytes, model, status), c.ok) << Messages(status);
    EXPECT_EQ(Messages(status), c.message);
  }
}

TEST(MDLFile, LaterSectionOverrunNamesThePreviousSection) {
  MdlxTestWriter w;
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();
  w.BeginSection("GLBS");
  w.U32(7);
  w.EndSection();
  // Tag and length are written by hand with no body, so 268 bytes are promised and none follow.
  // GLBS was the last section read in full, so the message names it; a failure in the very first
  // section shows blanks instead.
  w.Tag("TEXS");
  w.U32(268);
  MDLDATA model;
  CStatus status;
  EXPECT_FALSE(ReadImage(w.Bytes(), model, status));
  EXPECT_EQ(Messages(status),
            "Section length was greater than bytes remaining in file.\n"
            "Section failed after section 'GLBS' starting at offset 28\n");
}

TEST(MDLFile, FindSection) {
  std::vector<uint8_t> f = MdlxAllSectionsFixture();
  const uint8_t* image = f.data() + 4;
  uint32_t size = uint32_t(f.size() - 4);
  // The result points just past the four tag bytes, at the section's length.
  EXPECT_EQ(MDLFileFindSection(image, size, MDLTag("VERS")), image + 4);
  EXPECT_EQ(MDLFileFindSection(image, size, MDLTag("XXXX")), nullptr);
  // Fewer than 8 bytes left, or a length past the end, end the walk.
  const uint8_t cut[] = {'V', 'E', 'R', 'S', 0, 0, 0};
  EXPECT_EQ(MDLFileFindSection(cut, sizeof(cut), MDLTag("VERS")), nullptr);
  // Added to an offset in 32 bits, this length would wrap round to a small number; the walk must
  // stop and not reach the VERS behind it.
  const uint8_t longer[] = {'A', 'A', 'A', 'A', 0xFF, 0xFF, 0xFF, 0xFF, 'V', 'E', 'R', 'S', 0, 0, 0, 0};
  EXPECT_EQ(MDLFileFindSection(longer, sizeof(longer), MDLTag("VERS")), nullptr);
}

TEST(MDLFile, KindFromExtension) {
  struct Case {
    const char* path;
    int32_t kind;
  };
  // Kind 1 is .mdx and 0 is .mdl, in any letter case. Other endings get the default, and a dot in
  // a directory name does not count.
  const Case cases[] = {{"a.mdx", 1},  {"a.MDX", 1}, {"a.mDl", 0},         {"a.mdl", 0}, {"a.md", 1},
                        {"a.mdlx", 1}, {"a.tga", 1}, {"dir.mdl\\file", 1}, {"noext", 1}};
  for (const Case& c : cases) EXPECT_EQ(MDLFileKindFromExt(c.path), c.kind) << c.path;
  EXPECT_EQ(MDLFileSetDefaultKind(".mdl"), 0);
  EXPECT_EQ(MDLFileKindFromExt("a.tga"), 0);
  // The default outlasts the call, so it is put back to 1 for whatever runs next.
  EXPECT_EQ(MDLFileSetDefaultKind(".mdx"), 1);
  char path[260] = "Creature\\Wolf.mdl";
  // Rewrites the ending in place, hence the writable array, and returns the new kind.
  EXPECT_EQ(MDLFileOtherExt(path, 0), 1);
  EXPECT_STREQ(path, "Creature\\Wolf.mdx");
  EXPECT_EQ(MDLFileOtherExt(path, 1), 0);
  EXPECT_STREQ(path, "Creature\\Wolf.mdl");
}
