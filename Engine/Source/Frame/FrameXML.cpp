// The interface loader: tables of contents, XML files, includes, scripts,
// templates and the frame factories.
#include "FrameXML.h"

#include <cstdarg>

#include "BTPLHash.h"
#include "Base/ConsolePrintf.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "ConsoleOutput.h"
#include "FrameScript.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "SimpleFrameRegistry.h"
#include "XMLTree.h"

void FrameXMLClearTemplates();

namespace {

struct FrameFactoryNode : TSHashObject<FrameFactoryNode, HASHKEY_STRI> {
  FrameXML_Factory m_factory;
};

struct TREENODE {
  TREENODE* m_next;
  XMLTree* m_tree;
};

TSHashTable<FrameFactoryNode, HASHKEY_STRI> s_factories;
TREENODE* s_documents = nullptr;
// Points at the link the next document is stored through: s_documents while the list is empty,
// otherwise the last node's m_next. Appending therefore needs no walk and no special first case.
TREENODE** s_documentsTail = &s_documents;
int s_debugLevel = 0;
void (*s_progress)(float, int) = nullptr;
int s_progressParameter = 0;

// Files being loaded now (an include chain) and the nesting of frame elements.
char s_loading[FRAMEXML_MAX_DEPTH][260];
uint32_t s_loadingDepth = 0;
uint32_t s_frameDepth = 0;

CFrameXMLStatus& DefaultStatus() {
  static CFrameXMLStatus status;
  return status;
}

// The part of path up to and including its last backslash, or empty.
void FolderOf(const char* path, char* out, uint32_t outChars) {
  out[0] = '\0';
  const char* slash = SStrChrR(path, '\\');
  if (!slash) return;
  uint32_t length = uint32_t(slash - path) + 1;
  if (length > 258 || length + 1 > outChars) return;
  SStrCopy(out, path, length + 1);
}

}  // namespace

void CFrameXMLStatus::Prefix(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  // The finished text goes through %s, so a percent sign in it is not read as a format again.
  ConsolePrintf("%s\n", text);
}

// Compares the first ten characters without regard to case, so the backslash after Interface is
// required. Each component is then measured between separators: Interface\A\..\B is refused, while
// Interface\A..B passes because its last component has four characters. A null path answers false.
bool FrameXML_IsInterfacePath(const char* path) {
  if (!path || SStrCmpI(path, "Interface\\", 10) != 0) return false;
  if (SStrChr(path, ':')) return false;
  // No ".." component, whichever separator ends it.
  const char* p = path;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\\' && *end != '/') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

// Returns a tree the caller must free, or null with the reason added to status, which must not be
// null here.
XMLTree* FrameXML_ParseFile(const char* path, CStatus* status) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 0, nullptr)) {
    status->Add(2, "Couldn't open %s", path);
    return nullptr;
  }
  XMLTree* tree = XMLTree_Parse(static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
  if (!tree) status->Add(2, "Couldn't parse XML in %s", path);
  return tree;
}

// Loads the named files in table order. A file that fails does not stop the table and still counts
// as handled, so the result is 1 once the table itself was read.
int FrameXMLLoadTOC(const char* path, CStatus* status) {
  if (!status) status = &DefaultStatus();
  if (s_debugLevel > 0) status->Add(1, "** Loading table of contents %s", path);
  char folder[260];
  FolderOf(path, folder, sizeof(folder));
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 1, nullptr)) {
    status->Add(2, "Couldn't open %s", path);
    return 0;
  }
  const char* text = static_cast<const char*>(buffer);
  // Progress counts the lines that name files on both sides, so the fraction
  // ends at exactly 1 whatever comments the table holds.
  uint32_t fileLines = 0;
  {
    const char* cursor = text;
    char line[1024];
    // The walk stops at a zero byte and does not use size, so the loaded text must end in one.
    while (*cursor) {
      SStrTokenize(&cursor, line, sizeof(line), "\r\n", nullptr);
      if (line[0] && line[0] != '#') ++fileLines;
    }
  }
  uint32_t handled = 0;
  const char* cursor = text;
  char line[1024];
  while (*cursor) {
    SStrTokenize(&cursor, line, sizeof(line), "\r\n", nullptr);
    if (!line[0] || line[0] == '#') continue;
    char file[260];
    SStrCopy(file, folder, sizeof(file));
    SStrAppend(file, line, sizeof(file));
    FrameXMLLoadFile(file, status);
    ++handled;
    // With four file lines, the third reports 3 * 0.25 = 0.75.
    if (fileLines && s_progress) s_progress(float(handled) * (1.0f / float(fileLines)), s_progressParameter);
  }
  SFileUnloadFile(buffer);
  return 1;
}

