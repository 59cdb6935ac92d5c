/*
 * Checks the XML tree parser: how text is joined, how attributes and children are looked up, which
 * texts are refused, and that very deep trees can be freed. Each successful parse returns a tree
 * that the test frees itself.
 */
#include "XMLTree.h"

#include <gtest/gtest.h>

#include <string>

namespace {

XMLTree* Parse(const std::string& text) { return XMLTree_Parse(text.data(), uint32_t(text.size())); }

TEST(XMLTree, BodiesJoinIntoOneLine) {
  XMLTree* tree = Parse(
      "<Ui><Script>\n  a = 1\n    b = 2\n</Script><Blank>  \n\t </Blank>"
      "<P>one<A/>two</P><E>x &amp; y</E></Ui>");
  ASSERT_TRUE(tree);
  XMLNode* root = tree->GetRoot();
  EXPECT_STREQ(root->m_name, "Ui");
  EXPECT_STREQ(root->GetChildByName("script")->m_body, "a = 1 b = 2");
  EXPECT_EQ(root->GetChildByName("Blank")->m_body, nullptr);
  XMLNode* p = root->GetChildByName("P");
  EXPECT_STREQ(p->m_body, "one two");
  // The offset is the length of the parent's text when the child began: "one" is 3 long. The space
  // before "two" comes later.
  EXPECT_EQ(p->GetChildByName("A")->m_bodyOffset, 3);
  EXPECT_EQ(p->GetChildByName("A")->m_parent, p);
  // Expat delivers the entity as a piece of its own, so the spaces here come from joining three
  // trimmed pieces.
  EXPECT_STREQ(root->GetChildByName("E")->m_body, "x & y");
  EXPECT_EQ(root->GetChildByName("Missing"), nullptr);
  XMLTree_Free(tree);
}

TEST(XMLTree, AttributesInOrderAnyCase) {
  // XML names are case-sensitive, so Name and name are two attributes to the parser. The lookup
  // ignores case and returns the first; the second is reachable by index.
  XMLTree* tree = Parse("<Frame Name=\"A\" parent='B' name='second'/>");
  ASSERT_TRUE(tree);
  XMLNode* root = tree->GetRoot();
  EXPECT_STREQ(root->GetAttributeByName("name"), "A");
  EXPECT_STREQ(root->GetAttributeByName("PARENT"), "B");
  EXPECT_EQ(root->GetAttributeByName("inherits"), nullptr);
  EXPECT_EQ(root->m_attributeCount, 3);
  EXPECT_STREQ(root->GetAttributeName(1), "parent");
  EXPECT_STREQ(root->GetAttributeValue(2), "second");
  EXPECT_EQ(root->GetAttributeName(-1), nullptr);
  EXPECT_EQ(root->GetAttributeValue(3), nullptr);
  XMLTree_Free(tree);
}

TEST(XMLTree, MalformedTextGivesNull) {
  const char* cases[] = {"",          "<Ui>",           "<Ui></Frame>",     "<Ui a='1' a='2'/>",
                         "text only", "<Ui/><Second/>", "<Ui>\xff\xfe</Ui>"};
  for (const char* c : cases) EXPECT_EQ(Parse(c), nullptr) << c;
}

// Freeing by recursion would take a stack frame for each of the 100,000 levels.
TEST(XMLTree, DeepNestingFreesWithoutRecursion) {
  std::string text;
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  XMLTree* tree = Parse(text);
  ASSERT_TRUE(tree);
  XMLTree_Free(tree);
}

}  // namespace
