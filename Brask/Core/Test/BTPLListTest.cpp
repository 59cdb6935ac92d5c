/*
 * Checks the intrusive list, whose nodes carry their own links, so that linking allocates nothing
 * and a node can leave its list without knowing which one it is in. A list finds the link inside a
 * node by a byte offset, which lets one node sit in several lists through different links. Nearly
 * all checks compare the node names in list order with an expected string. The lists do not own
 * the nodes; destroying either side must leave the other properly unlinked.
 */
#include "BTPLList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Node : TSLinkedNode<Node> {
  explicit Node(char n = '?') : name(n) {}
  char name;
};

// A node with two links, neither at offset 0.
struct TwoLinkNode {
  explicit TwoLinkNode(char n = '?') : name(n) {}
  char name;
  TSLink<TwoLinkNode> first;
  TSLink<TwoLinkNode> second;
};

// A list type takes one of these as its template argument, and that alone decides which of the two
// links it uses.
const int kFirst = offsetof(TwoLinkNode, first);
const int kSecond = offsetof(TwoLinkNode, second);

// Walks forwards only, so it does not notice wrong backward links by itself.
template <class List>
std::string Names(const List& list) {
  std::string names;
  for (auto* node = list.Head(); node; node = list.Next(node)) names += node->name;
  return names;
}

TEST(TSList, EmptyListHasNoHead) {
  TSList<Node> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Head(), nullptr);
}

TEST(TSList, NullExistingLinksAtFrontOrEnd) {
  Node a('a'), b('b'), c('c');
  TSList<Node> list;
  // With no existing node, BEFORE means the end of the list and AFTER the front, so the names go
  // from "a" over "ab" to "cab".
  list.LinkNode(&a, BTPL_LINK_BEFORE, nullptr);
  list.LinkNode(&b, BTPL_LINK_BEFORE, nullptr);
  list.LinkNode(&c, BTPL_LINK_AFTER, nullptr);
  EXPECT_EQ(Names(list), "cab");
}

TEST(TSList, LinkRelativeToExisting) {
  struct Case {
    uint32_t linktype;
    int existing;  // index into a, b, c
    const char* expected;
  } cases[] = {
      {BTPL_LINK_AFTER, 0, "adbc"},
      {BTPL_LINK_AFTER, 2, "abcd"},
      {BTPL_LINK_BEFORE, 0, "dabc"},
      {BTPL_LINK_BEFORE, 2, "abdc"},
  };
  for (const Case& c : cases) {
    // Every case starts with fresh nodes. They are declared before the list, so the list is
    // destroyed first and unlinks them while they still exist.
    Node nodes[3] = {Node('a'), Node('b'), Node('c')};
    Node d('d');
    TSList<Node> list;
    for (Node& n : nodes) list.LinkNode(&n, BTPL_LINK_BEFORE, nullptr);
    list.LinkNode(&d, c.linktype, &nodes[c.existing]);
    EXPECT_EQ(Names(list), c.expected) << c.linktype << " " << c.existing;
    // Unlinking goes through the backward links, so this checks that they were set right.
    list.UnlinkNode(&d);
    EXPECT_EQ(Names(list), "abc");
  }
}

TEST(TSList, LinkingALinkedNodeMovesIt) {
  Node a('a'), b('b'), c('c');
  TSList<Node> one, two;
  one.LinkNode(&a, BTPL_LINK_BEFORE);
  one.LinkNode(&b, BTPL_LINK_BEFORE);
  one.LinkNode(&c, BTPL_LINK_BEFORE);
  // Linking takes the node out of its old place first, in the same list or another, so no explicit
  // unlink is needed: "abc" becomes "bca", and moving c leaves "ba".
  one.LinkNode(&a, BTPL_LINK_BEFORE);
  EXPECT_EQ(Names(one), "bca");
  two.LinkNode(&c, BTPL_LINK_AFTER);
  EXPECT_EQ(Names(one), "ba");
  EXPECT_EQ(Names(two), "c");
}

TEST(TSList, UnlinkHeadMiddleTailAndUnlinkedNode) {
  Node a('a'), b('b'), c('c'), d('d'), loose('x');
  TSList<Node> list;
  for (Node* n : {&a, &b, &c, &d}) list.LinkNode(n, BTPL_LINK_BEFORE);
  list.UnlinkNode(&b);
  EXPECT_EQ(Names(list), "acd");
  list.UnlinkNode(&a);
  list.UnlinkNode(&d);
  EXPECT_EQ(Names(list), "c");
  EXPECT_FALSE(a.m_link.IsLinked());
  EXPECT_EQ(a.m_link.m_prevlink, nullptr);
  EXPECT_EQ(a.m_link.m_next, nullptr);
  // Unlinking a node that is in no list must do nothing, since both its pointers are null.
  loose.m_link.Unlink();
  EXPECT_FALSE(loose.m_link.IsLinked());
  list.UnlinkNode(&c);
  EXPECT_TRUE(list.IsEmpty());
  // An emptied list takes nodes again.
  list.LinkNode(&d, BTPL_LINK_AFTER);
  EXPECT_EQ(Names(list), "d");
}

