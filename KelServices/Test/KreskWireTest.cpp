/*
 * Checks the client's side of the wire format: the messages it writes, byte by byte, and the
 * parser for the server's replies. Messages are written into a CDataStoreCache, finalized and
 * copied out by Bytes; replies are built by hand and given to KreskParseReply whole, cut or
 * damaged. The parser answers done, incomplete or malformed and says how many bytes it used. The
 * last test covers the cache's move from inline storage to the heap.
 */
#include "Kresk/KreskWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Kresk/CDataStoreCache.h"

using namespace Kresk;

namespace {

// Copies the bytes out, so the result does not depend on msg staying alive.
std::vector<uint8_t> Bytes(CDataStore& msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  msg.GetBufferParams(&data, &size, nullptr);
  return std::vector<uint8_t>(data, data + size);
}

// A logon challenge reply with result 0 (lg 1, ln 32).
std::vector<uint8_t> ChallengeReply() {
  // The whole reply is 118 bytes: 3 of head, 32 of B, a length and g, a length and N, 32 of salt
  // and 16 extra ending in 0xEF.
  std::vector<uint8_t> r = {0x00, 0x00, 0x00};
  for (int i = 0; i < 32; ++i) r.push_back(uint8_t(i + 1));  // B
  r.push_back(1);
  r.push_back(7);  // g
  r.push_back(32);
  for (int i = 0; i < 32; ++i) r.push_back(0xA0);  // N
  for (int i = 0; i < 32; ++i) r.push_back(0x55);  // salt
  for (int i = 0; i < 16; ++i) r.push_back(uint8_t(0xE0 + i));
  return r;
}

std::vector<uint8_t> RealmReply(uint8_t count, bool shortEntry) {
  // The count is written as given, whatever number of entries follows, which lets a test make the
  // two disagree. Two entries of 30 bytes give a body of 65.
  std::vector<uint8_t> body = {0, 0, 0, 0, count};
  const char* names[] = {"Realm", "127.0.0.1:8085"};
  for (int i = 0; i < (shortEntry ? 1 : 2); ++i) {
    body.insert(body.end(), {1, 0, 0, 0, 0});
    for (const char* text : names) body.insert(body.end(), text, text + strlen(text) + 1);
    body.insert(body.end(), {9, 0, 0, 0});
  }
  std::vector<uint8_t> r(body.size() + 3);
  r[0] = 0x10;
  // The size is little-endian and leaves out the command byte and itself.
  r[1] = uint8_t(body.size());
  r[2] = uint8_t(body.size() >> 8);
  std::copy(body.begin(), body.end(), r.begin() + 3);
  return r;
}

TEST(KreskWire, PackedLetters) {
  struct {
    const char* text;
    uint32_t value;
  } cases[] = {{"x86", 0x00783836},  {"Linx", 0x4C696E78}, {"enUS", 0x656E5553}, {"Kel", 0x004B656C}, {"", 0},
               {"ABCDE", 0x41424344}};
  // The first letter takes the highest place used: "x86" becomes 0x00783836 with a zero on top.
  // Letters after the fourth are ignored, so "ABCDE" equals "ABCD".
  for (auto& c : cases) EXPECT_EQ(KreskPackLetters(c.text), c.value) << c.text;
  EXPECT_EQ(KreskPackLetters(nullptr), 0u);
}

TEST(KreskWire, ChallengeLayout) {
  KRESK_CLIENT_IDENTITY id = {
      KreskPackLetters("Kel"),  {0, 9, 1}, 3810, KreskPackLetters("x86"), KreskPackLetters("Linx"),
      KreskPackLetters("enUS"), -60};
  CDataStoreCache<1024> msg;
  uint8_t address[4] = {127, 0, 0, 1};
  uint32_t local;
  // Copied as bytes, so the address keeps its wire order on any machine.
  memcpy(&local, address, 4);
  KreskPutChallenge(&msg, CMD_AUTH_LOGON_CHALLENGE, &id, local, "ALICE");
  msg.Finalize();
  std::vector<uint8_t> b = Bytes(msg);
  ASSERT_EQ(b.size(), 34u + 5u);
  // The size 35 is the full 39 bytes less the first four. Packed letters go out lowest byte first,
  // so "Kel" appears as 6C 65 4B 00; 3810 is E2 0E and -60 is C4 FF FF FF.
  std::vector<uint8_t> head = {0x00, 0x00, 35,   0,    0x6C, 0x65, 0x4B, 0,    0,    9,    1,    0xE2,
                               0x0E, 0x36, 0x38, 0x78, 0,    0x78, 0x6E, 0x69, 0x4C, 0x53, 0x55, 0x6E,
                               0x65, 0xC4, 0xFF, 0xFF, 0xFF, 127,  0,    0,    1,    5};
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 34), head);
  EXPECT_EQ(memcmp(&b[34], "ALICE", 5), 0);
}

