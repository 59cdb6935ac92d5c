// The simple HTML frame: the document read into blocks of text and images, links
// made into hyperlink buttons, and the two script methods.
#include "CSimpleHTML.h"

#include <cstring>
#include <string>

#include "Base/Status.h"
#include "CSimpleTexture.h"
#include "FrameScriptApi.h"
#include "FrameXML.h"
#include "FrameXMLValues.h"
#include "SFile.h"
#include "SStr.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleHTML::s_class = {"SimpleHTML", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

// Built on first use and kept for the life of the program, so every SetText call without a status
// reports into this same object.
CStatus& SharedStatus() {
  static CStatus s_status;
  return s_status;
}

bool Is(const XMLNode* node, const char* name) { return SStrCmpI(node->m_name, name, SSTR_UNBOUNDED) == 0; }

// An attribute that is absent and one that is empty both come back as null, so callers need a
// single test.
const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

// Bars doubled, so that text shows as it stands.
std::string Plain(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    out += *p;
    // A single bar starts an escape in font string text, so "a|b" has to go out as "a||b" to show
    // one bar.
    if (*p == '|') out += '|';
  }
  return out;
}

int SetText(lua_State* L) {
  CSimpleHTML* html = FrameScript_GetThis<CSimpleHTML>(L);
  // Only a text can be a document: anything else clears the frame.
  html->SetText(FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : "", nullptr);
  return 0;
}

uint8_t Channel(double c) {
  // Written as a negated comparison so that NaN takes this branch too, along with zero and
  // negative values. In range, the result is rounded: 0.5 gives 128.
  if (!(c > 0.0)) return 0;
  if (c > 1e9) c = 1e9;
  return uint8_t(uint32_t(c * 255.0 + 0.5) & 0xFFu);
}

int SetTextColor(lua_State* L) {
  CSimpleHTML* html = FrameScript_GetThis<CSimpleHTML>(L);
  // A colour argument that is missing or not a number counts as 0, while a missing alpha below
  // means fully opaque.
  auto arg = [&](int i) { return FrameScriptApi_IsNumber(L, i) ? FrameScriptApi_ToNumber(L, i) : 0.0; };
  uint8_t a = FrameScriptApi_IsNumber(L, 5) ? Channel(FrameScriptApi_ToNumber(L, 5)) : 255;
  html->SetTextColor(CImVector(Channel(arg(4)), Channel(arg(3)), Channel(arg(2)), a));
  return 0;
}

const FrameScript_Method kMethods[] = {{"SetText", SetText}, {"SetTextColor", SetTextColor}};

}  // namespace

// The content must go here, while the base class is still whole: ClearContent hands the hyperlink
// buttons back to the pool that CSimpleHyperlinkedFrame owns.
CSimpleHTML::~CSimpleHTML() { ClearContent(); }

void CSimpleHTML::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleHTML::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

// This class's own table is searched first, so a name found there hides the same name in
// CSimpleFrame.
int CSimpleHTML::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// Regions are owned here and deleted, while buttons only return to the pool for the next document.
// m_lastTextRegion points at one of the deleted regions, so it must be reset with them; the next
// block then starts at the top of the frame again.
void CSimpleHTML::ClearContent() {
  for (uint32_t i = 0; i < m_regions.Count(); ++i) delete m_regions[i];
  m_regions.SetCount(0);
  m_lastTextRegion = nullptr;
  m_nextOffsetY = 0.0f;
  ReleaseHyperlinkButtons(m_activeButtons);
}

// Changes the four styles, not the blocks on show. AddTextRegion applies a style when it builds a
// block, so the new colour appears with the next SetText.
void CSimpleHTML::SetTextColor(const CImVector& colour) {
  for (CSimpleFontStringAttributes& font : m_fonts) {
    const CImVector& c = font.m_color;
    if (c.r == colour.r && c.g == colour.g && c.b == colour.b && c.a == colour.a) continue;
    font.m_color = colour;
    font.m_dirty |= CSimpleFontStringAttributes::DIRTY_COLOR;
  }
}

