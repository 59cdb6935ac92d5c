// Binding files, the stored bindings of account-data slot 1, the defaults and the
// console command "bind".
#include <cstdarg>
#include <cstdio>

#include "AccountData/AccountData.h"
#include "Base/Status.h"
#include "ConsoleCommand.h"
#include "ConsoleScript.h"
#include "FrameScriptEvents.h"
#include "FrameXMLValues.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "UIBindings.h"
#include "XMLTree.h"

namespace {

const uint32_t kBindingsSlot = 1;
// A stored bindings file larger than this is not a bindings file.
const uint64_t kMaxStoredBindings = 4u << 20;

// Collects the loader's messages when a caller passes no status.
class CGUIBindingsStatus : public CStatus {};

// Built on first use and kept until the program ends, so messages from several loads can gather in
// it.
CGUIBindingsStatus& ModuleStatus() {
  static CGUIBindingsStatus s_status;
  return s_status;
}

// Character data with the white space at both ends removed.
void TrimmedBody(const XMLNode* node, char* out, uint32_t size) {
  // The output is a valid empty string even when the node has no text, so the caller need only
  // test its first character.
  out[0] = 0;
  const char* body = node->m_body;
  if (!body) return;
  while (*body == ' ' || *body == '\t' || *body == '\r' || *body == '\n') ++body;
  SStrCopy(out, body, size);
  // The end is trimmed on the copy, since the node's text is read-only here.
  uint32_t length = SStrLen(out);
  while (length &&
         (out[length - 1] == ' ' || out[length - 1] == '\t' || out[length - 1] == '\r' || out[length - 1] == '\n'))
    out[--length] = 0;
}

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == ';' || c == '"' || c == '\t' || c == '\n' || c == '\r' || c == 0x1A;
}

// The first token (at most 31 characters; a run in double quotes is one token)
// and the rest after the one separator that ends it.
const char* SplitKey(const char* text, char* key, uint32_t size) {
  // Leading separators are skipped, but a quote stops the skipping because it opens a token. For
  // "SHIFT-A" in quotes followed by JUMP, the key is SHIFT-A and the rest is JUMP.
  const char* p = text;
  while (*p && IsSeparator(*p) && *p != '"') ++p;
  uint32_t n = 0;
  if (*p == '"') {
    for (++p; *p && *p != '"'; ++p) {
      // Characters that do not fit are dropped but still consumed, so the rest begins after the
      // whole token and not in the middle of it. One byte is kept for the terminator.
      if (n + 1 < size) key[n++] = *p;
    }
    if (*p == '"') ++p;
  } else {
    for (; *p && !IsSeparator(*p); ++p) {
      if (n + 1 < size) key[n++] = *p;
    }
  }
  key[n] = 0;
  // Exactly one separator is passed over; a second space stays in front of the rest and becomes
  // part of the command name.
  if (*p) ++p;
  return p;
}

bool WriteLine(HOSFILE file, const char* line) {
  uint32_t written = 0;
  uint32_t length = SStrLen(line);
  // A write that stores only part of the line counts as failed.
  return OsWriteFile(file, line, length, &written) && written == length;
}

void WriteCommandKeys(CGUIBindings* bindings, HOSFILE file, const char* command) {
  // Writing in position order lets a later load, which binds line by line, give the keys the same
  // positions. The first null ends the list, and a null command writes nothing.
  for (int32_t n = 0;; ++n) {
    const char* key = bindings->GetCommandKey(command, n);
    if (!key) return;
    char line[BINDING_LINE_SIZE];
    SStrPrintf(line, sizeof(line), "bind %s %s\n", key, command);
    WriteLine(file, line);
  }
}

// One stored line: only "bind KEY COMMAND" binds; every other line is ignored.
void RunStoredLine(CGUIBindings* bindings, const char* line) {
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  // The character after the word must be a blank, so a line starting with "bindings" or a bare
  // "bind" is ignored. The comparison takes any letter case.
  if (SStrCmpI(p, "bind", 4) != 0 || (p[4] != ' ' && p[4] != '\t')) return;
  p += 5;
  if (!*p) return;
  char key[BINDING_KEY_SIZE];
  const char* command = SplitKey(p, key, sizeof(key));
  // A line with a key but no command passes an empty rest, which unbinds the key. The result is
  // not checked: a bad line does not stop the load.
  bindings->Bind(key, command);
}

}  // namespace

