/*
 * Drives the compression dispatch: SCompCompress takes a mask of methods and puts the mask it used
 * in front of the result, and SCompDecompress reads that byte to undo the methods. The helpers
 * make test data, call both functions with guard bytes behind the destination, and build streams
 * directly with zlib and bzip2 so that decompression is also checked without the matching
 * compressor. Data that does not shrink is stored with no mask byte, so many tests first assert a
 * smaller size before they look at the first byte.
 */
#include "SComp.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ImplodeWriter.h"

namespace {

std::vector<uint8_t> Text(size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += "line " + std::to_string(i % 37) + " of some repetitive text\n";
  return std::vector<uint8_t>(s.begin(), s.begin() + size);
}

// The same seed gives the same bytes, so a test can call this twice and compare. The unsigned
// arithmetic wraps, and bits 16 to 23 of each state become the byte.
std::vector<uint8_t> Random(size_t size, uint32_t seed) {
  std::vector<uint8_t> v(size);
  for (uint8_t& b : v) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  return v;
}

// Makes 16-bit samples, low byte first, with a peak near 9000; 3000 samples give 6000 bytes.
std::vector<uint8_t> Wave(size_t samples) {
  std::vector<uint8_t> v;
  for (size_t i = 0; i < samples; ++i) {
    int16_t s = static_cast<int16_t>(9000 * std::sin(i * 0.04));
    v.push_back(static_cast<uint8_t>(s));
    v.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return v;
}

// Offers a destination just as large as the source and checks that the 8 bytes behind it stay
// untouched. The result is either smaller than the source or the stored source itself.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& src, uint32_t mask, int32_t hufftype = 0, int32_t level = 0) {
  std::vector<uint8_t> out(src.size() + 8, 0xEE);
  uint32_t size = static_cast<uint32_t>(src.size());
  // data() of an empty vector may be null, and SCompCompress refuses a null source, so an empty
  // source points at this byte instead.
  const uint8_t empty = 0;
  const uint8_t* data = src.empty() ? &empty : src.data();
  EXPECT_EQ(SCompCompress(out.data(), &size, data, static_cast<uint32_t>(src.size()), mask, hufftype, level), 1);
  EXPECT_LE(size, src.size());
  for (size_t i = src.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  out.resize(size);
  return out;
}

// Decompresses into exactly capacity bytes followed by a guard; returns the result.
int32_t Decompress(const std::vector<uint8_t>& src, uint32_t capacity, std::vector<uint8_t>* out) {
  // capacity must be at least src.size(), since SCompDecompress treats a smaller destination as a
  // fatal argument error. After a failed call out has the size that the function reported.
  out->assign(capacity + 16, 0xEE);
  uint32_t size = capacity;
  int32_t r = SCompDecompress(out->data(), &size, src.data(), static_cast<uint32_t>(src.size()), "test.vek");
  for (size_t i = capacity; i < out->size(); ++i) EXPECT_EQ((*out)[i], 0xEE);
  EXPECT_LE(size, capacity);
  out->resize(size);
  return r;
}

std::vector<uint8_t> WithMask(uint8_t mask, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> v(data.size() + 1);
  v[0] = mask;
  std::copy(data.begin(), data.end(), v.begin() + 1);
  return v;
}

std::vector<uint8_t> ZlibOf(const std::vector<uint8_t>& data) {
  // size is the room on the way in and the stream length on the way out; compressBound covers the
  // worst case.
  uLongf size = compressBound(data.size());
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), data.size(), 9), Z_OK);
  out.resize(size);
  return out;
}

std::vector<uint8_t> Bzip2Of(const std::vector<uint8_t>& data) {
  // Incompressible input grows under bzip2, so this leaves 2% and 700 bytes of slack: 5000 bytes
  // get 5800.
  unsigned size = static_cast<unsigned>(data.size() + data.size() / 50 + 700);
  std::vector<uint8_t> out(size);
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                     const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                                     static_cast<unsigned>(data.size()), 9, 0, 0),
            BZ_OK);
  out.resize(size);
  return out;
}

}  // namespace