// Replaces the whole content. A tree with an HTML root is walked block by block; a text that does
// not parse, or has another root, becomes one block in the body style, given as it came.
int CSimpleHTML::SetText(const char* text, CStatus* status) {
  if (!status) status = &SharedStatus();
  if (!text) text = "";
  ClearContent();
  XMLTree* tree = XMLTree_Parse(text, uint32_t(strlen(text)));
  if (!tree || !tree->GetRoot()) {
    if (tree) XMLTree_Free(tree);
    AddTextRegion(text, m_fonts[0]);
    return 0;
  }
  const XMLNode* root = tree->GetRoot();
  if (!Is(root, "HTML")) {
    // The message uses a name that belongs to the tree, so it is added before the tree is freed.
    status->Add(1, "Unknown element type: %s (expected HTML)", root->m_name);
    XMLTree_Free(tree);
    AddTextRegion(text, m_fonts[0]);
    return 0;
  }
  // An unknown element is reported and skipped without ending the walk, so the rest of the
  // document still shows and the result is still 1. Several BODY elements simply follow one
  // another.
  for (const XMLNode* child = root->m_child; child; child = child->m_next) {
    if (!Is(child, "BODY")) {
      status->Add(1, "Unknown element type: %s (expected BODY)", child->m_name);
      continue;
    }
    for (const XMLNode* block = child->m_child; block; block = block->m_next) {
      if (Is(block, "H1")) {
        AddParagraph(block, 1, status);
      } else if (Is(block, "H2")) {
        AddParagraph(block, 2, status);
      } else if (Is(block, "H3")) {
        AddParagraph(block, 3, status);
      } else if (Is(block, "P")) {
        AddParagraph(block, 0, status);
      } else if (Is(block, "BR")) {
        // A break between blocks is a text block of its own, so it becomes the anchor of whatever
        // follows and uses up any pending image offset.
        AddTextRegion("\n", m_fonts[0]);
      } else if (Is(block, "IMG")) {
        AddImage(block);
      } else {
        status->Add(1, "Unknown element type: %s", block->m_name);
      }
    }
  }
  XMLTree_Free(tree);
  return 1;
}

// Rebuilds the paragraph as one string. The tree keeps the text in m_body and gives each inline
// child the offset where it stood, so children are spliced into a copy of the body in order, with
// shift counting how much the copy has grown.
void CSimpleHTML::AddParagraph(const XMLNode* node, uint32_t font, CStatus* status) {
  const char* name = m_fonts[font].m_fontName.GetString();
  // A heading level without a font borrows the body style, and the alignment below is then written
  // into that body style.
  CSimpleFontStringAttributes& attributes = name && *name ? m_fonts[font] : m_fonts[0];
  uint32_t justify = 1;  // LEFT
  int32_t named = 0;
  if (const char* align = Attr(node, "align")) {
    // The mask keeps only the horizontal bits of the parsed value, so no other flag can leak into
    // the style.
    if (FrameXML_StringToJustify(align, &named)) justify = uint32_t(named) & CSimpleFontString::FLAG_JUSTIFY_H;
  }
  // The style is shared by all paragraphs of its level, so the alignment is rewritten each time;
  // otherwise a centred paragraph would leave the next one centred.
  attributes.m_flags = (attributes.m_flags & ~CSimpleFontString::FLAG_JUSTIFY_H) | justify;
  attributes.m_dirty |= CSimpleFontStringAttributes::DIRTY_FLAGS;

  const std::string body = node->m_body ? node->m_body : "";
  std::string out = body;
  size_t shift = 0, cursor = 0;
  int64_t lastPlace = -1;
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    size_t p = child->m_bodyOffset < 0 ? 0 : size_t(child->m_bodyOffset);
    if (p > body.size()) p = body.size();
    // The space the tree put between two pieces belongs to the first child there.
    bool joining = false;
    // Only a new offset recomputes the cursor. Children at the same offset continue where the last
    // one ended, which keeps them in document order.
    if (int64_t(p) != lastPlace) {
      cursor = p + shift;
      joining = p > 0 && p < body.size() && body[p] == ' ';
      lastPlace = int64_t(p);
    }
    std::string insert;
    if (Is(child, "BR")) {
      if (joining) {
        // The break takes the place of the joining space, so the length and shift stay as they
        // were: "ab cd" with a break at offset 2 becomes "ab", a line break, "cd".
        out[cursor++] = '\n';
        continue;
      }
      insert = "\n";
    } else if (Is(child, "A")) {
      const char* href = Attr(child, "href");
      const char* label = child->m_body && *child->m_body ? child->m_body : nullptr;
      if (!href || !label) continue;
      // The address is pasted between "|H" and "|h", where a bar would end it early. Such a link
      // keeps its label but gets no button.
      if (strchr(href, '|')) {
        insert = Plain(label);
      } else {
        insert = std::string("|H") + href + "|h" + label + "|h";
      }
      // Steps over the joining space so that it stays in front of the link.
      if (joining) ++cursor;
    } else {
      status->Add(1, "Unknown element type: %s", child->m_name);
      continue;
    }
    // In "ab cd", a link at offset 2 with address "x" and label "y" inserts the 8 characters
    // "|Hx|hy|h" at 3. A later child at offset 4 then lands at 4 + 8 = 12, still just before the
    // "d".
    out.insert(cursor, insert);
    cursor += insert.size();
    shift += insert.size();
  }
  AddTextRegion(out.c_str(), attributes);
}

