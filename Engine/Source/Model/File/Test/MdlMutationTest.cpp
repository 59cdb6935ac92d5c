/*
 * Feeds damaged binary images and damaged texts to the model readers and checks that a failed load
 * leaves a message. The binary fixture and the golden text are first cut at each possible length,
 * then changed at random places. The random seeds are fixed, so a failing input comes back on the
 * next run. A damaged input may still load, which counts as a pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "MdlxTestWriter.h"
#include "TestMdl.h"

namespace {

// Loads must end with a result, and every failure carries a message.
void ExpectCleanResult(const std::vector<uint8_t>& bytes) {
  MDLDATA model;
  CStatus status;
  bool ok = ReadImage(bytes, model, status);
  if (!ok) {
    // The not-read-to-its-end case of the whole file is the caller's check.
    CMsgBufferReader reader(bytes.data(), uint32_t(bytes.size()));
    MDLDATA again;
    CStatus second;
    // The second read calls the reader directly with a fresh model and status, so nothing from the
    // first attempt can supply the message.
    if (!MDLFileReadBinary(reader, uint32_t(bytes.size()), &again, &second)) {
      EXPECT_FALSE(second.IsOk());
    }
  }
}

}  // namespace

TEST(MDLFileMutation, EveryTruncationFailsCleanly) {
  std::vector<uint8_t> fixture = MdlxAllSectionsFixture();
  for (size_t n = 0; n < fixture.size(); ++n)
    ExpectCleanResult(std::vector<uint8_t>(fixture.begin(), fixture.begin() + long(n)));
}

TEST(MDLFileMutation, CorruptedCopiesFailCleanly) {
  std::vector<uint8_t> fixture = MdlxAllSectionsFixture();
  std::mt19937 random(26);
  const uint32_t words[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000};
  for (int i = 0; i < 1200; ++i) {
    std::vector<uint8_t> copy = fixture;
    // Offsets run from 4 to size - 5. The magic is never touched, and rounding down to a multiple
    // of four still leaves a whole word inside the image.
    size_t at = 4 + random() % (copy.size() - 8);
    switch (i % 3) {
      case 0: copy[at] ^= uint8_t(1u << (random() % 8)); break;
      case 1: {
        uint32_t v = words[random() % 5];
        std::memcpy(&copy[at & ~size_t(3)], &v, 4);
        break;
      }
      default: {
        // A count or length word one up or down.
        uint32_t v;
        size_t w = at & ~size_t(3);
        std::memcpy(&v, &copy[w], 4);
        // Adding 0xFFFFFFFF wraps around and so subtracts one: 5 becomes 4, and 0 becomes
        // 0xFFFFFFFF.
        v += (random() & 1) ? 1 : 0xFFFFFFFF;
        std::memcpy(&copy[w], &v, 4);
      }
    }
    ExpectCleanResult(copy);
  }
}

#include "MdlGolden.h"

TEST(MDLFileMutation, CutAndCorruptedGoldenTexts) {
  std::string golden = GoldenText();
  for (size_t n = 0; n < golden.size(); ++n) {
    std::string cut = golden.substr(0, n);
    MDLDATA model;
    CStatus status;
    if (!MDLFileReadText(cut.c_str(), &model, &status)) {
      EXPECT_FALSE(status.IsOk());
    }
  }
  std::mt19937 random(11);
  const char replacements[] = {'{', '}', ',', '"', '9', '-', '.', 'x', ' ', '\n', '/', '*'};
  for (int i = 0; i < 1000; ++i) {
    std::string copy = golden;
    size_t at = random() % copy.size();
    if (i % 2)
      copy[at] = replacements[random() % sizeof(replacements)];
    else
      copy[at] = char(copy[at] ^ (1 << (random() % 8)));
    // The reader takes a C string, so a zero byte would merely cut the text short. Flipping bit 5
    // of a space (0x20) would produce one.
    if (!copy[at]) copy[at] = ' ';
    MDLDATA model;
    CStatus status;
    if (!MDLFileReadText(copy.c_str(), &model, &status)) {
      EXPECT_FALSE(status.IsOk());
    }
  }
}