// Works through the root's children in document order, so a script or include runs before the
// elements after it are handled. Only files still open in the chain are refused as repeats; one
// included twice by siblings is loaded twice. A failing element is reported and the loop goes on,
// with the result still 1.
int FrameXMLLoadFile(const char* path, CStatus* status) {
  if (!status) status = &DefaultStatus();
  if (s_debugLevel > 0) status->Add(1, "++ Loading file %s", path);
  for (uint32_t i = 0; i < s_loadingDepth; ++i) {
    if (SStrCmpI(s_loading[i], path, SSTR_UNBOUNDED) == 0) {
      status->Add(1, "File %s includes itself (ignored)", path);
      return 0;
    }
  }
  if (s_loadingDepth >= FRAMEXML_MAX_DEPTH) {
    status->Add(2, "Includes nested deeper than %u at %s (ignored)", FRAMEXML_MAX_DEPTH, path);
    return 0;
  }
  XMLTree* tree = FrameXML_ParseFile(path, status);
  if (!tree) return 0;
  // The tree joins the list before its elements are handled and stays until
  // FrameXML_FreeDocuments, because the virtual nodes handed out below lie inside it.
  auto* node = new TREENODE{nullptr, tree};
  *s_documentsTail = node;
  s_documentsTail = &node->m_next;

  // From here on every path must reach the decrement at the end, or this file would stay in the
  // chain and be refused later; the loop uses continue, not return.
  SStrCopy(s_loading[s_loadingDepth++], path, sizeof(s_loading[0]));
  char folder[260];
  FolderOf(path, folder, sizeof(folder));
  for (const XMLNode* child = tree->GetRoot()->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "Include", SSTR_UNBOUNDED) == 0) {
      const char* file = child->GetAttributeByName("file");
      if (!file) {
        status->Add(2, "Element 'Include' without file attribute");
        continue;
      }
      char included[260];
      SStrCopy(included, folder, sizeof(included));
      SStrAppend(included, file, sizeof(included));
      if (!FrameXML_IsInterfacePath(included)) {
        status->Add(2, "Include of %s outside the interface folder (ignored)", included);
        continue;
      }
      FrameXMLLoadFile(included, status);
    } else if (SStrCmpI(child->m_name, "Script", SSTR_UNBOUNDED) == 0) {
      if (const char* file = child->GetAttributeByName("file")) {
        char script[260];
        // A name with a backslash is taken as a complete path; a bare name is looked up beside the
        // XML file.
        if (SStrChr(file, '\\')) {
          SStrCopy(script, file, sizeof(script));
        } else {
          SStrCopy(script, folder, sizeof(script));
          SStrAppend(script, file, sizeof(script));
        }
        if (!FrameXML_IsInterfacePath(script)) {
          status->Add(2, "Script %s outside the interface folder (ignored)", script);
        } else if (!SFileFileExists(script)) {
          status->Add(2, "Couldn't open %s", script);
        } else {
          FrameScript_ExecuteFile(script);
        }
      }
      if (child->m_body && *child->m_body) {
        // Room for 260 characters of path, the 10 of the suffix and the terminator.
        char chunk[271];
        SStrPrintf(chunk, sizeof(chunk), "%s:<Scripts>", path);
        FrameScript_ExecuteText(child->m_body, chunk);
      }
    } else {
      const char* isVirtual = child->GetAttributeByName("virtual");
      if (isVirtual && SStrCmpI(isVirtual, "true", SSTR_UNBOUNDED) == 0) {
        const char* name = child->GetAttributeByName("name");
        if (name && *name) {
          FrameXML_AddVirtualFrame(child, name, status);
          if (s_debugLevel > 0) status->Add(1, "-- Added virtual frame %s", name);
        } else {
          status->Add(1, "Unnamed virtual node at top level");
        }
      } else {
        FrameXML_CreateFrame(child, nullptr, status);
      }
    }
  }
  --s_loadingDepth;
  return 1;
}