TEST(SCompTest, LosslessMasksRoundTrip) {
  std::vector<uint8_t> text = Text(6000);
  for (uint32_t mask : {0x01u, 0x02u, 0x10u, 0x03u, 0x11u, 0x12u, 0x13u}) {
    for (int32_t level : {0, 1, 2}) {
      std::vector<uint8_t> comp = Compress(text, mask, 2, level);
      // Must be strictly smaller: stored data has the full size, and its first byte would be text,
      // not a mask.
      ASSERT_LT(comp.size(), text.size());
      // A requested bit may be missing from the mask, but one that was not requested must not
      // appear.
      EXPECT_EQ(comp[0] & ~mask, 0u) << mask;
      std::vector<uint8_t> out;
      ASSERT_EQ(Decompress(comp, static_cast<uint32_t>(text.size()), &out), 1) << mask;
      EXPECT_EQ(out, text) << mask;
    }
  }
}

TEST(SCompTest, AdpcmMasksAreLossyButKeepTheSize) {
  std::vector<uint8_t> wave = Wave(3000);
  for (uint32_t mask : {0x40u, 0x41u, 0x80u, 0x81u, 0x43u}) {
    for (int32_t level : {0, 1, 3, 4}) {
      std::vector<uint8_t> comp = Compress(wave, mask, 0, level);
      // For 6000 bytes of wave the limit is 3600.
      ASSERT_LT(comp.size(), wave.size() * 6 / 10);
      EXPECT_GE(comp[0], 0x40) << mask;
      std::vector<uint8_t> out;
      ASSERT_EQ(Decompress(comp, static_cast<uint32_t>(wave.size()), &out), 1);
      ASSERT_EQ(out.size(), wave.size());
      for (size_t i = 0; i < out.size(); i += 2) {
        // The shift binds before the or, and the cast brings the sign back: bytes 0x00, 0xF0 give
        // 0xF000, which is -4096.
        int a = static_cast<int16_t>(out[i] | out[i + 1] << 8), b = static_cast<int16_t>(wave[i] | wave[i + 1] << 8);
        ASSERT_NEAR(a, b, 1500) << mask << " " << level << " " << i;
      }
    }
  }
}

TEST(SCompTest, IncompressibleDataIsStoredWithoutMask) {
  std::vector<uint8_t> random = Random(2000, 3);
  EXPECT_EQ(Compress(random, 0x13), random);
  // Tiny sources too: no method can win the mask byte back.
  for (size_t n = 0; n < 3; ++n) EXPECT_EQ(Compress(Random(n, 4), 0x02), Random(n, 4));
  std::vector<uint8_t> out;
  // The capacity equals the source size, and all 2000 bytes come back, so the first one was not
  // taken as a mask.
  EXPECT_EQ(Decompress(random, 2000, &out), 1);
  EXPECT_EQ(out, random);
}

TEST(SCompTest, ImplodeRequestIsDropped) {
  std::vector<uint8_t> text = Text(3000);
  // Without the implode bit no method is left, so the text is stored; 0x0A below still has 0x02 to
  // work with.
  EXPECT_EQ(Compress(text, 0x08), text);
  std::vector<uint8_t> comp = Compress(text, 0x0A);
  ASSERT_FALSE(comp.empty());
  EXPECT_EQ(comp[0], 0x02);
}

