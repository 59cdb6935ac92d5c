/*
 * Turns login fields into client messages and received bytes into a KRESK_REPLY. The builders
 * append fields in wire order to the caller's CDataStore; the two proof builders differ in their
 * front part and share one tail. On the way in, KreskParseReply clears the reply, reads the
 * command byte and hands one CKreskReader to the parser for that command, which checks for bytes
 * before it reads them. No state is kept between calls, so a reply that came in part is parsed
 * again from its first byte.
 */
#include "Kresk/KreskWire.h"

#include <cstdlib>
#include <cstring>

#include "Base/CDataStore.h"
#include "Kresk/KreskReader.h"
#include "SRP/Digest/Md5.h"
#include "SRP/Digest/Sha1.h"

namespace Kresk {

uint32_t KreskPackLetters(const char* letters) {
  uint32_t value = 0;
  if (!letters) return 0;
  // Each letter shifts the earlier ones up by a byte, so "enUS" gives 0x656E5553. A shorter string
  // ends at its terminator and fills only the low bytes.
  for (uint32_t i = 0; i < 4 && letters[i]; ++i) value = value * 256u + uint8_t(letters[i]);
  return value;
}

static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

uint32_t KreskLocaleCode() {
  // The environment's locale names look like "en_US.UTF-8"; the protocol wants "enUS".
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = getenv(name);
    if (!value || !*value) continue;
    // The tests run left to right and stop at the first mismatch, so a short value such as "C" is
    // not read past its terminator.
    if (IsLetter(value[0]) && IsLetter(value[1]) && value[2] == '_' && IsLetter(value[3]) && IsLetter(value[4])) {
      char code[5] = {value[0], value[1], value[3], value[4], 0};
      return KreskPackLetters(code);
    }
    // The first variable that is set and not empty decides alone: with LC_ALL "C" and LANG "de_DE"
    // the result is "enUS", not "deDE".
    break;
  }
  return KreskPackLetters("enUS");
}

void KreskPutChallenge(CDataStore* msg, uint8_t command, const KRESK_CLIENT_IDENTITY* identity, uint32_t localAddress,
                       const char* account) {
  size_t length = strlen(account);
  uint8_t n = length > 255 ? 255 : uint8_t(length);
  // The 16-bit size counts what follows it, hence the header less its first 4 bytes plus the name:
  // a 5-letter account gives 34 - 4 + 5 = 35.
  msg->Put8(command).Put8(uint8_t(0)).Put16(uint16_t(KRESK_CHALLENGE_HEADER - 4 + n));
  msg->Put32(identity->gameName);
  msg->Put8(identity->version[0]).Put8(identity->version[1]).Put8(identity->version[2]);
  msg->Put16(identity->build);
  msg->Put32(identity->platform).Put32(identity->os).Put32(identity->locale);
  msg->Put32(identity->timeZone);
  // The address is already in network order: its octets go out as they lie in memory.
  msg->PutData(&localAddress, 4);
  msg->Put8(n).PutData(account, n);
  static_assert(KRESK_CHALLENGE_HEADER == 1 + 1 + 2 + 4 + 3 + 2 + 4 + 4 + 4 + 4 + 4 + 1, "challenge layout");
}

// Writes the part common to both proofs. Entries go out field by field, because the struct in
// memory may hold padding that the 30-byte wire entry does not have. With count 0 the message ends
// at the count byte and entries is not read.
static void PutProofTail(CDataStore* msg, const uint8_t* input, const KRESK_PROOF_ENTRY* entries, uint8_t count) {
  msg->PutData(input, KRESK_PROOF_INPUT);
  msg->Put8(count);
  for (uint8_t i = 0; i < count; ++i) {
    msg->Put16(entries[i].kind).Put32(entries[i].value);
    msg->PutData(entries[i].tag, sizeof(entries[i].tag)).PutData(entries[i].digest, sizeof(entries[i].digest));
  }
}

void KreskPutLogonProof(CDataStore* msg, const uint8_t A[KRESK_NUMBER_SIZE], const uint8_t M1[KRESK_HASH_SIZE],
                        const uint8_t input[KRESK_PROOF_INPUT], const KRESK_PROOF_ENTRY* entries, uint8_t count) {
  msg->Put8(uint8_t(CMD_AUTH_LOGON_PROOF)).PutData(A, KRESK_NUMBER_SIZE).PutData(M1, KRESK_HASH_SIZE);
  PutProofTail(msg, input, entries, count);
}