// False means the file could not be read or parsed. Faulty elements are only reported and skipped,
// with the lower number 1 instead of 2 in the status, and the load still returns true.
bool LoadBindingsXML(CGUIBindings* bindings, const char* path, CStatus* status) {
  if (!status) status = &ModuleStatus();
  if (!bindings || !path) return false;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 0, nullptr)) {
    status->Add(2, "Couldn't open %s", path);
    return false;
  }
  XMLTree* tree = XMLTree_Parse(static_cast<const char*>(buffer), size);
  // Released whether or not parsing worked; from here on only the tree is used.
  SFileUnloadFile(buffer);
  if (!tree) {
    status->Add(2, "Couldn't parse XML in %s", path);
    return false;
  }
  const XMLNode* root = tree->GetRoot();
  // Only direct children of the root are looked at, and the root's own name is not checked.
  for (const XMLNode* node = root ? root->m_child : nullptr; node; node = node->m_next) {
    if (SStrCmpI(node->m_name, "Binding")) {
      status->Add(1, "Unknown node type %s in %s", node->m_name, path);
      continue;
    }
    const char* name = node->GetAttributeByName("name");
    if (!name || !*name) {
      status->Add(1, "Found binding with no name in %s", path);
      continue;
    }
    // A binding script is small; longer text is cut like any interface text.
    char* script = static_cast<char*>(SMemAlloc(8192, __FILE__, __LINE__, 0));
    TrimmedBody(node, script, 8192);
    // The first reason that applies is the one reported. For a repeated name the first definition
    // stays and the later script is never compiled.
    if (!*script) {
      status->Add(1, "Found binding %s with no script in %s", name, path);
    } else if (FrameXML_StringToBool(node->GetAttributeByName("debug"))) {
      status->Add(1, "Skipping debug binding %s in %s", name, path);
    } else if (bindings->FindCommand(name)) {
      status->Add(1, "Binding %s is defined more than once in %s", name, path);
    } else {
      // The header row is added before its command and so takes the index just below it:
      // HEADER_MOVEMENT 0, JUMP 1. A repeated header is only reported; the command itself is still
      // added.
      const char* header = node->GetAttributeByName("header");
      if (header && *header) {
        char headerName[1024];
        SStrPrintf(headerName, sizeof(headerName), "HEADER_%s", header);
        if (bindings->FindCommand(headerName))
          status->Add(1, "Binding header %s is defined more than once in %s", header, path);
        else
          bindings->AddCommand(headerName, nullptr, false, false);
      }
      bindings->AddCommand(name, script, FrameXML_StringToBool(node->GetAttributeByName("hidden")),
                           FrameXML_StringToBool(node->GetAttributeByName("runOnUp")));
    }
    SMemFree(script, __FILE__, __LINE__, 0);
  }
  XMLTree_Free(tree);
  return true;
}

void UIBindingsLoad() { AccountDataLoad(kBindingsSlot, ReadBindings, nullptr); }

void UIBindingsSave() {
  AccountDataSave(kBindingsSlot, WriteBindings, nullptr);
  FrameScript_SignalEvent(EVENT_UPDATE_BINDINGS);
}

void LoadDefaultBindings() {
  CGUIBindings* bindings = CGUIBindings::GetActive();
  // Cleared first, so keys the defaults do not mention end up unbound. The defaults run as a
  // console script, and their "bind" lines come back through UIBindingsBindCommand.
  if (bindings) bindings->RemoveAllBindings();
  ConsoleCommandRun("run", "DefaultBindings.ktf");
  FrameScript_SignalEvent(EVENT_UPDATE_BINDINGS);
}

// The stored file holds "bind" lines; a missing, empty, short-read or oversized
// file reads as no stored bindings and gives the defaults.
void ReadBindings(HOSFILE localFile, HOSFILE cacheFile, void* param) {
  CGUIBindings* bindings = CGUIBindings::GetActive();
  if (!bindings) return;
  // A missing file counts as size 0 and takes the same way out as an empty one.
  uint64_t size = cacheFile ? OsGetFileSize(cacheFile) : 0;
  if (size == 0 || size > kMaxStoredBindings) return LoadDefaultBindings();
  // The limit above, 4 MiB, keeps the size and its extra terminator byte within 32 bits.
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size) + 1, __FILE__, __LINE__, 0));
  uint32_t total = 0;
  // A read may deliver less than asked, so the pieces are added up until the size is reached, a
  // read fails or nothing more comes.
  uint32_t read = 0;
  while (total < size && OsReadFile(cacheFile, text + total, uint32_t(size) - total, &read) && read) total += read;
  if (total != size) {
    SMemFree(text, __FILE__, __LINE__, 0);
    return LoadDefaultBindings();
  }
  text[size] = 0;
  // The old keys go only once the whole text is in memory; stored lines then build the set from
  // nothing.
  bindings->RemoveAllBindings();
  char line[BINDING_LINE_SIZE];
  for (const char* p = text; *p;) {
    while (*p == '\r' || *p == '\n') ++p;
    uint32_t n = 0;
    for (; *p && *p != '\r' && *p != '\n'; ++p) {
      // Text beyond 127 characters is dropped but still passed over, so the tail of a long line is
      // never taken for a new line.
      if (n + 1 < sizeof(line)) line[n++] = *p;
    }
    line[n] = 0;
    if (n) RunStoredLine(bindings, line);
  }
  SMemFree(text, __FILE__, __LINE__, 0);
  // Scripts hear of the load once, after the last line, not once per key.
  FrameScript_SignalEvent(EVENT_UPDATE_BINDINGS);
}

void WriteBindings(HOSFILE localFile, HOSFILE cacheFile, void* param) {
  CGUIBindings* bindings = CGUIBindings::GetActive();
  if (!bindings || !cacheFile) return;
  // Walks commands rather than keys, so the file is grouped by command, visible ones first.
  for (int32_t i = 0; i < bindings->GetNumCommands(); ++i)
    WriteCommandKeys(bindings, cacheFile, bindings->GetCommand(i));
  for (int32_t i = 0; i < bindings->GetNumHiddenCommands(); ++i)
    WriteCommandKeys(bindings, cacheFile, bindings->GetHiddenCommand(i));
}

int32_t UIBindingsBindCommand(const char* command, const char* arguments) {
  if (!arguments || !*arguments) return 0;
  char key[BINDING_KEY_SIZE];
  const char* rest = SplitKey(arguments, key, sizeof(key));
  CGUIBindings* bindings = CGUIBindings::GetActive();
  if (bindings) bindings->Bind(key, rest);
  // 1 means only that there were arguments: a key or command that Bind refuses, or no active set,
  // gives 1 as well.
  return 1;
}