// Hangs a new string under the last text block, lowered by the images placed since. Width and
// style are set before the text, and Resize runs before AddHyperlinkButtons because the link
// rectangles come from the laid-out string.
void CSimpleHTML::AddTextRegion(const char* text, CSimpleFontStringAttributes& attributes) {
  CSimpleFontString* region = new CSimpleFontString(this, DRAWLAYER_ARTWORK, true);
  if (m_lastTextRegion) {
    region->SetPoint(FRAMEPOINT_TOPLEFT, m_lastTextRegion, FRAMEPOINT_BOTTOMLEFT, 0.0f, m_nextOffsetY, false);
  } else {
    region->SetPoint(FRAMEPOINT_TOPLEFT, this, FRAMEPOINT_TOPLEFT, 0.0f, 0.0f, false);
  }
  region->SetWidth(GetWidth());
  attributes.Apply(region, true);
  region->SetText(text);
  region->Resize(true);
  m_lastTextRegion = region;
  // The image offset has been spent on this block; images after it count from its bottom edge.
  m_nextOffsetY = 0.0f;
  *m_regions.New() = region;
  AddHyperlinkButtons(region, m_activeButtons);
}

void CSimpleHTML::AddImage(const XMLNode* node) {
  int32_t align = 1;  // LEFT
  int32_t named = 0;
  if (const char* v = Attr(node, "align")) {
    if (FrameXML_StringToJustify(v, &named)) align = named;
  }
  float width = 0.0f, height = 0.0f;
  if (const char* v = Attr(node, "width")) width = WidgetScript_ToLayout(SStrToFloat(v));
  if (const char* v = Attr(node, "height")) height = WidgetScript_ToLayout(SStrToFloat(v));
  CSimpleTexture* image = new CSimpleTexture(this, DRAWLAYER_ARTWORK, true);
  image->SetWidth(width);
  image->SetHeight(height);
  CLayoutFrame* above = m_lastTextRegion;
  // The values 1, 2 and 4 stand for left, centre and right; each one ties the image's top point to
  // the matching bottom point of the text above, or to the top of the frame when there is no text
  // yet.
  if (align == 1) {
    image->SetPoint(FRAMEPOINT_TOPLEFT, above ? above : this, above ? FRAMEPOINT_BOTTOMLEFT : FRAMEPOINT_TOPLEFT, 0.0f,
                    above ? m_nextOffsetY : 0.0f, false);
  } else if (align == 2) {
    image->SetPoint(FRAMEPOINT_TOP, above ? above : this, above ? FRAMEPOINT_BOTTOM : FRAMEPOINT_TOP, 0.0f,
                    above ? m_nextOffsetY : 0.0f, false);
  } else if (align == 4) {
    image->SetPoint(FRAMEPOINT_TOPRIGHT, above ? above : this, above ? FRAMEPOINT_BOTTOMRIGHT : FRAMEPOINT_TOPRIGHT,
                    0.0f, above ? m_nextOffsetY : 0.0f, false);
  }
  if (const char* src = Attr(node, "src")) image->SetTexture(src, false);
  // Images do not become anchors, so their heights add up here instead. After a paragraph, images
  // of height 20 and 30 sit at offsets 0 and -20, and the next text starts at -50.
  m_nextOffsetY -= image->GetHeight();
  *m_regions.New() = image;
}

void CSimpleHTML::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  static const char* const kTemplates[4] = {"FontString", "FontStringHeader1", "FontStringHeader2",
                                            "FontStringHeader3"};
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    for (uint32_t i = 0; i < 4; ++i) {
      if (!Is(child, kTemplates[i])) continue;
      // The font string is made only so that its look can be captured into the style, and is
      // deleted at once.
      if (CSimpleFontString* text = FrameXML_CreateFontString(child, this, status)) {
        m_fonts[i].Capture(text);
        delete text;
      }
    }
  }
  // Loaded after the templates, because SetText builds its blocks from the styles captured above.
  if (const char* file = node->GetAttributeByName("file")) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (SFileLoadFile(file, &buffer, &size, 1, nullptr)) {
      // SetText finds the length with strlen, so the buffer has to end in a zero byte. With a null
      // status, problems in the document go to the shared collector and not to the loader's
      // status.
      SetText(static_cast<const char*>(buffer), nullptr);
      SFileUnloadFile(buffer);
    }
  }
}