void KreskPutReconnectProof(CDataStore* msg, const uint8_t R[16], const uint8_t digest[KRESK_HASH_SIZE],
                            const uint8_t input[KRESK_PROOF_INPUT], const KRESK_PROOF_ENTRY* entries, uint8_t count) {
  msg->Put8(uint8_t(CMD_AUTH_RECONNECT_PROOF)).PutData(R, 16).PutData(digest, KRESK_HASH_SIZE);
  PutProofTail(msg, input, entries, count);
}

void KreskPutRealmListRequest(CDataStore* msg) { msg->Put8(uint8_t(CMD_REALM_LIST)).Put32(uint32_t(0)); }

// The offset travels only with a resume; accepting from offset 0 and cancelling are single command
// bytes.
void KreskPutTransferReply(CDataStore* msg, bool accept, uint64_t offset) {
  if (!accept) {
    msg->Put8(uint8_t(CMD_XFER_CANCEL));
  } else if (offset) {
    msg->Put8(uint8_t(CMD_XFER_RESUME)).Put64(offset);
  } else {
    msg->Put8(uint8_t(CMD_XFER_ACCEPT));
  }
}

void KreskReconnectDigests(const char* account, uint32_t time, const uint8_t challenge[16],
                           const uint8_t key[KRESK_SESSION_KEY_SIZE], uint8_t R[16], uint8_t digest[KRESK_HASH_SIZE]) {
  uint32_t length = uint32_t(strlen(account));
  // Splitting by shifts fixes the byte order whatever the host's: 0x01020304 is hashed as 04 03 02
  // 01.
  uint8_t timeBytes[4] = {uint8_t(time), uint8_t(time >> 8), uint8_t(time >> 16), uint8_t(time >> 24)};
  MD5_CONTEXT md5;
  Md5Init(&md5);
  Md5Update(&md5, account, length);
  Md5Update(&md5, timeBytes, 4);
  Md5Final(R, &md5);
  SHA1_CONTEXT sha;
  Sha1Init(&sha);
  Sha1Update(&sha, account, length);
  // R is an input here, so the MD5 must be finished before this point. The account goes into both
  // hashes without its terminator.
  Sha1Update(&sha, R, 16);
  Sha1Update(&sha, challenge, 16);
  Sha1Update(&sha, key, KRESK_SESSION_KEY_SIZE);
  Sha1Final(digest, &sha);
}

namespace {

KRESK_PARSE ParseLogonChallenge(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(2)) return KRESK_PARSE_INCOMPLETE;
  if (r.U8() != 0) return KRESK_PARSE_MALFORMED;
  reply->result = r.U8();
  // A refusal ends after the result byte, so asking for more here would leave it incomplete for
  // ever.
  if (reply->result != 0) return KRESK_PARSE_DONE;
  // 32 bytes of B and the length of g. Each later check likewise covers a field of known length
  // together with the length byte behind it, so no length is read before it has arrived.
  if (!r.Need(33)) return KRESK_PARSE_INCOMPLETE;
  reply->B = r.Take(KRESK_NUMBER_SIZE);
  reply->lengthG = r.U8();
  if (!r.Need(uint64_t(reply->lengthG) + 1)) return KRESK_PARSE_INCOMPLETE;
  reply->g = r.Take(reply->lengthG);
  reply->lengthN = r.U8();
  if (!r.Need(uint64_t(reply->lengthN) + KRESK_SALT_SIZE + KRESK_CHALLENGE_EXTRA)) return KRESK_PARSE_INCOMPLETE;
  reply->N = r.Take(reply->lengthN);
  reply->salt = r.Take(KRESK_SALT_SIZE);
  reply->extra = r.Take(KRESK_CHALLENGE_EXTRA);
  return KRESK_PARSE_DONE;
}

KRESK_PARSE ParseLogonProof(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(1)) return KRESK_PARSE_INCOMPLETE;
  reply->result = r.U8();
  if (reply->result != 0) return KRESK_PARSE_DONE;
  if (!r.Need(KRESK_HASH_SIZE + 4)) return KRESK_PARSE_INCOMPLETE;
  reply->M2 = r.Take(KRESK_HASH_SIZE);
  reply->loginValue = r.U32();
  return KRESK_PARSE_DONE;
}

// The 33 bytes are the result, the 16-byte challenge and the 16 extra bytes. They are required
// whatever the result is, unlike in the logon challenge.
KRESK_PARSE ParseReconnectChallenge(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(33)) return KRESK_PARSE_INCOMPLETE;
  reply->result = r.U8();
  reply->challenge = r.Take(16);
  reply->extra = r.Take(KRESK_CHALLENGE_EXTRA);
  return KRESK_PARSE_DONE;
}

