// libFuzzer harness of the login link's reply parser: every input is a received byte stream,
// parsed reply by reply from the front as the link does. Any crash or sanitizer report is a
// fault, and so is a reply that points outside the bytes it was parsed from, a reply whose
// result changes when the bytes behind it are cut off, a shorter prefix of a whole reply
// that does not read as incomplete, or fields left set on a reply that was not done.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Kresk/KreskWire.h"

using namespace Kresk;

namespace {

// A pointer field with length bytes behind it must lie within the reply.
void CheckSpan(const uint8_t* field, uint32_t length, const uint8_t* begin, const uint8_t* end) {
  if (!field) return;
  if (field < begin || field > end || uint64_t(end - field) < length) abort();
}

void CheckDone(const KRESK_REPLY& reply, const uint8_t* bytes, uint32_t count) {
  if (reply.consumed < 1 || reply.consumed > count) abort();
  const uint8_t* end = bytes + reply.consumed;
  CheckSpan(reply.B, KRESK_NUMBER_SIZE, bytes, end);
  CheckSpan(reply.g, reply.lengthG, bytes, end);
  CheckSpan(reply.N, reply.lengthN, bytes, end);
  CheckSpan(reply.salt, KRESK_SALT_SIZE, bytes, end);
  CheckSpan(reply.extra, KRESK_CHALLENGE_EXTRA, bytes, end);
  CheckSpan(reply.M2, KRESK_HASH_SIZE, bytes, end);
  CheckSpan(reply.challenge, 16, bytes, end);
  CheckSpan(reply.realmBody, reply.realmSize, bytes, end);
  CheckSpan(reply.fileName, reply.nameLength, bytes, end);
  CheckSpan(reply.fileMd5, 16, bytes, end);
  CheckSpan(reply.data, reply.dataLength, bytes, end);
}

// Apart from the command byte, nothing of a reply that is not done is set.
void CheckCleared(const KRESK_REPLY& reply) {
  KRESK_REPLY empty;
  memset(&empty, 0, sizeof(empty));
  empty.command = reply.command;
  if (memcmp(&empty, &reply, sizeof(reply)) != 0) abort();
}

// Parses a copy of exactly count bytes, so that the sanitizer sees any read behind them.
KRESK_PARSE ParseCopy(const uint8_t* bytes, uint32_t count, KRESK_REPLY* reply, std::vector<uint8_t>* copy) {
  copy->assign(bytes, bytes + count);
  copy->shrink_to_fit();
  return KreskParseReply(count ? copy->data() : nullptr, count, reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> copy;
  uint32_t at = 0;
  while (true) {
    const uint8_t* bytes = data + at;
    uint32_t count = uint32_t(size) - at;
    KRESK_REPLY reply;
    KRESK_PARSE result = KreskParseReply(count ? bytes : nullptr, count, &reply);
    if (count == 0) {
      if (result != KRESK_PARSE_INCOMPLETE) abort();
      CheckCleared(reply);
      if (reply.command != 0) abort();
      break;
    }
    if (reply.command != bytes[0]) abort();
    if (result != KRESK_PARSE_DONE) {
      if (result != KRESK_PARSE_INCOMPLETE && result != KRESK_PARSE_MALFORMED) abort();
      CheckCleared(reply);
      break;
    }
    CheckDone(reply, bytes, count);

    // The reply alone parses the same, its fields pointing at the same offsets.
    KRESK_REPLY alone;
    if (ParseCopy(bytes, reply.consumed, &alone, &copy) != KRESK_PARSE_DONE) abort();
    CheckDone(alone, copy.data(), reply.consumed);
    if (alone.consumed != reply.consumed || alone.result != reply.result || alone.lengthG != reply.lengthG ||
        alone.lengthN != reply.lengthN || alone.realmSize != reply.realmSize || alone.realmCount != reply.realmCount ||
        alone.nameLength != reply.nameLength || alone.fileSize != reply.fileSize ||
        alone.dataLength != reply.dataLength || alone.loginValue != reply.loginValue) {
      abort();
    }
    if ((alone.data == nullptr) != (reply.data == nullptr)) abort();
    if (alone.data && alone.data - copy.data() != reply.data - bytes) abort();

    // Every shorter prefix is incomplete (all of them for small replies, a few for long ones).
    uint32_t n = reply.consumed;
    for (uint32_t cut = 0; cut < n; cut = n <= 512 ? cut + 1 : cut + n / 16 + 1) {
      KRESK_REPLY part;
      if (ParseCopy(bytes, cut, &part, &copy) != KRESK_PARSE_INCOMPLETE) abort();
      CheckCleared(part);
    }
    KRESK_REPLY last;
    if (ParseCopy(bytes, n - 1, &last, &copy) != KRESK_PARSE_INCOMPLETE) abort();

    at += reply.consumed;
  }
  return 0;
}