TEST(SCompTest, MaskZeroAndUnknownBits) {
  std::vector<uint8_t> out;
  // Here the capacity exceeds the source size, so the first byte is a mask, and mask 0 copies the
  // three bytes behind it.
  EXPECT_EQ(Decompress({0x00, 'a', 'b', 'c'}, 10, &out), 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(Decompress({0x04, 'a', 'b'}, 10, &out), 0);
  // One unknown bit is enough to refuse the data: 0x22 is the known 0x02 together with 0x20.
  EXPECT_EQ(Decompress({0x22, 'a', 'b'}, 10, &out), 0);
  uint8_t dest[16];
  uint32_t size = 16;
  EXPECT_EQ(SCompCompress(dest, &size, "abcdef", 6, 0x04, 0, 0), 0);
  EXPECT_EQ(SCompCompress(dest, &size, "abcdef", 6, 0x20, 0, 0), 0);
  // A refused mask leaves the caller's size as it was.
  EXPECT_EQ(size, 16u);
}

// One source for the bound test. A nonzero bound is compared exactly; a nonzero size is checked by
// really decompressing, unless the source is stored data.
struct BOUNDCASE {
  const char* label;
  std::vector<uint8_t> source;
  uint32_t size;   // what SCompDecompress makes of it (0: nothing checked)
  uint32_t bound;  // 0: at least size
};

// The bound never falls below what a method really makes (zeros compress the most),
// covers stored data whatever its first byte, and still refuses what short data
// cannot hold.
TEST(SCompTest, DecompressBoundCoversEveryMethodsBestRatio) {
  const std::vector<uint8_t> zeros(4000000, 0);
  const BOUNDCASE cases[] = {
      {"bzip2 of zeros", WithMask(0x10, Bzip2Of(zeros)), uint32_t(zeros.size()), 0},
      {"zlib of zeros", WithMask(0x02, ZlibOf(zeros)), uint32_t(zeros.size()), 0},
      {"huffman+zlib+bzip2", Compress(zeros, 0x13), uint32_t(zeros.size()), 0},
      {"stored, unknown first byte", {0x65, 1, 2, 3}, 4, 4},
      {"empty", {}, 0, 0},
      {"short zlib", {0x02, 1, 2, 3, 4, 5}, 0, 1032 * 5 + 258},
      {"all methods on one byte", {0xDB, 0}, 0, 0xFFFFFFFFu},
  };
  for (const BOUNDCASE& c : cases) {
    SCOPED_TRACE(c.label);
    // For the empty case zeros merely lends a non-null pointer; the size passed is 0.
    uint32_t bound = SCompDecompressBound(c.source.empty() ? zeros.data() : c.source.data(), uint32_t(c.source.size()));
    if (c.bound) {
      EXPECT_EQ(bound, c.bound);
    }
    EXPECT_GE(bound, c.size);
    // Stored data has equal sizes on both sides and needs no decompression here.
    if (!c.size || c.source.size() == c.size) continue;
    std::vector<uint8_t> out;
    ASSERT_EQ(Decompress(c.source, c.size, &out), 1);
    EXPECT_EQ(out.size(), c.size);
  }
  // Only the first 100 bytes count. At the rate of the short zlib case, 99 bytes behind the mask
  // give 1032 * 99 + 258 = 102426, far from the limit.
  EXPECT_LT(SCompDecompressBound(Compress(zeros, 0x02).data(), 100), 0xF0000000u);
}

TEST(SCompTest, DecompressesFixturesOfTheLibrariesAndTheImplodeWriter) {
  std::vector<uint8_t> text = Text(5000);
  std::vector<uint8_t> out;
  EXPECT_EQ(Decompress(WithMask(0x02, ZlibOf(text)), 5000, &out), 1);
  EXPECT_EQ(out, text);
  EXPECT_EQ(Decompress(WithMask(0x10, Bzip2Of(text)), 5000, &out), 1);
  EXPECT_EQ(out, text);
  // Compression order zlib, then bzip2.
  EXPECT_EQ(Decompress(WithMask(0x12, Bzip2Of(ZlibOf(text))), 5000, &out), 1);
  EXPECT_EQ(out, text);
  CImplodeWriter w(1, 6);
  for (char c : std::string("implode, implode")) w.Literal(static_cast<uint8_t>(c));
  // The text repeats with period 9, so the match carries it on from 16 to 116 bytes.
  w.Match(100, 9);
  w.End();
  std::string expected = "implode, implode";
  for (int i = 0; i < 100; ++i) expected += expected[expected.size() - 9];
  EXPECT_EQ(Decompress(WithMask(0x08, w.Bytes()), 200, &out), 1);
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);
  // Huffman type 0 stream for "A", worked by hand.
  EXPECT_EQ(Decompress({0x01, 0x00, 0x08, 0x32}, 8, &out), 1);
  EXPECT_EQ(out, std::vector<uint8_t>{'A'});
}