KRESK_PARSE ParseReconnectProof(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(1)) return KRESK_PARSE_INCOMPLETE;
  reply->result = r.U8();
  return KRESK_PARSE_DONE;
}

KRESK_PARSE ParseRealmList(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(2)) return KRESK_PARSE_INCOMPLETE;
  reply->realmSize = r.U16();
  if (!r.Need(reply->realmSize)) return KRESK_PARSE_INCOMPLETE;
  // The check above has shown that realmSize more bytes exist, so end lies within the buffer. An
  // empty list of size 5 starts at position 3 and has end 8: 4 bytes skipped and a count of 0 land
  // exactly there.
  uint32_t end = r.pos + reply->realmSize;
  reply->realmBody = r.bytes + r.pos;
  // The whole announced reply is there: from here on a shortfall is malformed.
  if (reply->realmSize < 5) return KRESK_PARSE_MALFORMED;
  r.pos += 4;
  reply->realmCount = r.U8();
  // Entries are only walked, not stored: 5 fixed bytes, two strings and 4 fixed bytes each. The
  // walk proves that realmCount entries fit in realmBody before a caller relies on the two
  // together.
  for (uint32_t i = 0; i < reply->realmCount; ++i) {
    if (uint64_t(r.pos) + 5 > end) return KRESK_PARSE_MALFORMED;
    r.pos += 5;
    if (!r.SkipString(end) || !r.SkipString(end)) return KRESK_PARSE_MALFORMED;
    if (uint64_t(r.pos) + 4 > end) return KRESK_PARSE_MALFORMED;
    r.pos += 4;
  }
  // Bytes left over behind the last entry are as malformed as missing ones.
  return r.pos == end ? KRESK_PARSE_DONE : KRESK_PARSE_MALFORMED;
}

KRESK_PARSE ParseTransferInitiate(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(1)) return KRESK_PARSE_INCOMPLETE;
  reply->nameLength = r.U8();
  // The 24 bytes behind the name are the 8-byte size and the 16-byte MD5.
  if (!r.Need(uint64_t(reply->nameLength) + 24)) return KRESK_PARSE_INCOMPLETE;
  reply->fileName = r.Take(reply->nameLength);
  reply->fileSize = r.U64();
  reply->fileMd5 = r.Take(16);
  return KRESK_PARSE_DONE;
}

KRESK_PARSE ParseTransferData(CKreskReader& r, KRESK_REPLY* reply) {
  if (!r.Need(2)) return KRESK_PARSE_INCOMPLETE;
  reply->dataLength = r.U16();
  if (!r.Need(reply->dataLength)) return KRESK_PARSE_INCOMPLETE;
  reply->data = r.Take(reply->dataLength);
  return KRESK_PARSE_DONE;
}

}  // namespace

KRESK_PARSE KreskParseReply(const uint8_t* bytes, uint32_t count, KRESK_REPLY* reply) {
  // Parsers fill only the fields of their own command, so this clearing is what makes the others
  // zero or null.
  memset(reply, 0, sizeof(*reply));
  if (count == 0) return KRESK_PARSE_INCOMPLETE;
  CKreskReader r{bytes, count, 0};
  reply->command = r.U8();
  KRESK_PARSE result;
  switch (reply->command) {
    case CMD_AUTH_LOGON_CHALLENGE: result = ParseLogonChallenge(r, reply); break;
    case CMD_AUTH_LOGON_PROOF: result = ParseLogonProof(r, reply); break;
    case CMD_AUTH_RECONNECT_CHALLENGE: result = ParseReconnectChallenge(r, reply); break;
    case CMD_AUTH_RECONNECT_PROOF: result = ParseReconnectProof(r, reply); break;
    case CMD_REALM_LIST: result = ParseRealmList(r, reply); break;
    case CMD_XFER_INITIATE: result = ParseTransferInitiate(r, reply); break;
    case CMD_XFER_DATA: result = ParseTransferData(r, reply); break;
    default: return KRESK_PARSE_MALFORMED;
  }
  if (result == KRESK_PARSE_DONE) {
    // The reader started at the command byte, so its position is the length of the whole reply and
    // the offset of the next one.
    reply->consumed = r.pos;
  } else {
    // Nothing of an incomplete or malformed reply is handed on.
    uint8_t command = reply->command;
    memset(reply, 0, sizeof(*reply));
    reply->command = command;
  }
  return result;
}

}  // namespace Kresk
