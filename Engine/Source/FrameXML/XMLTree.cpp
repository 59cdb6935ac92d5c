// Builds the element tree from expat's callbacks. Character data is joined into
// one line per element: each piece is trimmed of white space and pieces are
// separated by one space.
#include "XMLTree.h"

#include <expat.h>

#include <cstring>

#include "SMem.h"
#include "SStr.h"

namespace {

const char* const kTag = "XMLTree";

// Expat's strings last only for the callback, so the tree keeps its own copies.
char* Dup(const char* text) { return SStrDup(text, kTag, 0); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Frees one node with its strings, not its children or siblings. The caller must have taken
// m_child and m_next out of it first.
void FreeNode(XMLNode* node) {
  SMemFree(node->m_name, kTag, 0);
  if (node->m_body) SMemFree(node->m_body, kTag, 0);
  for (int32_t i = 0; i < node->m_attributeCount; ++i) {
    SMemFree(node->m_attributes[i].name, kTag, 0);
    SMemFree(node->m_attributes[i].value, kTag, 0);
  }
  if (node->m_attributes) SMemFree(node->m_attributes, kTag, 0);
  SMemFree(node, kTag, 0);
}

// Creates a node, links it under the open element and makes it the open one, so text and children
// that follow go to it until EndElement.
void XMLCALL StartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
  XMLTree* tree = static_cast<XMLTree*>(userData);
  XMLNode* parent = tree->m_current;
  // Zeroing stands in for a constructor: body, child and sibling pointers must start as null.
  auto* node = static_cast<XMLNode*>(SMemAlloc(sizeof(XMLNode), kTag, 0, SMEM_FLAG_ZERO));
  node->m_parent = parent;
  node->m_name = Dup(name);
  // Marks where in the parent's text this child stands. It stays valid because text is only ever
  // added at the end.
  node->m_bodyOffset = parent && parent->m_body ? int32_t(SStrLen(parent->m_body)) : 0;
  // Expat passes names and values in turn, ended by a null, so pair i is at 2 * i and 2 * i + 1.
  int32_t count = 0;
  while (attributes[2 * count]) ++count;
  if (count) {
    node->m_attributes =
        static_cast<XMLNode::Attribute*>(SMemAlloc(uint32_t(count) * uint32_t(sizeof(XMLNode::Attribute)), kTag, 0, 0));
    for (int32_t i = 0; i < count; ++i) {
      node->m_attributes[i].name = Dup(attributes[2 * i]);
      node->m_attributes[i].value = Dup(attributes[2 * i + 1]);
    }
  }
  node->m_attributeCount = count;
  if (!parent) {
    tree->m_root = node;
  } else {
    // Appends at the end of the list to keep document order. The walk passes all earlier siblings,
    // so its cost grows with their number.
    XMLNode** link = &parent->m_child;
    while (*link) link = &(*link)->m_next;
    *link = node;
  }
  tree->m_current = node;
}

void XMLCALL EndElement(void* userData, const XML_Char*) {
  XMLTree* tree = static_cast<XMLTree*>(userData);
  // Expat has matched the tags by now, so an element is open. Closing the root leaves null here.
  tree->m_current = tree->m_current->m_parent;
}

// Expat may split one run of text over several calls, for example at line breaks and entities, and
// the text has no closing zero.
void XMLCALL CharacterData(void* userData, const XML_Char* text, int length) {
  XMLNode* node = static_cast<XMLTree*>(userData)->m_current;
  if (!node) return;
  const char* begin = text;
  const char* end = text + length;
  while (begin < end && IsSpace(*begin)) ++begin;
  while (end > begin && IsSpace(end[-1])) --end;
  // A piece of white space alone adds nothing, so an element with no other text keeps a null body.
  if (begin == end) return;
  uint32_t piece = uint32_t(end - begin);
  uint32_t old = node->m_body ? SStrLen(node->m_body) : 0;
  // Old text, a separator if there was any, the piece and the closing zero: "one" plus "two" needs
  // 3 + 1 + 3 + 1 = 8 bytes.
  uint32_t size = old + (old ? 1 : 0) + piece + 1;
  // For the first piece the old body is null, and this call has to make a new block.
  char* body = static_cast<char*>(SMemReAlloc(node->m_body, size, kTag, 0, 0));
  if (old) body[old++] = ' ';
  memcpy(body + old, begin, piece);
  body[old + piece] = '\0';
  node->m_body = body;
}

}  // namespace

const char* XMLNode::GetAttributeByName(const char* name) const {
  // Names may differ only in case; the first in document order wins.
  for (int32_t i = 0; i < m_attributeCount; ++i) {
    if (SStrCmpI(m_attributes[i].name, name, SSTR_UNBOUNDED) == 0) return m_attributes[i].value;
  }
  return nullptr;
}

XMLNode* XMLNode::GetChildByName(const char* tag) const {
  // Looks at direct children only, not deeper ones.
  for (XMLNode* child = m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, tag, SSTR_UNBOUNDED) == 0) return child;
  }
  return nullptr;
}

const char* XMLNode::GetAttributeName(int32_t index) const {
  return index >= 0 && index < m_attributeCount ? m_attributes[index].name : nullptr;
}

const char* XMLNode::GetAttributeValue(int32_t index) const {
  return index >= 0 && index < m_attributeCount ? m_attributes[index].value : nullptr;
}

XMLTree* XMLTree_Parse(const char* buffer, uint32_t size) {
  auto* tree = static_cast<XMLTree*>(SMemAlloc(sizeof(XMLTree), kTag, 0, SMEM_FLAG_ZERO));
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) {
    SMemFree(tree, kTag, 0);
    return nullptr;
  }
  XML_SetUserData(parser, tree);
  XML_SetElementHandler(parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(parser, CharacterData);
  // XML_Parse takes an int, so the size is checked before the cast. The final 1 says that this
  // buffer is the whole document.
  bool ok = size <= 0x7FFFFFFFu && XML_Parse(parser, buffer, int(size), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  // A parse that fails midway has already built part of the tree, which is freed here with the
  // tree itself.
  if (!ok || !tree->m_root) {
    XMLTree_Free(tree);
    return nullptr;
  }
  tree->m_current = nullptr;
  return tree;
}

void XMLTree_Free(XMLTree* tree) {
  // Without recursion: a child list is spliced in front of the siblings still to
  // free, so any depth of nesting frees in constant stack.
  XMLNode* pending = tree->m_root;
  while (pending) {
    XMLNode* node = pending;
    // Read before the node is freed. For a root with children A and B, where A holds C, the order
    // is root, A, C, B: C is put in front of B when A is taken.
    pending = node->m_next;
    if (XMLNode* child = node->m_child) {
      XMLNode* last = child;
      while (last->m_next) last = last->m_next;
      last->m_next = pending;
      pending = child;
    }
    FreeNode(node);
  }
  SMemFree(tree, kTag, 0);
}
