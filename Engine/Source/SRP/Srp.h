// The client side of the login's SRP-6 password proof over SHA-1 (multiplier 3,
// session key interleaved as in RFC 2945).
//
// Every number travels and is hashed as a little-endian byte string: N, g and B as
// they arrive, A and S as 32 bytes padded with zeros at the high end. With I the
// account name and P the password (both upper case, as the link passes them):
//   x  = SHA-1(salt, SHA-1(I ":" P))          A = g^a mod N
//   u  = SHA-1(A, B)                          S = (B - 3 g^x)^(a + u x) mod N
//   K  = SrpInterleave(S)
//   M1 = SHA-1(SHA-1(N) xor SHA-1(g), SHA-1(I), salt, A, B, K)
//   M2 = SHA-1(A, M1, K)
// The server's values are outside data: every unacceptable value is a failure
// result, never an assertion.
//
// Threads: a state belongs to one link and is used on that link's network thread.
#pragma once

#include <cstdint>

#include "SRP/Digest/Sha1.h"

class SRandomGenerator;

#define SRP_NUMBER_SIZE 32u  // A, S and the largest N, g and salt
#define SRP_KEY_SIZE 40u     // the session key
#define SRP_HASH_SIZE 20u    // SHA-1 digests: M1, M2, the credential hashes

// One login's SRP values. hashIP is as good as the password for this account: it
// lives only from SrpSetCredentials to the end of SrpComputeClient.
struct SRP_CLIENT {
  uint8_t A[SRP_NUMBER_SIZE];     // the client's public value
  uint8_t K[SRP_KEY_SIZE];        // the session key
  uint8_t M1[SRP_HASH_SIZE];      // the client's proof
  uint8_t hashI[SRP_HASH_SIZE];   // SHA-1(account)
  uint8_t hashIP[SRP_HASH_SIZE];  // SHA-1(account ":" password)
  SHA1_CONTEXT m2Hash;            // running hash of the expected server proof M2
};

// Starts a login: m2Hash afresh, hashI and hashIP from the zero-terminated strings
// (no terminator hashed). Returns 0; -1 (state untouched) when either is null.
// A null state is fatal in every function here. No copy of the password remains in the state or on the stack; the
// caller wipes its own copies (SrpWipe) as soon as this returns.
int32_t SrpSetCredentials(SRP_CLIENT* state, const char* account, const char* password);

// Computes A, K and M1 from the server's challenge and extends m2Hash, taking the
// private exponent from generator. Returns 0 on success; -1 for unacceptable input
// (a missing value; N, g or salt not 1 to 32 bytes; B shorter than 31 bytes; N of
// fewer than 256 significant bits; g not in 2 .. N - 2; an unseeded or missing
// generator); -2 when B is 0 or not below N. On any failure A, K and M1 are zero.
// hashIP is wiped in every case: set the credentials again before another attempt.
int32_t SrpComputeClient(SRP_CLIENT* state, const uint8_t* N, uint32_t lengthN, const uint8_t* g, uint32_t lengthG,
                         const uint8_t* salt, uint32_t lengthSalt, const uint8_t* B, uint32_t lengthB,
                         SRandomGenerator* generator);

// Finishes m2Hash (consuming it) and compares it with the server's proof: 0 when
// equal, non-zero otherwise; -2 when length is not 20 or M2 is null (the hash is
// then left as it was).
int32_t SrpVerifyServerProof(SRP_CLIENT* state, const uint8_t* M2, uint32_t length);

// The session key of a little-endian byte string: its leading zero bytes (the
// least significant ones) skipped, one more dropped when an odd count is left; of
// the remaining bytes the even positions form E, the odd ones F; out is G[0], H[0],
// G[1], H[1] ... G[19], H[19] with G = SHA-1(E), H = SHA-1(F). bytes may be null
// only when length is 0.
void SrpInterleave(uint8_t out[SRP_KEY_SIZE], const uint8_t* bytes, uint32_t length);

// Fills privateBytes with random bytes and writes g^SHA-1(privateBytes, hashIP)
// mod N into publicBytes (little-endian, zero-filled). Returns 0; -1 when a pointer
// is null, a length is 0 or above 32, N is 0, the generator is unseeded or the
// result does not fit publicBytes (which is then zero). Uses hashIP, so it belongs
// between SrpSetCredentials and SrpComputeClient. Not used by the login.
int32_t SrpMakePublic(SRP_CLIENT* state, const uint8_t* N, uint32_t lengthN, const uint8_t* g, uint32_t lengthG,
                      uint8_t* privateBytes, uint32_t lengthPrivate, uint8_t* publicBytes, uint32_t lengthPublic,
                      SRandomGenerator* generator);
