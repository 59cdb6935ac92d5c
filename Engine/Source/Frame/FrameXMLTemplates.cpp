// The templates of one interface load and the parsed documents they live in.
#include "BTPLHash.h"
#include "FrameXML.h"
#include "XMLTree.h"

namespace {

struct HashedNode : TSHashObject<HashedNode, HASHKEY_STRI> {
  const XMLNode* m_node;
};

TSHashTable<HashedNode, HASHKEY_STRI> s_templates;

}  // namespace

void FrameXML_AddVirtualFrame(const XMLNode* node, const char* name, CStatus* status) {
  if (s_templates.Ptr(name)) {
    status->Add(1, "Virtual object named %s already exists", name);
    return;
  }
  s_templates.New(name)->m_node = node;
}

const XMLNode* FrameXML_GetVirtualFrame(const char* name) {
  HashedNode* entry = s_templates.Ptr(name);
  return entry ? entry->m_node : nullptr;
}

void FrameXMLClearTemplates() { s_templates.Clear(); }
