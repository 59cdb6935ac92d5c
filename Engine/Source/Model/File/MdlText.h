// The text model form: the keyword blocks of a ".mdl" file read into the model data
// tree and written from it. Internal to the library: the container calls these.
#pragma once

#include "Model/File/MdlFile.h"
#include "Model/File/MdlParser.h"
#include "Model/File/MdlTrackText.h"

using MDLTEXT = TSGrowableArray<char>;

bool MDLFileWriteTextHeader(const MDLDATA* m, MDLTEXT& out, CStatus* s);

// Which keywords of a block may follow "static"; a null test: "static" is a keyword
// like any other.
using MDLStaticTest = bool (*)(int32_t token);
inline bool MDLAnyStatic(int32_t) { return true; }

// Reads the next entry of a block into token and text: false at the block's '}' (or
// the end of the text). With a test, an entry may start with "static" (isStatic), and
// one the test refuses is reported; a keyword the block had already is reported.
inline bool MDLNextEntry(CMdlParser& p, TSet& set, MDLStaticTest test, int32_t& token, const char*& text,
                         bool& isStatic) {
  token = p.NextToken(&text);
  if (token == '}' || token == 0) return false;
  isStatic = test && token == MDLTOK_KW_static;
  if (isStatic) {
    token = p.NextToken(&text);
    if (!test(token)) p.ReportUnexpected(text);
  }
  if (!set.Mark(token)) p.ReportDuplicate(text);
  return true;
}

inline bool MDLNextKeyword(CMdlParser& p, TSet& set, int32_t& token, const char*& text) {
  bool isStatic = false;
  return MDLNextEntry(p, set, nullptr, token, text, isStatic);
}

// A block of entries: '{', entry(token, text, isStatic) for each, the '}'.
template <class Entry>
void MDLReadEntries(CMdlParser& p, TSet& set, MDLStaticTest test, Entry entry) {
  p.Expect('{');
  const char* text = nullptr;
  int32_t token = 0;
  bool isStatic = false;
  while (MDLNextEntry(p, set, test, token, text, isStatic)) entry(token, text, isStatic);
  p.Check('}', token, text);
}

// A block of keywords: '{', entry(token, text) for each, the '}'.
template <class Entry>
void MDLReadBlock(CMdlParser& p, TSet& set, Entry entry) {
  MDLReadEntries(p, set, nullptr, [&](int32_t token, const char* text, bool) { entry(token, text); });
}

// A block whose keywords each follow a separator: '{' before the first, ',' before
// the others; entry(token, text) for each, then the '}'.
template <class Entry>
void MDLReadSeparatedBlock(CMdlParser& p, TSet& set, Entry entry) {
  int32_t separator = '{', token = 0;
  const char* text = nullptr;
  for (;;) {
    p.Expect(separator);
    if (!MDLNextKeyword(p, set, token, text)) break;
    entry(token, text);
    separator = ',';
  }
  p.Check('}', token, text);
}

// Generic objects in text.
void MDLGenObjectRegisterKeywords(TSet& set);
void MDLGenObjectParseName(CMdlParser& p, MDLGENOBJECT& obj);
bool MDLGenObjectParseKeyword(CMdlParser& p, int32_t token, C3Vector* pivot, MDLGENOBJECT& obj, bool* hadId);
void MDLGenObjectPrintHeader(const MDLDATA* m, const MDLGENOBJECT& obj, int32_t keyword, bool printIds, MDLTEXT& out);
void MDLGenObjectPrintTracks(const MDLGENOBJECT& obj, MDLTEXT& out);
// Enters a node read from text; an id the text cannot reach fails the block.
void MDLAddObjectById(CMdlParser& p, MDLDATA* m, MDLGENOBJECT& obj, bool hadId, uint32_t index, uint32_t kind);
// A pivot for the node when the file's version holds pivots in the nodes.
C3Vector* MDLNodePivot(MDLDATA* m);

// A node's name and block: the generic object's entries are read here (a pivot, when
// given, takes "Position"), entry(token, text, isStatic) reads the others. Returns
// whether the block gave an object id.
template <class Entry>
bool MDLReadNodeBlock(CMdlParser& p, TSet& set, MDLGENOBJECT& obj, C3Vector* pivot, MDLStaticTest test, Entry entry) {
  MDLGenObjectRegisterKeywords(set);
  MDLGenObjectParseName(p, obj);
  bool hadId = false;
  MDLReadEntries(p, set, test, [&](int32_t token, const char* text, bool isStatic) {
    if (!isStatic && MDLGenObjectParseKeyword(p, token, pivot, obj, &hadId)) return;
    entry(token, text, isStatic);
  });
  return hadId;
}