TEST(TSList, DestroyedNodeLeavesItsList) {
  Node a('a'), c('c');
  TSList<Node> list;
  list.LinkNode(&a, BTPL_LINK_BEFORE);
  {
    // In the middle when its scope ends, so its destructor has to join a and c.
    Node b('b');
    list.LinkNode(&b, BTPL_LINK_BEFORE);
    list.LinkNode(&c, BTPL_LINK_BEFORE);
  }
  EXPECT_EQ(Names(list), "ac");
}

TEST(TSList, CopiedNodeStartsUnlinked) {
  Node a('a');
  TSList<Node> list;
  list.LinkNode(&a, BTPL_LINK_BEFORE);
  Node copy(a);
  EXPECT_FALSE(copy.m_link.IsLinked());
  Node other('o');
  // Assignment copies the name but leaves both links alone: a keeps its place in the list and now
  // shows as "o".
  a = other;
  EXPECT_EQ(Names(list), "o");
}

TEST(TSList, UnlinkAllAndDestructorLeaveNodesUnlinked) {
  Node a('a'), b('b');
  {
    TSList<Node> list;
    list.LinkNode(&a, BTPL_LINK_BEFORE);
    list.LinkNode(&b, BTPL_LINK_BEFORE);
    list.UnlinkAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(a.m_link.IsLinked());
    // Linked again so that the list's destructor, too, has a node to release.
    list.LinkNode(&a, BTPL_LINK_BEFORE);
  }
  EXPECT_FALSE(a.m_link.IsLinked());
  EXPECT_FALSE(b.m_link.IsLinked());
}

TEST(TSList, NodeInTwoExplicitListsAtOnce) {
  TwoLinkNode a('a'), b('b'), c('c');
  TSExplicitList<TwoLinkNode, kFirst> first;
  TSExplicitList<TwoLinkNode, kSecond> second;
  for (TwoLinkNode* n : {&a, &b, &c}) {
    first.LinkNode(n, BTPL_LINK_BEFORE);
    second.LinkNode(n, BTPL_LINK_AFTER);
  }
  EXPECT_EQ(Names(first), "abc");
  EXPECT_EQ(Names(second), "cba");
  // Takes b out of the second list only; the links are independent, so the first list keeps its
  // order.
  b.second.Unlink();
  EXPECT_EQ(Names(first), "abc");
  EXPECT_EQ(Names(second), "ca");
}

TEST(TSList, ChangeLinkOffsetEmptiesTheList) {
  TwoLinkNode a('a'), b('b');
  TSExplicitList<TwoLinkNode, BTPL_OFFSET_UNSET> list;
  EXPECT_EQ(list.LinkOffset(), -572662307);
  list.ChangeLinkOffset(kFirst);
  list.LinkNode(&a, BTPL_LINK_BEFORE);
  list.LinkNode(&b, BTPL_LINK_BEFORE);
  // Setting the offset it already has keeps the nodes. A different one must unlink them through
  // the old link first, as the list could not reach them afterwards.
  list.ChangeLinkOffset(kFirst);
  EXPECT_EQ(Names(list), "ab");
  list.ChangeLinkOffset(kSecond);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.LinkOffset(), kSecond);
  EXPECT_FALSE(a.first.IsLinked());
  EXPECT_FALSE(b.first.IsLinked());
  list.LinkNode(&b, BTPL_LINK_BEFORE);
  EXPECT_EQ(Names(list), "b");
  EXPECT_TRUE(b.second.IsLinked());
}

TEST(TSList, MovedListKeepsItsNodes) {
  Node a('a'), b('b'), c('c');
  TSList<Node> source;
  for (Node* n : {&a, &b}) source.LinkNode(n, BTPL_LINK_BEFORE);
  TSList<Node> moved(std::move(source));
  EXPECT_TRUE(source.IsEmpty());
  // The nodes at both ends refer to the list object itself, so a move has to redirect them.
  // Linking c at the end and then at the front tries both ends.
  moved.LinkNode(&c, BTPL_LINK_BEFORE);
  moved.LinkNode(&c, BTPL_LINK_AFTER);
  EXPECT_EQ(Names(moved), "cab");
  moved.UnlinkNode(&b);
  EXPECT_EQ(Names(moved), "ca");
}

TEST(TSListDeathTest, UnknownLinkTypeIsFatal) {
  Node a('a');
  TSList<Node> list;
  // The node is a valid one, so the link type, which is neither BEFORE nor AFTER, is what ends the
  // program.
  EXPECT_DEATH(list.LinkNode(&a, 3, nullptr), "Brask/H/BTPL:1620: Invalid case: linktype=3");
}

TEST(TSListDeathTest, UnsetOffsetIsFatal) {
  TwoLinkNode a('a');
  // Creating a list without an offset is allowed; the check comes when a node is linked, because
  // only then is the offset needed.
  TSExplicitList<TwoLinkNode, BTPL_OFFSET_UNSET> list;
  EXPECT_DEATH(list.LinkNode(&a, BTPL_LINK_BEFORE, nullptr), "Brask/H/BTPL:[0-9]+: offset >= 0");
}

}  // namespace