TEST(SCompTest, CorruptDataFailsCleanly) {
  std::vector<uint8_t> text = Text(5000);
  std::vector<uint8_t> zlib = WithMask(0x02, ZlibOf(text));
  std::vector<uint8_t> bzip2 = WithMask(0x10, Bzip2Of(text));
  std::vector<uint8_t> out;
  for (const std::vector<uint8_t>* fixture : {&zlib, &bzip2}) {
    // Truncated.
    EXPECT_EQ(Decompress(std::vector<uint8_t>(fixture->begin(), fixture->end() - 5), 5000, &out), 0);
    // A failed call reports size 0, so a caller never sees a partial result as valid length.
    EXPECT_TRUE(out.empty());
    // Damaged in the middle.
    std::vector<uint8_t> bad = *fixture;
    // XOR with a nonzero value is sure to change each of the 8 bytes.
    for (size_t i = bad.size() / 3; i < bad.size() / 3 + 8; ++i) bad[i] ^= 0x5A;
    EXPECT_EQ(Decompress(bad, 5000, &out), 0);
    // More output than the capacity.
    EXPECT_EQ(Decompress(*fixture, 4000, &out), 0);
  }
  // Implode output beyond the capacity: nothing written past it.
  CImplodeWriter w(0, 4);
  w.Literal('x');
  // Makes 301 bytes against a capacity of 100. The cut stream below gets 400, so there the missing
  // last byte is what fails, not the room.
  w.Match(300, 1);
  w.End();
  EXPECT_EQ(Decompress(WithMask(0x08, w.Bytes()), 100, &out), 0);
  std::vector<uint8_t> imploded = w.Bytes();
  EXPECT_EQ(Decompress(WithMask(0x08, std::vector<uint8_t>(imploded.begin(), imploded.end() - 1)), 400, &out), 0);
  // Garbage under every mask.
  for (uint32_t mask = 0; mask < 256; ++mask) {
    // Bits 0x04 and 0x20 are refused outright, as shown above; 64 masks remain.
    if (mask & 0x24) continue;
    std::vector<uint8_t> garbage = WithMask(static_cast<uint8_t>(mask), Random(40 + mask % 30, mask));
    // The result is ignored because garbage may decode by chance; the guard and size checks in the
    // helper are the test.
    Decompress(garbage, 300, &out);
  }
}

TEST(SCompTest, InPlaceCompressionAndDecompression) {
  std::vector<uint8_t> text = Text(4000);
  for (uint32_t mask : {0x02u, 0x13u}) {
    std::vector<uint8_t> buffer = text;
    uint32_t size = 4000;
    ASSERT_EQ(SCompCompress(buffer.data(), &size, buffer.data(), 4000, mask, 0, 0), 1);
    ASSERT_LT(size, 4000u);
    std::vector<uint8_t> copy(buffer.begin(), buffer.begin() + size);
    // Decompress from the front of the buffer into the same buffer.
    uint32_t cap = 4000;
    // The compressed bytes lie at the start of their own destination, so output must not overwrite
    // input that is still to be read.
    ASSERT_EQ(SCompDecompress(buffer.data(), &cap, buffer.data(), size, nullptr), 1);
    EXPECT_EQ(buffer, text);
    // Source at dest + 1, nothing kept: stored at dest without a mask byte.
    std::vector<uint8_t> shifted(1 + 50);
    std::vector<uint8_t> random = Random(50, 9);
    memcpy(shifted.data() + 1, random.data(), 50);
    // 51 is the room from the start of shifted. The 50 bytes then move down by one within
    // overlapping memory.
    size = 51;
    ASSERT_EQ(SCompCompress(shifted.data(), &size, shifted.data() + 1, 50, 0x02, 0, 0), 1);
    EXPECT_EQ(size, 50u);
    EXPECT_EQ(std::vector<uint8_t>(shifted.begin(), shifted.begin() + 50), random);
  }
}

