/*
 * Checks the text form of model files from single tokens up to whole models. The lexer and the
 * keyword table are tested directly, then short blocks for their messages and line numbers. The
 * round trips go from text or binary into a model and out again, and compare the results with
 * golden data or with the fixture. Those text comparisons skip the leading comment lines, which
 * have a test of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MdlGolden.h"
#include "Model/File/MdlLexer.h"
#include "Model/File/MdlTokens.h"
#include "TestMdl.h"

namespace {

// Returns the written text, with the length taken from the array's count. An array without storage
// gives a null pointer, which is swapped for an empty literal before the string is built. Write
// errors show up just through the optional flag; the status is dropped.
std::string TextOf(const MDLDATA& model, bool* ok = nullptr) {
  TSGrowableArray<char> text;
  CStatus status;
  bool written = MDLFileWriteText(&model, text, &status);
  if (ok) *ok = written;
  return std::string(text.Ptr() ? text.Ptr() : "", text.Count());
}

// The text below its header comment lines.
std::string Body(const std::string& text) {
  // Moves past one line per step while the line starts with two slashes. Each header line must end
  // in a newline, since the next line is found from it.
  size_t at = 0;
  while (text.compare(at, 2, "//") == 0) at = text.find('\n', at) + 1;
  return text.substr(at);
}

}  // namespace

TEST(MDLText, LexerVectors) {
  // The tokens are listed in the order they are scanned, ending with 0 for the end of the text.
  // Code 256 is an integer, 257 a float and 258 a string; keywords have higher codes, such as 259
  // for Version, and punctuation returns its own character code. The ints hold the values of the
  // 256 tokens alone.
  struct Case {
    const char* text;
    std::vector<int32_t> tokens;
    std::vector<int32_t> ints;
  };
  // 0xFFFFFFFF wraps to -1, and 017 is octal, so 15. A minus directly before a digit belongs to
  // the number, while one followed by a space is a token by itself. Keywords match by case and as
  // whole words, so version and Geoset2 are unknown. A leading byte order mark and the characters
  // # and @ produce no token.
  const Case cases[] = {
      {"0xFFFFFFFF 0x7FFFFFFF", {256, 256, 0}, {-1, 2147483647}},
      {"1-2", {256, 256, 0}, {1, -2}},
      {"- 5", {'-', 256, 0}, {5}},
      {"+5", {256, 0}, {5}},
      {"017 0", {256, 256, 0}, {15, 0}},
      {"1.5L", {257, MDLTOK_UNKNOWN, 0}, {}},
      {"version Version GeosetAnim Geoset2", {MDLTOK_UNKNOWN, 259, 267, MDLTOK_UNKNOWN, 0}, {}},
      {"// comment\n/* block */ { } /* never closed", {'{', '}', 0, 0}, {}},
      {"\xEF\xBB\xBF{ # @ }", {'{', '}', 0}, {}},
  };
  for (const Case& c : cases) {
    mdl_scan scan(c.text, 255);
    std::vector<int32_t> ints;
    // The loop runs over the expected tokens, so a row can ask beyond the end: the two zeros in
    // the comment row show that scanning again still returns 0.
    for (size_t i = 0; i < c.tokens.size(); ++i) {
      int32_t token = scan.Scan();
      EXPECT_EQ(token, c.tokens[i]) << c.text << " #" << i;
      // The value belongs to the latest token, so it has to be fetched before the next Scan.
      if (token == 256) ints.push_back(scan.IntValue());
    }
    EXPECT_EQ(ints, c.ints) << c.text;
  }
  // A trailing f is part of the number and makes 7f a float, whereas a trailing L is left over as
  // an unknown token.
  mdl_scan floats("+.5 1.5L 2e3 7f", 255);
  EXPECT_EQ(floats.Scan(), 257);
  EXPECT_EQ(floats.FloatValue(), 0.5f);
  EXPECT_EQ(floats.Scan(), 257);
  EXPECT_EQ(floats.FloatValue(), 1.5f);
  EXPECT_EQ(floats.Scan(), MDLTOK_UNKNOWN);
  EXPECT_STREQ(floats.Text(), "L");
  EXPECT_EQ(floats.Scan(), 257);
  EXPECT_EQ(floats.FloatValue(), 2000.0f);
  EXPECT_EQ(floats.Scan(), 257);
  EXPECT_EQ(floats.FloatValue(), 7.0f);
  mdl_scan strings("\"two\nlines\" x", 255);
  EXPECT_EQ(strings.Scan(), 258);
  EXPECT_STREQ(strings.Text(), "two\nlines");
  // A newline inside the quotes counts as well, so later messages keep the right line number.
  EXPECT_EQ(strings.Line(), 2);
}

TEST(MDLText, OverlongStringFailsTheRead) {
  std::string text = "Textures {\n\tBitmap {\n\t\tImage \"" + std::string(300, 'a') + "\",\n\t}\n}\n";
  MDLDATA model;
  CStatus status;
  EXPECT_FALSE(MDLFileReadText(text.c_str(), &model, &status));
  EXPECT_NE(Messages(status).find("Error (line 3): Token buffer overflow\n"), std::string::npos) << Messages(status);
}

// Code 123 is the character {, and 1000 lies outside the table, which gives a fallback text rather
// than null.
TEST(MDLText, TokenTexts) {
  EXPECT_STREQ(MDLTokenText(123), "{");
  EXPECT_STREQ(MDLTokenText(256), "Literal Long");
  EXPECT_STREQ(MDLTokenText(481), "Yaw");
  EXPECT_STREQ(MDLTokenText(1000), "Unknown");
  EXPECT_EQ(MDLTokenFromKeyword("FormatVersion"), 332);
  EXPECT_EQ(MDLTokenFromKeyword("WrapWidth"), 480);
  EXPECT_EQ(MDLTokenFromKeyword("Yaw"), 481);
}

TEST(MDLText, GoldenTextRoundTrips) {
  std::string golden = GoldenText();
  MDLDATA fromText;
  CStatus status;
  ASSERT_TRUE(MDLFileReadText(golden.c_str(), &fromText, &status)) << Messages(status);
  // A read can return true and still leave complaints, so the status is checked too.
  EXPECT_TRUE(status.IsOk()) << Messages(status);
  // text -> tree -> text, and -> binary equal to the hand-written image.
  EXPECT_EQ(Body(TextOf(fromText)), GoldenBody());
  std::vector<uint8_t> image = WriteImage(fromText), expected = GoldenImage();
  EXPECT_EQ(image, expected) << "first difference at " << FirstDifference(image, expected);
  // binary -> tree -> text.
  MDLDATA fromBinary;
  ASSERT_TRUE(ReadImage(GoldenImage(), fromBinary, status)) << Messages(status);
  EXPECT_EQ(Body(TextOf(fromBinary)), GoldenBody());
}

TEST(MDLText, HeaderLines) {
  MDLDATA model;
  std::strcpy(model.exportedBy, "artist");
  std::strcpy(model.fileName, "C:\\Art\\Wolf.max");
  std::string text = TextOf(model);
  // The first 40 characters are the whole first line with its newline. It is a fixed text, so it
  // can be compared exactly.
  EXPECT_EQ(text.compare(0, 40, "// MDLFile version\tAug 23 2004 18:13:19\n"), 0);
  // The search starts at the name, leaving what precedes it on that line open. The backslashes of
  // the path are written as they are, not doubled.
  EXPECT_NE(text.find(" by artist\n// SCENE_FILENAME \"C:\\Art\\Wolf.max\"\n"), std::string::npos) << text;
}

TEST(MDLText, BlockErrorsAndWarnings) {
  struct Case {
    const char* text;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {"Version {\n}\n", true, "Error: Expected \"FormatVersion\"\n"},
      {"Version {\n\tFormatVersion 1501,\n}\n", false,
       "Error: File version (1501) is newer than newest version (1500) supported by app\n"},
      {"Textures 2 {\n\tBitmap {\n\t\tImage \"a\",\n\t}\n}\n", true,
       "Warning (line 5): Expected 2 \"textures\", but found 1\n"},
      {"Textures {\n\tBitmap {\n\t\tImage \"a\",\n\t\tWrapWidth,\n\t\tWrapWidth,\n\t}\n}\n", false,
       "Error (line 5): Found duplicate \"WrapWidth\"\n"},
      {"Mesh {\n}\n", false, "Error (line 1): Unexpected token \"Mesh\"\n"},
      {"Sequences {\n\tAnim \"a\" {\n\t\tBlendTime 1.5,\n\t\tInterval { 0, 1 },\n\t}\n}\n", false,
       "Error (line 3): Expected \"Literal Long\", but found \"Literal Float\"\n"},
      {"GlobalSequences {\n\tDuration 100,\n", false,
       "Error (line 3): Unexpected end of file\n"
       "Error (line 3): Expected \"}\", but found \"\"\n"},
      // A text track without a kind is Hermite: a key without tangents fails.
      {"Camera \"c\" {\n\tRotation 1 {\n\t\t0: 1,\n\t}\n\tFieldOfView 1,\n\tFarClip 2,\n\tNearClip 1,\n}\n", false,
       "Error (line 4): Expected \"InTan\", but found \"}\"\n"},
      // Three bones without ids, then one naming an id the text cannot hold.
      {"Bone \"a\" {\n\tGeosetId 0,\n\tObjectId 99999,\n}\n", false,
       "Found gaps in sequence of object ID's. Unable to fix up object pointers.\n"},
  };
  for (const Case& c : cases) {
    MDLDATA model;
    CStatus status;
    EXPECT_EQ(MDLFileReadText(c.text, &model, &status), c.ok) << c.text;
    // Looks for a substring, because other messages may stand before or after the expected one.
    EXPECT_NE(Messages(status).find(c.message), std::string::npos) << c.text << "\n" << Messages(status);
  }
}

TEST(MDLText, ObjectIdsFromText) {
  // Ids follow the nodes; a later id leaves gaps that fail the fix-up.
  const char* text =
      "Bone \"a\" {\n\tGeosetId 0,\n}\nBone \"b\" {\n\tGeosetId 0,\n}\nBone \"c\" {\n\tGeosetId 0,\n}\n"
      "Bone \"d\" {\n\tObjectId 10,\n\tGeosetId 0,\n}\n";
  MDLDATA model;
  CStatus status;
  EXPECT_FALSE(MDLFileReadText(text, &model, &status));
  // The first three bones get ids 0 to 2. The explicit id 10 stretches the list to 11 entries and
  // leaves 3 to 9 empty. The model keeps what was read although the call failed.
  EXPECT_EQ(model.objects.Count(), 11u);
  EXPECT_EQ(model.bones[2].obj.objectId, 2u);
  // A zero-length rotation becomes the identity.
  MDLDATA rot;
  // The status still holds the messages of the failed read above, so the return value alone is
  // checked.
  ASSERT_TRUE(
      MDLFileReadText("Helper \"h\" {\n\tRotation 1 {\n\t\tLinear,\n\t\t0: { 0, 0, 0, 0 },\n\t}\n}\n", &rot, &status));
  EXPECT_EQ(rot.helpers[0].rotKeys.keys[0].value.w, 1.0f);
}

// Takes the binary fixture through text and back, and expects the same bytes and the same text
// body again.
TEST(MDLText, AllSectionsThroughText) {
  std::vector<uint8_t> fixture = MdlxAllSectionsFixture();
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(ReadImage(fixture, model, status));
  // A binary geoset has no vertex groups, which its text block needs.
  model.geosets[0].vertexGroups.SetCount(3);
  std::string text = TextOf(model);
  MDLDATA back;
  ASSERT_TRUE(MDLFileReadText(text.c_str(), &back, &status)) << Messages(status) << text;
  std::vector<uint8_t> image = WriteImage(back);
  EXPECT_EQ(image, fixture) << "first difference at " << FirstDifference(image, fixture);
  EXPECT_EQ(Body(TextOf(back)), Body(text));
  // Without the groups the block fails its vertex count check, as the format has it.
  MDLDATA plain;
  ASSERT_TRUE(ReadImage(fixture, plain, status));
  MDLDATA fails;
  CStatus why;
  // The model itself was read without trouble; the failure comes when its written text is read
  // back.
  EXPECT_FALSE(MDLFileReadText(TextOf(plain).c_str(), &fails, &why));
  EXPECT_NE(Messages(why).find("Vertex count doesn't match normals and group indices"), std::string::npos);
}
