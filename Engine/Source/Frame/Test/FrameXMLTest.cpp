/*
 * Each test writes a small interface tree with Write, loads it through FrameXMLLoadTOC or
 * FrameXMLLoadFile, and then looks at what the load left behind. Scripts in the XML leave Lua
 * globals that Global reads back, which shows what ran and in what order. Frames are looked up by
 * name in the registry and templates through FrameXML_GetVirtualFrame. Problems gather in
 * m_status, which Messages joins as "severity:text;", with 2 for errors and 1 for warnings. Many
 * tests expect a return of 1 together with messages, because one bad element or file must not stop
 * the rest.
 */
#include "FrameXML.h"

#include <vector>

#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "SimpleFrameRegistry.h"
#include "TestFrame.h"

namespace {

// Outlives a single test because it is file-static, so a test that reads it clears it first.
std::vector<float> s_fractions;
// Multiplying by the parameter checks that the value given at registration comes back: with 1 the
// fractions stay as they are, with 0 they would all be 0.
void Progress(float fraction, int parameter) { s_fractions.push_back(fraction * float(parameter)); }

bool Has(const std::string& all, const std::string& part) { return all.find(part) != std::string::npos; }

TEST_F(FrameTest, TableOfContentsLoadsItsFilesInOrder) {
  // Only two of these lines name files; the title, the comment and the blank line must be skipped.
  // The steps are therefore 1/2 and 2/2. The last line has no newline and must still load.
  Write("Interface\\AddOns\\X\\X.toc", "## Title: X\n# a comment\n\nA.xml\nSub\\B.xml");
  Write("Interface\\AddOns\\X\\A.xml", "<Ui><Script>order = (order or '') .. 'A'</Script></Ui>");
  // No fallback for nil here, unlike in A.xml: if B ran first, the concatenation would fail and
  // order could not become "AB".
  Write("Interface\\AddOns\\X\\Sub\\B.xml", "<Ui><Script>order = order .. 'B'</Script></Ui>");
  s_fractions.clear();
  FrameXML_SetProgressCallback(Progress, 1);
  EXPECT_EQ(FrameXMLLoadTOC("Interface\\AddOns\\X\\X.toc", &m_status), 1);
  EXPECT_EQ(Global("order"), "AB");
  // The fraction counts only the lines that name files: it ends at 1.
  EXPECT_EQ(s_fractions, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_TRUE(m_status.IsOk()) << Messages();
}

TEST_F(FrameTest, MissingFilesAreReportedAndLoadingGoesOn) {
  // A missing table of contents fails the load with 0, while a missing file named inside one is
  // only reported and the load still gives 1.
  EXPECT_EQ(FrameXMLLoadTOC("Interface\\AddOns\\None\\None.toc", &m_status), 0);
  // The carriage returns must not become part of the names, or Here.xml would not be found and the
  // message for Gone.xml would not match.
  Write("Interface\\AddOns\\M\\M.toc", "Gone.xml\r\nHere.xml\r\n");
  Write("Interface\\AddOns\\M\\Here.xml", "<Ui><Script>here = 'yes'</Script></Ui>");
  // Not listed in M.toc: it is loaded directly below, where XML that can't be parsed gives 0.
  Write("Interface\\AddOns\\M\\Bad.xml", "<Ui><Frame></Ui>");
  EXPECT_EQ(FrameXMLLoadTOC("Interface\\AddOns\\M\\M.toc", &m_status), 1);
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\M\\Bad.xml", &m_status), 0);
  EXPECT_EQ(Global("here"), "yes");
  EXPECT_EQ(Messages(),
            "2:Couldn't open Interface\\AddOns\\None\\None.toc;2:Couldn't open Interface\\AddOns\\M\\Gone.xml;"
            "2:Couldn't parse XML in Interface\\AddOns\\M\\Bad.xml;");
}

// A table of contents naming one template file 10,000 times: every load after the
// first warns once, and the warnings, all kept in order, come after the error that
// the missing last file gives.
TEST_F(FrameTest, ATableOfContentsNamingOneFileManyTimesKeepsEveryWarning) {
  const int loads = 10000;
  std::string toc;
  for (int i = 0; i < loads; ++i) toc += "T.xml\n";
  toc += "Gone.xml\n";
  Write("Interface\\AddOns\\Many\\Many.toc", toc);
  Write("Interface\\AddOns\\Many\\T.xml", "<Ui><Frame name='ManyTemplate' virtual='true'/></Ui>");
  EXPECT_EQ(FrameXMLLoadTOC("Interface\\AddOns\\Many\\Many.toc", &m_status), 1);
  int count = 0;
  const CStatus::STATUSENTRY* e = m_status.Head();
  ASSERT_NE(e, nullptr);
  // The missing file is the last line of the table of contents, yet its error heads the list,
  // ahead of warnings that were raised before it.
  EXPECT_EQ(e->severity, 2);
  EXPECT_STREQ(e->text, "Couldn't open Interface\\AddOns\\Many\\Gone.xml");
  for (e = m_status.Next(e); e; e = m_status.Next(e), ++count) {
    ASSERT_EQ(e->severity, 1) << count;
    ASSERT_STREQ(e->text, "Virtual object named ManyTemplate already exists") << count;
  }
  // The first load defines the template without a warning, so 10,000 loads leave 9,999 of them.
  EXPECT_EQ(count, loads - 1);
}

TEST_F(FrameTest, IncludesAndScriptsResolveAgainstTheFile) {
  // The script copies fonts right after the include, so seen is "loaded" only if Fonts.xml ran
  // completely before the next element. The Include without a file gives an error but does not
  // fail the load.
  Write("Interface\\FrameXML\\UIParent.xml",
        "<Ui><Include file='Fonts.xml'/><Script>seen = fonts</Script><Include/></Ui>");
  Write("Interface\\FrameXML\\Fonts.xml", "<Ui><Script>fonts = 'loaded'</Script></Ui>");
  Write("Interface\\FrameXML\\Y.lua", "y = 'ran'");
  Write("Interface\\AddOns\\A\\X.lua", "x = 'ran'");
  // X.lua is found beside A.xml, while a path starting with Interface is taken from the root. The
  // second Script has both a file and a body, and both run: y is set and the body's error is
  // caught. The paths with ".." must be refused and not opened.
  Write("Interface\\AddOns\\A\\A.xml",
        "<Ui><Script file='X.lua'/><Script file='Interface\\FrameXML\\Y.lua'>error('body', 1)</Script>"
        "<Script file='..\\..\\..\\secret.lua'/><Script file='Interface\\..\\x.lua'/><Include file='..\\..\\Evil.xml'/>"
        "<Script file='Missing.lua'/></Ui>");
  EXPECT_EQ(FrameXMLLoadFile("Interface\\FrameXML\\UIParent.xml", &m_status), 1);
  EXPECT_EQ(Global("seen"), "loaded");
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\A\\A.xml", &m_status), 1);
  EXPECT_EQ(Global("x"), "ran");
  EXPECT_EQ(Global("y"), "ran");
  EXPECT_TRUE(Run("msg = errors[1]"));
  EXPECT_EQ(Global("msg"), "[string \"Interface\\AddOns\\A\\A.xml:<Scripts>\"]:1: body");
  std::string all = Messages();
  EXPECT_TRUE(Has(all, "2:Element 'Include' without file attribute;")) << all;
  // A refused script is quoted as it was written, a refused include with the folder of the
  // including file put in front.
  EXPECT_TRUE(Has(all, "2:Script ..\\..\\..\\secret.lua outside the interface folder")) << all;
  EXPECT_TRUE(Has(all, "2:Script Interface\\..\\x.lua outside")) << all;
  EXPECT_TRUE(Has(all, "2:Include of Interface\\AddOns\\A\\..\\..\\Evil.xml outside")) << all;
  EXPECT_TRUE(Has(all, "2:Couldn't open Interface\\AddOns\\A\\Missing.lua;")) << all;
}

TEST_F(FrameTest, IncludeCyclesStop) {
  // A includes B, and B then names A, which is still loading, and itself. Both are skipped with a
  // warning, after which A's own script runs. It counts its runs, so "1" shows that A was not
  // entered a second time.
  Write("Interface\\AddOns\\C\\A.xml", "<Ui><Include file='B.xml'/><Script>a = (a or 0) + 1</Script></Ui>");
  Write("Interface\\AddOns\\C\\B.xml", "<Ui><Include file='A.xml'/><Include file='B.xml'/></Ui>");
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\C\\A.xml", &m_status), 1);
  EXPECT_EQ(Global("a"), "1");
  std::string all = Messages();
  EXPECT_TRUE(Has(all, "1:File Interface\\AddOns\\C\\A.xml includes itself (ignored);")) << all;
  EXPECT_TRUE(Has(all, "1:File Interface\\AddOns\\C\\B.xml includes itself (ignored);")) << all;
}

TEST_F(FrameTest, TemplatesByNameInAnyCase) {
  // The value 'TRUE' makes a template, but '1' does not, so V1 becomes an ordinary frame. The
  // second template t differs from T only in case and counts as a duplicate; the first one is
  // kept, and Made gets its size from it. An unknown parent gives a warning, but Orphan is still
  // created.
  Write("Interface\\AddOns\\T\\T.xml",
        "<Ui><Frame name='T' virtual='TRUE'><Size><AbsDimension x='1024' y='768'/></Size></Frame>"
        "<Frame name='t' virtual='true'/><Frame name='V1' virtual='1'/><Frame virtual='true'/>"
        "<Frame name='Made' inherits='t'><Anchors><Anchor point='CENTER'/></Anchors></Frame>"
        "<frame name='Lower'/><BUTTONX name='Odd'/><Frame name='Orphan' parent='NoSuchFrame'/></Ui>");
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\T\\T.xml", &m_status), 1);
  EXPECT_NE(FrameXML_GetVirtualFrame("T"), nullptr);
  EXPECT_EQ(FrameXML_GetVirtualFrame("t"), FrameXML_GetVirtualFrame("T"));
  EXPECT_EQ(FrameXML_GetVirtualFrame("V1"), nullptr);
  EXPECT_NE(SimpleFrameRegistry_FindFrame("V1", 0), nullptr);
  EXPECT_NE(SimpleFrameRegistry_FindFrame("Lower", 0), nullptr);
  EXPECT_NE(SimpleFrameRegistry_FindFrame("Orphan", 0), nullptr);
  CSimpleFrame* made = SimpleFrameRegistry_FindFrame("Made", 0);
  ASSERT_NE(made, nullptr);
  // 1024 units are 0.8 across, so 768 units are 768 * 0.8 / 1024 = 0.6 high. At that size a
  // centred frame covers the whole screen, which puts its left edge at 0 and its top at 0.6.
  EXPECT_FLOAT_EQ(made->GetWidth(), 0.8f);
  EXPECT_FLOAT_EQ(made->GetHeight(), 0.6f);
  CRect r;
  ASSERT_TRUE(made->GetRect(&r));
  EXPECT_FLOAT_EQ(r.minx, 0.0f);
  EXPECT_FLOAT_EQ(r.maxy, 0.6f);
  EXPECT_EQ(Messages(),
            "1:Virtual object named t already exists;1:Unnamed virtual node at top level;"
            "1:Unknown frame type: BUTTONX;1:Couldn't find frame parent: NoSuchFrame;");
  // Freeing the documents also drops the templates, so a lookup by name finds nothing afterwards.
  FrameXML_FreeDocuments();
  EXPECT_EQ(FrameXML_GetVirtualFrame("T"), nullptr);
}

// A template defined after the element that inherits it was reported without the
// element: the line names both, also for children and unnamed regions.
TEST_F(FrameTest, ATemplateLoadedLaterIsReportedWithTheFrameThatWantedIt) {
  Write("Interface\\AddOns\\L\\L.xml",
        "<Ui><Frame name='Early' inherits='LaterT'><Frames><Frame name='$parentKid' inherits='LaterT'/></Frames>"
        "<Layers><Layer><Texture inherits='LaterT'/></Layer></Layers></Frame>"
        "<Frame name='LaterT' virtual='true'><Size><AbsDimension x='512' y='384'/></Size></Frame>"
        "<Frame name='Late' inherits='LaterT'/></Ui>");
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\L\\L.xml", &m_status), 1);
  CSimpleFrame* early = SimpleFrameRegistry_FindFrame("Early", 0);
  CSimpleFrame* late = SimpleFrameRegistry_FindFrame("Late", 0);
  ASSERT_NE(early, nullptr);
  ASSERT_NE(late, nullptr);
  // Inheritance is settled when the element is loaded: the later definition of LaterT does not
  // reach back to Early, while Late gets 512 * 0.8 / 1024 = 0.4.
  EXPECT_FLOAT_EQ(early->GetWidth(), 0.0f);
  EXPECT_FLOAT_EQ(late->GetWidth(), 0.4f);
  // The last semicolon is the separator that Messages adds, not part of the warning.
  const std::string tail = "; a template must be loaded before it is used);";
  std::string all = Messages();
  // $parentKid inside Early is reported under its full name, EarlyKid; a region without a name is
  // given by its type.
  for (const char* who : {"Early", "EarlyKid", "an unnamed Texture"})
    EXPECT_TRUE(Has(all, std::string("1:Couldn't find inherited node: LaterT (inherited by ") + who + tail)) << all;
  EXPECT_FALSE(Has(all, "inherited by Late;")) << all;
}

TEST_F(FrameTest, InheritanceCyclesAndDeepNestingStop) {
  std::string deep = "<Ui><Frame name='Deep0'><Frames>";
  // 150 levels go well past the limit of 100. The surplus frames are dropped with an error, and
  // the elements after Deep0 must still load.
  for (int i = 0; i < 150; ++i) deep += "<Frame><Frames>";
  for (int i = 0; i < 150; ++i) deep += "</Frames></Frame>";
  deep += "</Frames></Frame>";
  // Loop and Loop2 inherit from each other, so following the chain must end at the first repeat.
  // Looped is still created.
  deep +=
      "<Frame name='Loop' virtual='true' inherits='Loop2'/><Frame name='Loop2' virtual='true' inherits='Loop'/>"
      "<Frame name='Looped' inherits='Loop'/></Ui>";
  Write("Interface\\AddOns\\D\\D.xml", deep);
  EXPECT_EQ(FrameXMLLoadFile("Interface\\AddOns\\D\\D.xml", &m_status), 1);
  EXPECT_NE(SimpleFrameRegistry_FindFrame("Looped", 0), nullptr);
  std::string all = Messages();
  EXPECT_TRUE(Has(all, "2:Frames nested deeper than 100 (ignored);")) << all;
  EXPECT_TRUE(Has(all, "1:Template Loop inherits from itself (ignored);")) << all;
}

}  // namespace
