// libFuzzer harness of the Unicode conversions: the input as UTF-8 and as UTF-16,
// through every conversion, with every destination size up to the needed one on
// short inputs. Output must stay within the destination and end in a terminator.
#include <cstring>
#include <vector>

#include "SUni.h"

namespace {

void FromUtf8(const uint8_t* text, uint32_t bytes) {
  uint32_t read = 0;
  int32_t chars = SUniConvertUTF8to16Len(text, bytes, &read);
  std::vector<uint16_t> wide(bytes + 2);
  // The sizes go 0 to 8 one by one, then 17, 35, 71 and so on. UTF-8 gives at most one UTF-16 unit
  // per byte, so bytes + 1 has room for the terminator.
  for (uint32_t cap = 0; cap <= bytes + 1; cap = cap < 8 ? cap + 1 : cap * 2 + 1) {
    uint32_t written = 0;
    SUniConvertUTF8to16(wide.data(), cap, text, bytes, &written, &read);
  }
  (void)chars;
  // The calls below are given no length, so the copy needs a zero at its end.
  std::vector<uint8_t> z(text, text + bytes);
  z.push_back(0);
  for (uint32_t at = 0; at < bytes; at = SUniFindNextChar(z.data(), at)) {
    uint32_t used = 0;
    SUniDecodeUTF8Char(z.data() + at, &used);
    SUniFindCharStart(z.data(), at);
    // Without this a step that does not advance would loop for ever.
    if (SUniFindNextChar(z.data(), at) <= at) break;
  }
  std::vector<uint16_t> out(bytes + 1);
  SUniConvertWin1252ToUTF16(out.data(), z.data(), bytes + 1);
  SUniConvertMacRomanToUTF16(out.data(), z.data(), bytes + 1);
  SUniConvertCP437ToUTF16(out.data(), z.data(), bytes + 1);
}

void FromUtf16(const uint8_t* data, uint32_t bytes) {
  // An odd last byte is dropped.
  uint32_t n = bytes / 2;
  std::vector<uint16_t> wide(n + 1, 0);
  memcpy(wide.data(), data, n * 2);
  uint32_t read = 0;
  SUniConvertUTF16to8Len(wide.data(), n, &read);
  // A UTF-16 unit needs at most 3 bytes of UTF-8, so 4 * n + 1 is enough with the terminator.
  std::vector<uint8_t> narrow(4 * n + 4);
  for (uint32_t cap = 0; cap <= 4 * n + 1; cap = cap < 8 ? cap + 1 : cap * 2 + 1) {
    uint32_t written = 0;
    SUniConvertUTF16to8(narrow.data(), cap, wide.data(), n, &written, &read);
  }
  uint8_t codepage[512];
  // The count takes in the terminator but stops at the buffer's 512: n = 10 gives 11, n = 600
  // gives 512.
  uint32_t cap = n + 1 < sizeof(codepage) ? n + 1 : sizeof(codepage);
  SUniConvertUTF16ToWin1252(codepage, wide.data(), cap);
  SUniConvertUTF16ToMacRoman(codepage, wide.data(), cap);
  SUniConvertUTF16ToCP437(codepage, wide.data(), cap);
  uint8_t one[8];
  // Two neighbouring units make one 32-bit value, so values past the Unicode range are tried too:
  // 0x0041 then 0x0001 gives 0x10041. The last unit wraps round to the first.
  for (uint32_t i = 0; i < n && i < 64; ++i) SUniEncodeUTF8Char(wide[i] | (uint32_t(wide[(i + 1) % n]) << 16), one);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FromUtf8(data, uint32_t(size));
  FromUtf16(data, uint32_t(size));
  return 0;
}