TEST(SCompTest, ConcurrentCallsShareTheWorkBuffer) {
  std::vector<uint8_t> text = Text(8000);
  std::vector<std::thread> threads;
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. Each thread writes just its own
    // element of ok, so the counters need no lock.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> comp(8000);
        uint32_t size = 8000;
        SCompCompress(comp.data(), &size, text.data(), 8000, 0x13, 1, 0);
        std::vector<uint8_t> out(8000);
        uint32_t cap = 8000;
        if (SCompDecompress(out.data(), &cap, comp.data(), size, nullptr) && out == text) ++ok[t];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(ok, std::vector<int>(4, 20));
  // Called after the joins, when no thread can still be inside a compression call.
  SCompDestroy();
}

TEST(SCompTest, ZlibOneShot) {
  std::vector<uint8_t> text = Text(200000);
  std::vector<uint8_t> comp(text.size());
  uint32_t size = static_cast<uint32_t>(comp.size());
  // These one-shot functions return zlib codes, where 0 is success, unlike SCompCompress, where 1
  // is.
  ASSERT_EQ(SCompZlibCompress(comp.data(), &size, text.data(), static_cast<uint32_t>(text.size()), 9), 0);
  // A standard zlib stream.
  std::vector<uint8_t> out(text.size());
  uLongf outSize = out.size();
  ASSERT_EQ(uncompress(out.data(), &outSize, comp.data(), size), Z_OK);
  EXPECT_EQ(out, text);
  std::vector<uint8_t> back(text.size());
  uint32_t backSize = static_cast<uint32_t>(back.size());
  EXPECT_EQ(SCompZlibDecompress(back.data(), &backSize, comp.data(), size), 0);
  EXPECT_EQ(backSize, text.size());
  EXPECT_EQ(back, text);
  // Too small a destination, truncated and damaged input.
  uint8_t tiny[10];
  uint32_t small = 10;
  EXPECT_EQ(SCompZlibCompress(tiny, &small, text.data(), static_cast<uint32_t>(text.size()), 1), Z_BUF_ERROR);
  // A failed compression leaves the size at its old value.
  EXPECT_EQ(small, 10u);
  backSize = 1000;
  EXPECT_EQ(SCompZlibDecompress(back.data(), &backSize, comp.data(), size), Z_BUF_ERROR);
  backSize = static_cast<uint32_t>(back.size());
  EXPECT_EQ(SCompZlibDecompress(back.data(), &backSize, comp.data(), size / 2), Z_BUF_ERROR);
  // Flipping the first byte turns the method number 8 in the zlib header into 7, which is invalid.
  // This comes last because it ruins comp for further use.
  comp[0] ^= 0xFF;
  EXPECT_EQ(SCompZlibDecompress(back.data(), &backSize, comp.data(), size), Z_DATA_ERROR);
}

TEST(SCompDeathTest, ArgumentChecks) {
  uint8_t buffer[16] = {1};
  uint32_t size = 4;
  // The file and line part of the pattern ties the match to the dest check itself; a bare "dest"
  // would also match a message about destsize.
  EXPECT_DEATH(SCompCompress(nullptr, &size, buffer, 4, 2, 0, 0), "SComp\\.cpp:[0-9]+: dest");
  EXPECT_DEATH(SCompCompress(buffer, &size, buffer, 8, 2, 0, 0), "\\*destsize >= sourcesize");
  EXPECT_DEATH(SCompCompress(buffer, &size, nullptr, 4, 2, 0, 0), "SComp\\.cpp:[0-9]+: source");
  EXPECT_DEATH(SCompDecompress(buffer, &size, buffer, 8, nullptr), "destbuffersize >= sourcesize");
  EXPECT_DEATH(SCompDecompress(buffer, &size, buffer, 0, nullptr), "sourcesize >= sizeof\\(BYTE\\)");
}