// A parent attribute replaces the parent argument, and when no frame has that name the new frame
// gets a null parent. An unknown type, excess depth or a factory that answers null returns null
// before s_frameDepth is raised. The status must not be null, since messages go straight to it.
CSimpleFrame* FrameXML_CreateFrame(const XMLNode* node, CSimpleFrame* parent, CStatus* status) {
  const char* name = node->GetAttributeByName("name");
  if (s_debugLevel > 0) {
    if (name && *name) {
      status->Add(1, "-- Creating %s named %s", node->m_name, name);
    } else {
      status->Add(1, "-- Creating unnamed %s", node->m_name);
    }
  }
  FrameFactoryNode* factory = s_factories.Ptr(node->m_name);
  if (!factory) {
    status->Add(1, "Unknown frame type: %s", node->m_name);
    return nullptr;
  }
  if (s_frameDepth >= FRAMEXML_MAX_DEPTH) {
    status->Add(2, "Frames nested deeper than %u (ignored)", FRAMEXML_MAX_DEPTH);
    return nullptr;
  }
  const char* parentName = node->GetAttributeByName("parent");
  if (parentName && *parentName) {
    parent = SimpleFrameRegistry_FindFrame(parentName, 0);
    if (!parent) status->Add(1, "Couldn't find frame parent: %s", parentName);
  }
  CSimpleFrame* frame = factory->m_factory(parent);
  if (!frame) {
    status->Add(1, "Unable to create frame type: %s", node->m_name);
    return nullptr;
  }
  ++s_frameDepth;
  frame->PreLoadXML(node, status);
  frame->LoadXML(node, status);
  frame->PostLoadXML(node, status);
  --s_frameDepth;
  CLayoutFrame::ResizePending();
  return frame;
}

// Tags must be unique, so registering the built-ins again needs FrameXML_UnregisterFactories
// first.
int FrameXMLRegisterFactory(const char* tag, FrameXML_Factory factory) {
  BRASK_VALIDATE(!s_factories.Ptr(tag), "Frame type is already registered");
  s_factories.New(tag)->m_factory = factory;
  return 1;
}

void FrameXML_UnregisterFactories() { s_factories.Clear(); }

static CSimpleFrame* CreateSimpleFrame(CSimpleFrame* parent) { return new CSimpleFrame(parent); }

static void (*s_widgetFactories)() = nullptr;

// Must come before FrameXMLRegisterBuiltins, which reads the pointer as it runs; with null it
// registers only Frame.
void FrameXML_SetWidgetFactories(void (*registerFactories)()) { s_widgetFactories = registerFactories; }

int FrameXMLRegisterBuiltins() {
  FrameXMLRegisterFactory("Frame", CreateSimpleFrame);
  if (s_widgetFactories) s_widgetFactories();
  return 1;
}

void FrameXML_SetProgressCallback(void (*callback)(float, int), int parameter) {
  s_progress = callback;
  s_progressParameter = parameter;
}

void FrameXML_SetDebugLevel(int level) { s_debugLevel = level; }
int FrameXML_GetDebugLevel() { return s_debugLevel; }

// Templates are cleared first, since they were added with nodes that lie inside these trees.
void FrameXML_FreeDocuments() {
  FrameXMLClearTemplates();
  while (TREENODE* node = s_documents) {
    s_documents = node->m_next;
    XMLTree_Free(node->m_tree);
    delete node;
  }
  // Without this reset the tail would point into a deleted node, and the next load would write
  // through it.
  s_documentsTail = &s_documents;
}
