/*
 * Runs short model texts through the text reader and compares the result, the messages and the
 * values left in the model. The texts sit in a table whose rows are independent, since a new model
 * and status are made for each. One further test builds a binary collision section, to show what
 * repeated parts do to the lists read before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MdlxTestWriter.h"
#include "TestMdl.h"

namespace {

// The result and the message are separate expectations: a row with ok true and a message describes
// a text that loads with a complaint. An empty message skips the message check.
struct TextCase {
  const char* text;
  bool ok;
  const char* message;  // a substring of the messages ("" for none expected)
  // May be null, as in the rows that fail; the runner tests it before calling.
  std::function<void(const MDLDATA&)> check;
};

// The EXPECT checks let the remaining rows run after a mismatch, and the text is printed to
// identify the row. An ASSERT inside a callback leaves just that callback.
void RunTextCases(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    MDLDATA model;
    CStatus status;
    EXPECT_EQ(MDLFileReadText(c.text, &model, &status), c.ok) << c.text << Messages(status);
    if (c.message[0]) {
      EXPECT_NE(Messages(status).find(c.message), std::string::npos) << c.text << Messages(status);
    }
    if (c.check) c.check(model);
  }
}

}  // namespace

TEST(MDLTextCases, ValuesFromText) {
  // Some rows pin derived values. An interval from 100 to 350 becomes a duration of 250, and
  // Rotation with Translation gives flags 0x5. Position inside a bone is accepted at version 400
  // and refused at 800. A sequence at version 900 without a blend time gets 150. A bone that gives
  // just GeosetId 2 ends up with geosetAnimId 2. Wrong counts, such as 3 announced and 2 found,
  // are reported but do not fail the read.
  RunTextCases({
      {"Textures {\n\tBitmap {\n\t\tWrapWidth,\n\t}\n}\n", true, "Error: Expected \"Image\"\n",
       [](const MDLDATA& m) { EXPECT_EQ(m.textures[0].flags, 1u); }},
      {"Helper \"h\" {\n\tDontInherit { Rotation, Translation },\n}\n", true, "",
       [](const MDLDATA& m) { EXPECT_EQ(m.helpers[0].flags, 0x5u); }},
      {"Version {\n\tFormatVersion 400,\n}\nBone \"b\" {\n\tPosition { 1, 2, 3 },\n\tGeosetId 0,\n}\n", true, "",
       [](const MDLDATA& m) {
         // The ASSERT guards the index on the next line; the position given inside the bone must
         // have become a pivot point.
         ASSERT_EQ(m.pivotPoints.Count(), 1u);
         EXPECT_EQ(m.pivotPoints[0].z, 3.0f);
       }},
      {"Version {\n\tFormatVersion 800,\n}\nBone \"b\" {\n\tPosition { 1, 2, 3 },\n\tGeosetId 0,\n}\n", false,
       "Unexpected token \"Position\"", nullptr},
      {"GlobalSequences {\n\tInterval { 100, 350 },\n}\n", true, "",
       [](const MDLDATA& m) { EXPECT_EQ(m.globalSequences[0].duration, 250u); }},
      {"GlobalSequences 3 {\n\tDuration 100,\n\tDuration 200,\n}\n", true,
       "Expected 3 \"global sequences\", but found 2",
       [](const MDLDATA& m) { EXPECT_EQ(m.globalSequences[1].duration, 200u); }},
      {"Model \"m\" {\n\tGroundTrack { Yaw, Roll },\n\tBlendTime 77,\n}\nSequences {\n\tAnim \"a\" {\n\t\tInterval { "
       "0, "
       "1 },\n\t\tMoveSpeed 3,\n\t}\n}\n",
       true, "",
       [](const MDLDATA& m) {
         // The mask keeps the check to the two low bits, whatever other model flags are set.
         EXPECT_EQ(m.modelSection.flags & 3, 2u);
         EXPECT_EQ(m.sequences[0].moveSpeed, 3.0f);
         EXPECT_EQ(m.sequences[0].blendTime, 77u);  // version 0: the model's blend time
       }},
      {"Version {\n\tFormatVersion 900,\n}\nSequences {\n\tAnim \"a\" {\n\t\tInterval { 0, 1 },\n\t\tGeoset {\n\t\t\t"
       "BoundsRadius 2,\n\t\t}\n\t}\n}\n",
       true, "", [](const MDLDATA& m) { EXPECT_EQ(m.sequences[0].blendTime, 150u); }},
      {"Camera \"c\" {\n\tRotation 2 {\n\t\tLinear,\n\t\t0: 1,\n\t}\n\tFieldOfView 1,\n\tFarClip 2,\n\tNearClip "
       "1,\n}\n",
       true, "Expected 2 \"key frames\", but found 1", nullptr},
      {"Bone \"b\" {\n\tGeosetId 2,\n}\n", true, "", [](const MDLDATA& m) { EXPECT_EQ(m.bones[0].geosetAnimId, 2); }},
      {"Bone \"b\" {\n}\n", true, "Error: Expected \"GeosetId\"\n", nullptr},
      {"HitTestShape \"h\" {\n\tBox,\n\tVertices 1 {\n\t\t{ 0, 0, 0 },\n\t}\n}\n", false, "Expected \"Vertices\"",
       nullptr},
      {"Geoset {\n\tVertices 1 {\n\t\t{ 0, 0, 0 },\n\t}\n\tNormals 1 {\n\t\t{ 0, 0, 1 },\n\t}\n\tBatches 1 2 {\n\t\t"
       "Triangles { { 0, 0 }, }\n\t}\n\tGroups 1 1 {\n\t\tMatrices { 0 },\n\t}\n}\n",
       false, "Expected \"a multiple of three entries\"", nullptr},
      // Group sizes past the vertices fill one entry per vertex.
      {"Geoset {\n\tVertices 2 {\n\t\t{ 0, 0, 0 },\n\t\t{ 1, 0, 0 },\n\t}\n\tNormals 2 {\n\t\t{ 0, 0, 1 },\n\t\t{ 0, "
       "0, 1 "
       "},\n\t}\n\tBatches 0 0 {\n\t}\n\tGroups 2 2 {\n\t\tGroup {\n\t\t\tMatrices { 0, },\n\t\t\tVertexCount "
       "1,\n\t\t}\n\t\t"
       "Group {\n\t\t\tMatrices { 1, },\n\t\t\tVertexCount 5,\n\t\t}\n\t}\n}\n",
       true, "",
       [](const MDLDATA& m) {
         // There are two vertices, but the groups claim 1 + 5. Group 0 takes vertex 0 and group 1
         // is stopped after vertex 1, so the list is {0, 1}.
         ASSERT_EQ(m.geosets[0].vertexGroups.Count(), 2u);
         EXPECT_EQ(m.geosets[0].vertexGroups[1], 1u);
       }},
      {"GeosetAnim {\n\tGeosetId 3,\n}\n", true, "",
       [](const MDLDATA& m) {
         // Alpha is absent from the text, so 1 is the default and not a value that was read.
         EXPECT_EQ(m.geosetAnims[0].alpha, 1.0f);
         EXPECT_EQ(m.geosetAnims[0].flags, 0u);
       }},
      {"RibbonEmitter \"r\" {\n\tEmissionRate 1.5,\n}\n", false,
       "Expected \"Literal Long\", but found \"Literal Float\"", nullptr},
  });
}

// Writes the vertex, index and normal parts twice within one section and checks which data remain.
TEST(MDLTextCases, CollisionTriplesAndCounts) {
  MdlxTestWriter w;
  w.BeginSection("CLID");
  for (int triple = 0; triple < 2; ++triple) {
    w.Tag("VRTX");
    w.U32(1);
    // The x coordinate is the number of the triple, which tells the two vertices apart afterwards.
    w.Vec(float(triple), 0, 0);
    w.Tag("TRI ");
    w.U32(triple ? 0 : 3);  // a count of 0 keeps the indices
    if (!triple)
      for (uint16_t i = 0; i < 3; ++i) w.U16(0);
    w.Tag("NRMS");
    w.U32(1);
    w.Vec(0, 0, 1);
  }
  w.EndSection();
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(w.Bytes(), model, status)) << Messages(status);
  // An x of 1 means the vertex of the second triple took the place of the first. The three indices
  // still come from the first triple, because the second announced none.
  EXPECT_EQ(model.collisionVertices[0].x, 1.0f);
  EXPECT_EQ(model.collisionIndices.Count(), 3u);
}