TEST(KreskWire, ProofsAndRequests) {
  uint8_t A[32], M1[20], input[20];
  memset(A, 0xAA, 32);
  memset(M1, 0x11, 20);
  memset(input, 0x22, 20);
  KRESK_PROOF_ENTRY entry = {0x0102, 0x03040506, {7, 8, 9, 10}, {}};
  CDataStoreCache<1024> proof;
  KreskPutLogonProof(&proof, A, M1, input, &entry, 1);
  proof.Finalize();
  std::vector<uint8_t> p = Bytes(proof);
  // The fixed part is 1 + 32 + 20 + 20 and a count byte, 74 in all. An entry adds 2 + 4 + 4 + 20 =
  // 30, so its fields start at 74, 76 and 80.
  ASSERT_EQ(p.size(), 74u + 30u);
  EXPECT_EQ(p[0], 0x01);
  EXPECT_EQ(p[1], 0xAA);
  EXPECT_EQ(p[33], 0x11);
  EXPECT_EQ(p[53], 0x22);
  EXPECT_EQ(p[73], 1);
  EXPECT_EQ(p[74], 0x02);
  EXPECT_EQ(p[76], 0x06);
  EXPECT_EQ(p[80], 7);

  CDataStoreCache<1024> reconnect;
  KreskPutReconnectProof(&reconnect, A, M1, input, nullptr, 0);
  reconnect.Finalize();
  // 58 leaves room for 16 bytes from A, not the 32 of the logon proof.
  EXPECT_EQ(Bytes(reconnect).size(), 58u);

  CDataStoreCache<1024> realm;
  KreskPutRealmListRequest(&realm);
  realm.Finalize();
  EXPECT_EQ(Bytes(realm), (std::vector<uint8_t>{0x10, 0, 0, 0, 0}));

  // Accepting from the start is a single 0x32. Any other offset needs 0x33 and eight bytes,
  // 1048576 being 00 00 10 and five zeros. A refusal drops the offset.
  struct {
    bool accept;
    uint64_t offset;
    std::vector<uint8_t> bytes;
  } replies[] = {
      {true, 0, {0x32}}, {true, 1048576, {0x33, 0, 0, 0x10, 0, 0, 0, 0, 0}}, {false, 0, {0x34}}, {false, 77, {0x34}}};
  for (auto& c : replies) {
    CDataStoreCache<1024> msg;
    KreskPutTransferReply(&msg, c.accept, c.offset);
    msg.Finalize();
    EXPECT_EQ(Bytes(msg), c.bytes) << c.offset;
  }
}

TEST(KreskWire, ChallengeReplySplitAnywhereIsIncompleteUntilWhole) {
  std::vector<uint8_t> r = ChallengeReply();
  KRESK_REPLY reply;
  for (uint32_t cut = 0; cut < r.size(); ++cut) {
    EXPECT_EQ(KreskParseReply(r.data(), cut, &reply), KRESK_PARSE_INCOMPLETE) << cut;
    // Nothing is used up until the reply is whole, so the caller keeps its bytes and tries again
    // with more.
    EXPECT_EQ(reply.consumed, 0u);
  }
  ASSERT_EQ(KreskParseReply(r.data(), uint32_t(r.size()), &reply), KRESK_PARSE_DONE);
  EXPECT_EQ(reply.consumed, r.size());
  // The reply points into the input and holds no copy, so the buffer must outlive its use.
  EXPECT_EQ(reply.B, r.data() + 3);
  EXPECT_EQ(reply.lengthG, 1);
  EXPECT_EQ(reply.g[0], 7);
  EXPECT_EQ(reply.lengthN, 32);
  EXPECT_EQ(reply.extra[15], 0xEF);
}

