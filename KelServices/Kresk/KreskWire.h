// The Kresk login protocol's wire format, as pure functions over byte buffers: the
// command ids, the packed-letter values, the builders of every client message and
// the parser of every server reply. Nothing here touches a connection, a lock or a
// thread, so the parser can be driven directly by tests and a fuzzer.
//
// Every message is one command byte followed by fields of fixed or self-described
// width, integers little-endian, no length prefix and no cipher. Replies are outside
// data: the parser checks every length against the bytes it was given and never
// asserts on them.
#pragma once

#include <cstdint>

class CDataStore;

namespace Kresk {

// Command ids (the first byte of every message).
enum : uint8_t {
  CMD_AUTH_LOGON_CHALLENGE = 0x00,
  CMD_AUTH_LOGON_PROOF = 0x01,
  CMD_AUTH_RECONNECT_CHALLENGE = 0x02,
  CMD_AUTH_RECONNECT_PROOF = 0x03,
  CMD_REALM_LIST = 0x10,
  CMD_XFER_INITIATE = 0x30,
  CMD_XFER_DATA = 0x31,
  CMD_XFER_ACCEPT = 0x32,
  CMD_XFER_RESUME = 0x33,
  CMD_XFER_CANCEL = 0x34,
};

#define KRESK_DEFAULT_PORT 3724u
#define KRESK_ACCOUNT_MAX 63u  // characters of an account name kept
#define KRESK_SESSION_KEY_SIZE 40u
#define KRESK_CHALLENGE_EXTRA 16u  // bytes handed on with a challenge reply
#define KRESK_SALT_SIZE 32u
#define KRESK_NUMBER_SIZE 32u  // B and A
#define KRESK_HASH_SIZE 20u
#define KRESK_PROOF_INPUT 20u  // the caller's 20 bytes of a proof
#define KRESK_MAX_RESULT 12u   // server result codes passed on unchanged; others become 255

// Fixed sizes of the client messages (the logon challenge's header: all but the name).
#define KRESK_CHALLENGE_HEADER 34u
#define KRESK_LOGON_PROOF_HEADER 74u
#define KRESK_RECONNECT_PROOF_HEADER 58u
#define KRESK_PROOF_ENTRY_SIZE 30u

// One entry of a proof: u16, u32, 4 bytes, 20 bytes (30 bytes on the wire).
struct KRESK_PROOF_ENTRY {
  uint16_t kind;
  uint32_t value;
  uint8_t tag[4];
  uint8_t digest[20];
};
static_assert(2 + 4 + sizeof(KRESK_PROOF_ENTRY::tag) + sizeof(KRESK_PROOF_ENTRY::digest) == KRESK_PROOF_ENTRY_SIZE,
              "a proof entry is 30 bytes on the wire");
static_assert(1 + KRESK_NUMBER_SIZE + KRESK_HASH_SIZE + KRESK_PROOF_INPUT + 1 == KRESK_LOGON_PROOF_HEADER,
              "logon proof layout");
static_assert(1 + 16 + KRESK_HASH_SIZE + KRESK_PROOF_INPUT + 1 == KRESK_RECONNECT_PROOF_HEADER,
              "reconnect proof layout");

// The client's identity in a challenge.
struct KRESK_CLIENT_IDENTITY {
  uint32_t gameName;   // packed letters
  uint8_t version[3];  // major, minor, patch
  uint16_t build;
  uint32_t platform;  // packed letters
  uint32_t os;        // packed letters
  uint32_t locale;    // packed letters
  int32_t timeZone;   // minutes east of UTC
};

// The value of at most four letters, the first most significant ("x86" gives
// 0x00783836). Null gives 0; letters behind the fourth are ignored.
uint32_t KreskPackLetters(const char* letters);

// The packed first four letters of the process's locale code ("enUS" for the
// en_US locale of the environment; "enUS" when none is set or it does not parse).
uint32_t KreskLocaleCode();

// --- Builders: each appends one whole message to a store that is being written.

// A logon (command CMD_AUTH_LOGON_CHALLENGE) or reconnect challenge. account is
// sent as given (the caller upper-cases it); at most 255 bytes, longer is cut.
void KreskPutChallenge(CDataStore* msg, uint8_t command, const KRESK_CLIENT_IDENTITY* identity, uint32_t localAddress,
                       const char* account);
// The logon proof: A (32), M1 (20), input (20), the entries.
void KreskPutLogonProof(CDataStore* msg, const uint8_t A[KRESK_NUMBER_SIZE], const uint8_t M1[KRESK_HASH_SIZE],
                        const uint8_t input[KRESK_PROOF_INPUT], const KRESK_PROOF_ENTRY* entries, uint8_t count);
// The reconnect proof: R (16), its digest (20), input (20), the entries.
void KreskPutReconnectProof(CDataStore* msg, const uint8_t R[16], const uint8_t digest[KRESK_HASH_SIZE],
                            const uint8_t input[KRESK_PROOF_INPUT], const KRESK_PROOF_ENTRY* entries, uint8_t count);
void KreskPutRealmListRequest(CDataStore* msg);
// CMD_XFER_CANCEL when accept is false; else CMD_XFER_RESUME with a non-zero offset,
// CMD_XFER_ACCEPT with 0.
void KreskPutTransferReply(CDataStore* msg, bool accept, uint64_t offset);

// The reconnect proof's values: R = MD5(account, time as 4 bytes), digest = SHA-1(
// account, R, challenge (16), key (40)).
void KreskReconnectDigests(const char* account, uint32_t time, const uint8_t challenge[16],
                           const uint8_t key[KRESK_SESSION_KEY_SIZE], uint8_t R[16], uint8_t digest[KRESK_HASH_SIZE]);

// --- Parser.

enum KRESK_PARSE : int32_t {
  KRESK_PARSE_INCOMPLETE = 0,  // more bytes needed; nothing consumed
  KRESK_PARSE_MALFORMED = 1,   // unknown command byte or framing that does not add up
  KRESK_PARSE_DONE = 2,        // one whole reply; consumed gives its length
};

// One parsed reply. Pointers point into the parsed bytes and are valid as long as
// they are; fields not carried by the command are zero or null.
struct KRESK_REPLY {
  uint8_t command;
  uint32_t consumed;  // bytes of the whole reply, command byte included
  uint8_t result;     // challenges and proofs
  // CMD_AUTH_LOGON_CHALLENGE with result 0
  const uint8_t* B;  // 32 bytes
  const uint8_t* g;
  uint8_t lengthG;
  const uint8_t* N;
  uint8_t lengthN;
  const uint8_t* salt;   // 32 bytes
  const uint8_t* extra;  // 16 bytes (also the reconnect challenge's second 16)
  // CMD_AUTH_LOGON_PROOF with result 0
  const uint8_t* M2;  // 20 bytes
  uint32_t loginValue;
  // CMD_AUTH_RECONNECT_CHALLENGE
  const uint8_t* challenge;  // 16 bytes
  // CMD_REALM_LIST: the bytes behind the size field (u32, count, entries)
  const uint8_t* realmBody;
  uint16_t realmSize;
  uint8_t realmCount;
  // CMD_XFER_INITIATE
  const uint8_t* fileName;  // nameLength bytes, no terminator
  uint8_t nameLength;
  uint64_t fileSize;
  const uint8_t* fileMd5;  // 16 bytes
  // CMD_XFER_DATA
  const uint8_t* data;
  uint16_t dataLength;
};

// Parses the reply at the front of bytes (count of them; bytes may be null only when
// count is 0). reply is always cleared first; command is set when a byte was there.
// Never reads outside [bytes, bytes + count).
KRESK_PARSE KreskParseReply(const uint8_t* bytes, uint32_t count, KRESK_REPLY* reply);

// Server result code as the link reports it: unchanged up to 12, else 255.
inline uint8_t KreskResultCode(uint8_t result) { return result > KRESK_MAX_RESULT ? 255 : result; }

}  // namespace Kresk
