/*
 * Checks the value readers on small XML texts parsed by the real tree parser. Outputs start at
 * values the readers should not leave behind, so a missing write, or an unwanted one, shows.
 * Warnings are gathered in a CStatus and compared as one string.
 */
#include "FrameXMLValues.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "XMLTree.h"

namespace {

// Owns the parsed tree, so nodes from root() are valid only while the Doc lives. root() needs a
// text that parsed, as it does not check for null.
struct Doc {
  explicit Doc(const std::string& text) : tree(XMLTree_Parse(text.data(), uint32_t(text.size()))) {}
  ~Doc() {
    if (tree) XMLTree_Free(tree);
  }
  XMLNode* root() const { return tree->GetRoot(); }
  XMLTree* tree;
};

// Joins the entries as "severity:text;" in list order, so one comparison checks their number,
// order, severity and wording.
std::string Messages(const CStatus& status) {
  std::string all;
  for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e))
    all += std::to_string(e->severity) + ":" + e->text + ";";
  return all;
}

TEST(FrameXMLValues, NameTables) {
  struct {
    bool (*reader)(const char*, int32_t*);
    const char* text;
    bool found;
    int32_t value;
  } const cases[] = {
      {FrameXML_StringToFramePoint, "topleft", true, 0},   {FrameXML_StringToFramePoint, "TopLeft", true, 0},
      {FrameXML_StringToFramePoint, "TOPLEFT", true, 0},   {FrameXML_StringToFramePoint, "BOTTOMRIGHT", true, 8},
      {FrameXML_StringToFramePoint, "CENTER", true, 4},    {FrameXML_StringToFramePoint, "MIDDLE", false, -1},
      {FrameXML_StringToJustify, "MIDDLE", true, 16},      {FrameXML_StringToJustify, "bottom", true, 32},
      {FrameXML_StringToBlendMode, "ADD", true, 3},        {FrameXML_StringToBlendMode, "AlphaKey", true, 1},
      {FrameXML_StringToDrawLayer, "HIGHLIGHT", true, 4},  {FrameXML_StringToOrientation, "Sideways", false, -1},
      {FrameXML_StringToOrientation, "vertical", true, 1}, {FrameXML_StringToDrawLayer, nullptr, false, -1},
  };
  for (const auto& c : cases) {
    // A failed lookup must leave this -1 in place. MIDDLE, for one, is a justification but not a
    // frame point.
    int32_t out = -1;
    EXPECT_EQ(c.reader(c.text, &out), c.found) << (c.text ? c.text : "null");
    EXPECT_EQ(out, c.value) << (c.text ? c.text : "null");
  }
}

TEST(FrameXMLValues, Booleans) {
  // "-2" and "5x" pass through their leading integer, not through the word "true".
  for (const char* t : {"TRUE", "true", "1", "-2", "5x"}) EXPECT_TRUE(FrameXML_StringToBool(t)) << t;
  for (const char* t : {"false", "0", "yes", ""}) EXPECT_FALSE(FrameXML_StringToBool(t)) << t;
  EXPECT_FALSE(FrameXML_StringToBool(nullptr));
}

TEST(FrameXMLValues, DimensionsInLayoutUnits) {
  // The aspect is shared state that the absolute conversions read, so it is fixed at 4:3 before
  // any numbers are compared. A full width of 1024 is then 0.8 and half of it 0.4.
  ScreenSetAspect(640.0f / 480.0f);
  CStatus status;
  float x = -1, y = -1;
  Doc abs("<Size><AbsDimension x='1024' y='768'/></Size>");
  EXPECT_TRUE(FrameXML_LoadDimension(abs.root(), &x, &y, &status));
  EXPECT_FLOAT_EQ(x, 0.8f);
  EXPECT_FLOAT_EQ(y, 0.6f);
  // y still holds 0.6 from the document above, so reading 0 shows that an absent attribute resets
  // it. The relative 0.5 comes through unscaled.
  Doc rel("<Size><RelDimension x='0.5'/></Size>");
  EXPECT_TRUE(FrameXML_LoadDimension(rel.root(), &x, &y, &status));
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0.0f);
  float v = -1;
  Doc value("<Offset><AbsValue val='512'/></Offset>");
  EXPECT_TRUE(FrameXML_LoadValue(value.root(), &v, &status));
  EXPECT_FLOAT_EQ(v, 0.4f);
  float l, r, t, b;
  Doc inset("<Insets><RelInset left='1' right='2' top='3' bottom='4'/></Insets>");
  EXPECT_TRUE(FrameXML_LoadInset(inset.root(), &l, &r, &t, &b, &status));
  // Gives each side its own decimal digit: 1 + 20 + 300 + 4000 = 4321. Two sides swapped would
  // change the number.
  EXPECT_EQ(l + 10 * r + 100 * t + 1000 * b, 4321.0f);
  EXPECT_TRUE(status.IsOk());
}

TEST(FrameXMLValues, BadValueChildrenWarn) {
  CStatus status;
  float x = -1, y = -1;
  Doc foo("<Size><Foo/></Size>");
  EXPECT_FALSE(FrameXML_LoadDimension(foo.root(), &x, &y, &status));
  // Even a failed load clears the outputs, so the starting -1 is gone.
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  Doc empty("<Size/>");
  EXPECT_FALSE(FrameXML_LoadDimension(empty.root(), &x, &y, &status));
  EXPECT_EQ(Messages(status), "1:Unknown child node in Size element: Foo;1:No child node in element: Size;");
}

TEST(FrameXMLValues, ColoursClampAndPack) {
  CStatus status;
  // The cases cover clamping at both ends (1.5 gives FF, -1 gives 00), rounding (0.5 gives 80) and
  // NaN, which counts as 0.
  struct {
    const char* xml;
    uint32_t packed;
  } const cases[] = {
      {"<Color r='1.5' g='-1'/>", 0xFFFF0000u},
      {"<Color r='0.5' g='0.5' b='0.5' a='0.5'/>", 0x80808080u},
      {"<Color a='0'/>", 0x00000000u},
      {"<Color r='nan' b='1' a=''/>", 0xFF0000FFu},
  };
  for (const auto& c : cases) {
    Doc doc(c.xml);
    // No case expects 1, so a reader that wrote nothing would fail.
    uint32_t packed = 1;
    EXPECT_TRUE(FrameXML_LoadColor(doc.root(), &packed, &status));
    EXPECT_EQ(packed, c.packed) << c.xml;
  }
  // Holds an unknown orientation and two MaxColor children. The second, blue, replaces the green
  // one.
  Doc gradient("<Gradient orientation='Sideways'><MinColor r='1'/><MaxColor g='1'/><MaxColor b='1'/></Gradient>");
  int32_t orientation = 7;
  uint32_t minColor = 0, maxColor = 0;
  EXPECT_TRUE(FrameXML_LoadGradient(gradient.root(), &orientation, &minColor, &maxColor, &status));
  EXPECT_EQ(orientation, 0);
  EXPECT_EQ(minColor, 0xFFFF0000u);
  EXPECT_EQ(maxColor, 0xFF0000FFu);
  // One warning only: the repeated child is accepted silently.
  EXPECT_EQ(Messages(status), "1:Unknown orientation Sideways in element Gradient;");
}

}  // namespace
