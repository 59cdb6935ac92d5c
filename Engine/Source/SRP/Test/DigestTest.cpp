// SHA-1 and MD5 against the published test values (RFC 1321's test suite, the
// FIPS 180-1 examples) and the padding boundaries at 55, 56 and 64 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SRP/Digest/Md5.h"
#include "SRP/Digest/Sha1.h"

namespace {

// Writes the high nibble first and in lower case, as the expected strings are written: byte 0x0A
// becomes "0a".
std::string Hex(const uint8_t* digest, uint32_t size) {
  std::string out;
  for (uint32_t i = 0; i < size; ++i) {
    static const char kDigits[] = "0123456789abcdef";
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 15];
  }
  return out;
}

// chunk 0: the message in one Update; otherwise in pieces of chunk bytes.
std::string Md5Hex(const std::string& message, size_t chunk = 0) {
  MD5_CONTEXT context;
  Md5Init(&context);
  // One more than the size makes the loop run once for a whole message. For an empty message it
  // keeps the step non-zero, and the loop makes no Update call, so Final directly follows Init.
  if (!chunk) chunk = message.size() + 1;
  for (size_t at = 0; at < message.size(); at += chunk)
    Md5Update(&context, message.data() + at, uint32_t(std::min(chunk, message.size() - at)));
  uint8_t digest[MD5_DIGEST_SIZE];
  Md5Final(digest, &context);
  return Hex(digest, MD5_DIGEST_SIZE);
}

std::string Sha1Hex(const std::string& message, size_t chunk = 0) {
  SHA1_CONTEXT context;
  Sha1Init(&context);
  if (!chunk) chunk = message.size() + 1;
  // The last piece is cut to what is left: 65 bytes in chunks of 64 arrive as 64 and then 1.
  for (size_t at = 0; at < message.size(); at += chunk)
    Sha1Update(&context, message.data() + at, uint32_t(std::min(chunk, message.size() - at)));
  uint8_t digest[SHA1_DIGEST_SIZE];
  Sha1Final(digest, &context);
  return Hex(digest, SHA1_DIGEST_SIZE);
}

// Either expected digest may be null, which skips that algorithm for the message. The length comes
// from the string object, not from a terminator.
struct DIGESTCASE {
  std::string message;
  const char* md5;
  const char* sha1;  // null: no value checked
};

// These strings stand before kCases because it copies them during dynamic initialisation, which
// runs in order of definition within a source file.
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kDigits80 = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
// 56 characters: with the 0x80 byte and the 8-byte length that makes 65, so the padding spills
// into a second block.
const std::string kFips2 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// At 55 bytes the message, the 0x80 byte and the 8-byte length fill one 64-byte block exactly (55
// + 1 + 8); from 56 on a second block is needed.
const DIGESTCASE kCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"a", "0cc175b9c0f1b6a831c399e269772661", nullptr},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", nullptr},
    {kAlnum, "d174ab98d277d9f5a5611c2c9f419d9f", nullptr},
    {kDigits80, "57edf4a22be3c955ac49da2e2107b67a", nullptr},
    {kFips2, nullptr, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(1000000, 'a'), nullptr, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    // The padding boundaries: the length still fits the block, just does not, a full block.
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65", "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218", "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5", "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367", "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435", "11655326c708d70319be2610e8a57d9a5b959d3b"},
};

TEST(Digest, PublishedValuesWholeAndInPieces) {
  for (const DIGESTCASE& c : kCases) {
    SCOPED_TRACE("length " + std::to_string(c.message.size()));
    // 0 is the whole message at once. 63 shifts the block boundary through successive pieces, 64
    // meets it each time, and 100 passes a full block and leaves 36 bytes buffered.
    for (size_t chunk : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(100)}) {
      // Single bytes would cost a million Update calls for the longest message.
      if (chunk == 1 && c.message.size() > 1000) continue;
      SCOPED_TRACE("chunk " + std::to_string(chunk));
      if (c.md5) {
        EXPECT_EQ(Md5Hex(c.message, chunk), c.md5);
      }
      if (c.sha1) {
        EXPECT_EQ(Sha1Hex(c.message, chunk), c.sha1);
      }
    }
  }
}

TEST(Digest, EmptyUpdatesChangeNothing) {
  MD5_CONTEXT md5;
  SHA1_CONTEXT sha1;
  Md5Init(&md5);
  Sha1Init(&sha1);
  // The non-empty pieces join to "abc", so both digests must equal the plain "abc" values checked
  // below.
  for (const char* piece : {"", "a", "", "b", "c", ""}) {
    Md5Update(&md5, piece, uint32_t(strlen(piece)));
    Sha1Update(&sha1, piece, uint32_t(strlen(piece)));
  }
  // A null pointer must be accepted when the count is 0.
  Md5Update(&md5, nullptr, 0);
  Sha1Update(&sha1, nullptr, 0);
  // Sized for SHA-1's 20 bytes and used for MD5's 16 as well; each Hex call passes the matching
  // size.
  uint8_t digest[SHA1_DIGEST_SIZE];
  Md5Final(digest, &md5);
  EXPECT_EQ(Hex(digest, MD5_DIGEST_SIZE), "900150983cd24fb0d6963f7d28e17f72");
  Sha1Final(digest, &sha1);
  EXPECT_EQ(Hex(digest, SHA1_DIGEST_SIZE), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Both contexts are fed before either is finished, so any state shared between them would spoil
// one of the two digests.
TEST(Digest, Md5FinalClearsTheContextAndContextsAreIndependent) {
  MD5_CONTEXT first, second;
  Md5Init(&first);
  Md5Init(&second);
  Md5Update(&first, "abc", 3);
  Md5Update(&second, "message digest", 14);
  uint8_t digest[MD5_DIGEST_SIZE];
  Md5Final(digest, &first);
  EXPECT_EQ(Hex(digest, MD5_DIGEST_SIZE), "900150983cd24fb0d6963f7d28e17f72");
  // The comparison covers the whole struct, so Final has to clear the buffered message bytes as
  // well as the chaining values.
  MD5_CONTEXT zero;
  memset(&zero, 0, sizeof(zero));
  EXPECT_EQ(memcmp(&first, &zero, sizeof(zero)), 0);
  Md5Final(digest, &second);
  EXPECT_EQ(Hex(digest, MD5_DIGEST_SIZE), "f96b697d7cb7938d525a2f31aaf161d0");

  // A SHA-1 context is started again after its Final.
  SHA1_CONTEXT sha1;
  Sha1Init(&sha1);
  Sha1Update(&sha1, "junk", 4);
  uint8_t out[SHA1_DIGEST_SIZE];
  Sha1Final(out, &sha1);
  // The second Init must discard all that "junk" left behind; a stale byte count or buffer would
  // change the "abc" digest.
  Sha1Init(&sha1);
  Sha1Update(&sha1, "abc", 3);
  Sha1Final(out, &sha1);
  EXPECT_EQ(Hex(out, SHA1_DIGEST_SIZE), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