// Ends the read of the last node of nodes: it enters the object table and the block's
// required keywords are checked.
template <class T>
bool MDLEndNode(CMdlParser& p, MDLDATA* m, TSGrowableArray<T>& nodes, uint32_t kind, bool hadId, const TSet& set) {
  uint32_t index = nodes.Count() - 1;
  MDLAddObjectById(p, m, MDLNodeObject(nodes[index]), hadId, index, kind);
  set.CheckRequired(p.Status());
  return !p.Failed();
}

// Every node of one kind: the generic header, body(node, index) for the kind's own
// entries, then the generic tracks and the closing brace. Ids are printed when the
// kind does not hold every node.
template <class T, class Body>
void MDLPrintNodes(const MDLDATA* m, const TSGrowableArray<T>& nodes, int32_t keyword, MDLTEXT& out, Body body) {
  uint32_t n = nodes.Count();
  for (uint32_t i = 0; i < n; ++i) {
    const T& node = nodes[i];
    MDLGenObjectPrintHeader(m, MDLNodeObject(node), keyword, n != m->objects.Count(), out);
    body(node, i);
    MDLGenObjectPrintTracks(MDLNodeObject(node), out);
  }
}

// A counted section: its keyword and count, item(element) for each, the closing
// brace; nothing when it is empty.
template <class T, class Item>
void MDLPrintCounted(int32_t keyword, const TSGrowableArray<T>& items, MDLTEXT& out, Item item) {
  uint32_t n = items.Count();
  if (!n) return;
  MDLPrintf(out, "%s %d {\n", MDLTokenText(keyword), int32_t(n));
  for (uint32_t i = 0; i < n; ++i) item(items[i]);
  MDLPrintf(out, "}\n");
}

#define MDL_TEXT_SECTION(name)                             \
  bool name##Parse(CMdlParser& p, MDLDATA* m, CStatus* s); \
  bool name##Print(const MDLDATA* m, MDLTEXT& out, CStatus* s)

MDL_TEXT_SECTION(MDLVersionSection);
MDL_TEXT_SECTION(MDLModelSection);
MDL_TEXT_SECTION(MDLSequencesSection);
MDL_TEXT_SECTION(MDLGlobalSeqsSection);
MDL_TEXT_SECTION(MDLTextureSection);
MDL_TEXT_SECTION(MDLTexAnimSection);
MDL_TEXT_SECTION(MDLPivotsSection);
MDL_TEXT_SECTION(MDLBoneSection);
MDL_TEXT_SECTION(MDLHelperSection);
MDL_TEXT_SECTION(MDLAttachmentSection);
MDL_TEXT_SECTION(MDLEventSection);
MDL_TEXT_SECTION(MDLCameraSection);
MDL_TEXT_SECTION(MDLCollisionSection);
MDL_TEXT_SECTION(MDLHitTestShapeSection);
MDL_TEXT_SECTION(MDLGeosetAnimSection);
MDL_TEXT_SECTION(MDLLightSection);
MDL_TEXT_SECTION(MDLMaterialSection);
MDL_TEXT_SECTION(MDLParticleEmitterSection);
MDL_TEXT_SECTION(MDLRibbonEmitterSection);
MDL_TEXT_SECTION(MDLParticleEmitter2Section);
MDL_TEXT_SECTION(MDLGeosetSection);
bool MDLGeosetAnimReadItem(CMdlParser& p, int32_t token, const char* text, TSet& set, MDLGEOSETANIMSECTION& a);

// A block whose alpha and colour entries (with an optional "static") belong to anim
// when it is given: '{', entry(token, text) for the other keywords, the '}'.
template <class Entry>
void MDLReadGeosetAnimBlock(CMdlParser& p, TSet& set, MDLGEOSETANIMSECTION* anim, Entry entry) {
  p.Expect('{');
  const char* text = nullptr;
  int32_t token = 0;
  for (;;) {
    token = p.NextToken(&text);
    if (token == '}' || token == 0) break;
    if (anim && MDLGeosetAnimReadItem(p, token, text, set, *anim)) continue;
    if (!set.Mark(token)) p.ReportDuplicate(text);
    entry(token, text);
  }
  p.Check('}', token, text);
}