TEST(KreskWire, RepliesTable) {
  // Only a finished parse reports bytes used, and just those of the first reply: a challenge
  // failure takes 3 of 4 bytes, and the transfer data takes 5 and leaves the next command alone. A
  // realm list that announces 2 bytes is malformed, as 5 come before its first entry.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    KRESK_PARSE parse;
    uint32_t consumed;
  } cases[] = {
      {"challenge failure ends at result", {0x00, 0x00, 0x04, 0x99}, KRESK_PARSE_DONE, 3},
      {"challenge second byte not 0", {0x00, 0x01, 0x00}, KRESK_PARSE_MALFORMED, 0},
      {"unknown command", {0x77}, KRESK_PARSE_MALFORMED, 0},
      {"client-only command", {0x32}, KRESK_PARSE_MALFORMED, 0},
      {"proof failure", {0x01, 0x04}, KRESK_PARSE_DONE, 2},
      {"proof success short", {0x01, 0x00, 1, 2, 3}, KRESK_PARSE_INCOMPLETE, 0},
      {"reconnect challenge short", std::vector<uint8_t>(33, 0x02), KRESK_PARSE_INCOMPLETE, 0},
      {"reconnect challenge", std::vector<uint8_t>(34, 0x02), KRESK_PARSE_DONE, 34},
      {"reconnect proof", {0x03, 0x00}, KRESK_PARSE_DONE, 2},
      {"realm list", RealmReply(2, false), KRESK_PARSE_DONE, uint32_t(RealmReply(2, false).size())},
      {"realm list count above entries", RealmReply(3, false), KRESK_PARSE_MALFORMED, 0},
      {"realm list count below entries", RealmReply(1, false), KRESK_PARSE_MALFORMED, 0},
      {"realm list entries end early", RealmReply(2, true), KRESK_PARSE_MALFORMED, 0},
      {"realm list waits for announced bytes", {0x10, 10, 0, 0, 0, 0, 0, 0}, KRESK_PARSE_INCOMPLETE, 0},
      {"realm list too small", {0x10, 2, 0, 0, 0}, KRESK_PARSE_MALFORMED, 0},
      {"realm list unterminated string", {0x10, 11, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 'a'}, KRESK_PARSE_MALFORMED, 0},
      {"transfer initiate",
       {0x30, 1, 'x', 5, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       KRESK_PARSE_DONE,
       27},
      {"transfer data", {0x31, 2, 0, 'a', 'b', 0x31}, KRESK_PARSE_DONE, 5},
      {"transfer data short", {0x31, 2, 0, 'a'}, KRESK_PARSE_INCOMPLETE, 0},
      {"empty", {}, KRESK_PARSE_INCOMPLETE, 0},
  };
  for (auto& c : cases) {
    KRESK_REPLY reply;
    EXPECT_EQ(KreskParseReply(c.bytes.data(), uint32_t(c.bytes.size()), &reply), c.parse) << c.name;
    EXPECT_EQ(reply.consumed, c.consumed) << c.name;
  }
}

TEST(KreskWire, ResultCodes) {
  EXPECT_EQ(KreskResultCode(0), 0);
  EXPECT_EQ(KreskResultCode(12), 12);
  // 12 is the last code passed on; anything checked above it becomes 255.
  EXPECT_EQ(KreskResultCode(13), 255);
  EXPECT_EQ(KreskResultCode(200), 255);
}

TEST(CDataStoreCache, InlineUntilFullThenExactHeap) {
  CDataStoreCache<16> msg;
  const uint8_t* inlineData = msg.m_data;
  for (uint8_t i = 0; i < 16; ++i) msg.Put8(i);
  EXPECT_EQ(msg.m_data, inlineData);
  EXPECT_EQ(msg.m_alloc, 16u);
  // The seventeenth byte no longer fits inline: the contents move to a heap block of exactly 17
  // bytes.
  msg.Put8(uint8_t(16));
  EXPECT_NE(msg.m_data, inlineData);
  EXPECT_EQ(msg.m_alloc, 17u);
  for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(msg.m_data[i], i);

  CDataStoreCache<16> small;
  small.Put32(uint32_t(0x01020304));
  uint8_t* data = nullptr;
  uint32_t size = 0, alloc = 0;
  // Inline bytes cannot be given away, so the caller receives a heap block of the exact size and
  // must free it with SMemFree.
  small.DetachBuffer(&data, &size, &alloc);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(alloc, 4u);
  EXPECT_EQ(data[0], 0x04);
  SMemFree(data, __FILE__, __LINE__, 0);
  small.Put8(uint8_t(1));  // writable again, inline
  EXPECT_EQ(small.m_size, 1u);
}

}  // namespace
