// The element tree of one XML document of the interface, parsed in one pass by
// expat. Element and attribute names compare without regard to case.
#pragma once

#include <cstdint>

class XMLNode {
public:
  // The value of the first attribute called name (any case), or null.
  const char* GetAttributeByName(const char* name) const;
  // The first child with the tag (any case), or null.
  XMLNode* GetChildByName(const char* tag) const;
  // Null for an index outside 0..count-1.
  const char* GetAttributeName(int32_t index) const;
  const char* GetAttributeValue(int32_t index) const;

  struct Attribute {
    char* name;
    char* value;
  };

  XMLNode* m_parent;
  XMLNode* m_child;  // first child
  char* m_name;      // tag
  char* m_body;      // joined character data, or null
  int32_t m_attributeCount;
  Attribute* m_attributes;
  int32_t m_bodyOffset;  // length of the parent's body text when this element began
  XMLNode* m_next;       // next sibling
};

class XMLTree {
public:
  XMLNode* GetRoot() const { return m_root; }

  XMLNode* m_root;
  XMLNode* m_current;  // while parsing
};

// Null when the text is not well-formed.
XMLTree* XMLTree_Parse(const char* buffer, uint32_t size);
void XMLTree_Free(XMLTree* tree);
