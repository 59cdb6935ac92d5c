/*
 * Checks how host list files are read into nodes, by writing small files under the test root and
 * loading them through AddressList. Peers() holds the hosts read from the file, while Nodes() can
 * also hold this machine, added last on request. The later tests cover reloading by write time,
 * the random pick and the limits on line and name length.
 */
#include "AddressList/AddressList.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>

#include "Os/OsNet.h"
#include "Quorrel/CRandom.h"
#include "TestFiles.h"

namespace {

std::string Write(const char* name, const std::string& text) {
  return sfiletest::WriteFile(name, sfiletest::Text(text));
}

uint32_t Ip(const char* dotted) { return inet_addr(dotted); }

// The reverse of Ip. inet_ntoa returns a static buffer, so the text is copied into the string at
// once.
std::string Dotted(uint32_t address) {
  in_addr a;
  a.s_addr = address;
  return inet_ntoa(a);
}

TEST(AddressList, ReadsHostsPortsAndNames) {
  std::string path = Write("peers1.lst",
                           "10.0.0.1:8085 Alpha\n"
                           "   \t \r\n"
                           "10.0.0.2\n"
                           "nosuch.invalid:7 Ghost extra words\n");
  AddressList list(path.c_str(), -1, false, 0);
  ASSERT_EQ(list.Peers().Count(), 3u);
  // A missing port reads as 0 and a missing name as "No Name". The .invalid domain is reserved and
  // does not resolve, yet its line still gives a node, with address 0. Words after the name are
  // ignored.
  struct {
    uint32_t address;
    uint16_t port;
    const char* name;
  } expected[] = {{Ip("10.0.0.1"), 8085, "Alpha"}, {Ip("10.0.0.2"), 0, "No Name"}, {0, 7, "Ghost"}};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Peers()[i]->address, expected[i].address);
    EXPECT_EQ(list.Peers()[i]->port, expected[i].port);
    EXPECT_STREQ(list.Peers()[i]->name, expected[i].name);
  }
  EXPECT_EQ(list.Nodes().Count(), 3u);
}

TEST(AddressList, BlankLinesCountAgainstTheLimit) {
  // Lines 0..2 are read: the blank line 1 uses one of them.
  std::string path = Write("peers2.lst", "10.0.0.1\n\n10.0.0.3\n10.0.0.4\n");
  AddressList list(path.c_str(), 2, false, 0);
  ASSERT_EQ(list.Peers().Count(), 2u);
  EXPECT_EQ(list.Peers()[1]->address, Ip("10.0.0.3"));
}

TEST(AddressList, AddsThisHostOnlyWhenMissingAndThereIsRoom) {
  uint32_t local = OsNetGetHostAddress(nullptr);
  struct {
    std::string text;
    int32_t max;
    uint32_t nodes;  // all nodes; the local node is never among the peers
  } cases[] = {
      {"10.0.0.1 A\n", -1, 2},
      {"10.0.0.1 A\n", 5, 2},
      {Dotted(local) + ":1 Me\n", -1, 1},
      // A list that used its whole count of lines gets no local node.
      {"10.0.0.1\n10.0.0.2\n", 1, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    std::string path = Write(("local" + std::to_string(n++) + ".lst").c_str(), c.text);
    AddressList list(path.c_str(), c.max, true, 4321);
    EXPECT_EQ(list.Nodes().Count(), c.nodes);
    EXPECT_LE(list.Peers().Count(), c.nodes);
    const AddressListNode* last = list.Nodes()[list.Nodes().Count() - 1];
    // More nodes than peers means that the local node was added, and it is then the last one.
    if (list.Nodes().Count() > list.Peers().Count()) {
      EXPECT_EQ(last->address, local);
      EXPECT_EQ(last->port, 4321);
      EXPECT_STREQ(last->name, "No Name");
    }
  }
}

TEST(AddressList, MissingFileStaysEmptyEvenWithAddLocal) {
  AddressList list((sfiletest::Root() + "nothing-here.lst").c_str(), -1, true, 1);
  EXPECT_EQ(list.Nodes().Count(), 0u);
  NQuorrel::CRandom random;
  // An empty list has to give null, as there is no count to take the random value modulo.
  EXPECT_EQ(AddressListPickRandom(&list, random), nullptr);
}

TEST(AddressList, ReloadsOnlyWhenTheWriteTimeChanges) {
  std::string path = Write("reload.lst", "10.0.0.1\n");
  utimbuf old = {1000000, 1000000};
  ASSERT_EQ(utime(path.c_str(), &old), 0);
  AddressList list(path.c_str(), -1, false, 0);
  ASSERT_EQ(list.Peers().Count(), 1u);

  Write("reload.lst", "10.0.0.1\n10.0.0.2\n");
  // Writing the file changed its time. Setting the old time again hides the new line from the
  // reload, which shows that it compares times and not contents.
  ASSERT_EQ(utime(path.c_str(), &old), 0);
  AddressListReloadIfChanged(&list);
  EXPECT_EQ(list.Peers().Count(), 1u);

  utimbuf later = {2000000, 2000000};
  ASSERT_EQ(utime(path.c_str(), &later), 0);
  AddressListReloadIfChanged(&list);
  EXPECT_EQ(list.Peers().Count(), 2u);
}

TEST(AddressList, PicksTheNodeAtTheNextRandomValue) {
  std::string path = Write("pick.lst", "10.0.0.1\n10.0.0.2\n10.0.0.3\n");
  AddressList list(path.c_str(), -1, false, 0);
  // Two generators with one seed give the same sequence, so copy foretells the value each pick
  // draws. Ten matches in a row also show that a pick takes exactly one value.
  NQuorrel::CRandom random, copy;
  random.SetSeed(77);
  copy.SetSeed(77);
  for (int i = 0; i < 10; ++i) {
    uint32_t expect = NQuorrel::CRandomNextUInt32(copy) % 3;
    EXPECT_EQ(AddressListPickRandom(&list, random), list.Peers()[expect]);
  }
}

TEST(AddressList, LongLinesAndTokensAreCut) {
  std::string name(200, 'n');
  std::string path = Write("long.lst", "10.0.0.9 " + name + "\n" + std::string(3000, ' ') + "10.0.0.8\n");
  AddressList list(path.c_str(), -1, false, 0);
  ASSERT_EQ(list.Peers().Count(), 1u);  // the second line's host lies past its 1,023 characters
  // The name of 200 characters is cut to 63.
  EXPECT_EQ(strlen(list.Peers()[0]->name), 63u);
}

}  // namespace
