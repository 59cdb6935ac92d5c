/*
 * Carries out the client side of an SRP-6 login on an SRP_CLIENT. The calls have a fixed order:
 * SrpSetCredentials stores the hashes of the account and password and starts the M2 hash,
 * SrpComputeClient derives A, K and M1 and feeds them to that hash, and SrpVerifyServerProof
 * finishes it and compares. Secrets are wiped as soon as the next step no longer needs them, so
 * another login has to begin with SrpSetCredentials again.
 */
#include "SRP/Srp.h"

#include <cstring>

#include "SErr.h"
#include "SRP/SRandomGenerator.h"
#include "SRP/SrpBig.h"
#include "SRP/SrpWipe.h"

namespace {

// The multiplier k of SRP-6.
constexpr uint32_t MULTIPLIER = 3;
// Smallest accepted modulus: anything shorter makes the proof breakable offline.
constexpr uint32_t MIN_MODULUS_BITS = 256;
// B may arrive with its top byte dropped when that byte is zero.
constexpr uint32_t MIN_B_LENGTH = SRP_NUMBER_SIZE - 1;

bool LengthOk(const uint8_t* bytes, uint32_t length) { return bytes && length >= 1 && length <= SRP_NUMBER_SIZE; }

// Hashes two byte ranges as if joined. The second may be null with length 0, because an update of
// no bytes returns before touching its data.
void Sha1Two(uint8_t digest[SRP_HASH_SIZE], const void* first, uint32_t firstLength, const void* second,
             uint32_t secondLength) {
  SHA1_CONTEXT context;
  Sha1Init(&context);
  Sha1Update(&context, first, firstLength);
  Sha1Update(&context, second, secondLength);
  Sha1Final(digest, &context);
  // The context's last block may hold secret bytes.
  SrpWipe(&context, sizeof(context));
}

// The numbers of one computation, freed (and overwritten by the allocator) together.
struct Numbers {
  BigData* items[16] = {};
  uint32_t count = 0;
  BigData* Add(BigData* number) {
    BRASK_ASSERT(count < sizeof(items) / sizeof(items[0]));
    // ComputeClient registers 13 numbers, so code that adds more than three must enlarge items.
    items[count++] = number;
    return number;
  }
  // Runs on every return, which is why the early rejections in the functions below need no cleanup
  // of their own.
  ~Numbers() {
    for (uint32_t i = 0; i < count; ++i) BigDelete(items[i]);
  }
};

}  // namespace

// Stores SHA-1(account) and SHA-1(account ":" password). Both strings are hashed exactly as
// passed, so any change of letter case is up to the caller. A null string returns -1 with the
// state untouched.
int32_t SrpSetCredentials(SRP_CLIENT* state, const char* account, const char* password) {
  BRASK_ASSERT(state);
  if (!account || !password) return -1;
  // Only started here: ComputeClient appends to it without initialising it, so each computation
  // needs a fresh call to this function.
  Sha1Init(&state->m2Hash);
  uint32_t accountLength = static_cast<uint32_t>(strlen(account));
  SHA1_CONTEXT context;
  Sha1Init(&context);
  Sha1Update(&context, account, accountLength);
  Sha1Final(state->hashI, &context);
  Sha1Init(&context);
  Sha1Update(&context, account, accountLength);
  Sha1Update(&context, ":", 1);
  Sha1Update(&context, password, static_cast<uint32_t>(strlen(password)));
  Sha1Final(state->hashIP, &context);
  // The digest's block buffer still holds the tail of the password.
  SrpWipe(&context, sizeof(context));
  return 0;
}

// Returns 0 on success, -1 for unusable parameters or an unseeded generator, and -2 for a B that
// is zero or not below N. The checks come before any random bytes are drawn.
static int32_t ComputeClient(SRP_CLIENT* state, const uint8_t* N, uint32_t lengthN, const uint8_t* g, uint32_t lengthG,
                             const uint8_t* salt, uint32_t lengthSalt, const uint8_t* B, uint32_t lengthB,
                             SRandomGenerator* generator) {
  if (!LengthOk(N, lengthN) || !LengthOk(g, lengthG) || !LengthOk(salt, lengthSalt)) return -1;
  if (!B || lengthB < MIN_B_LENGTH) return -1;
  if (!generator || !generator->IsSeeded()) return -1;

  Numbers numbers;
  BigData* n = numbers.Add(BigFromBytes(N, lengthN));
  BigData* gen = numbers.Add(BigFromBytes(g, lengthG));
  BigData* b = numbers.Add(BigFromBytes(B, lengthB));
  BigData* scratch = numbers.Add(BigNew(0));

  if (BigBitLength(n) < MIN_MODULUS_BITS) return -1;
  // 0, 1 and N - 1 (and their equivalents above N) confine A and S to a handful of
  // values a forged server could predict without knowing the password.
  BigAddU32(scratch, gen, 2);
  // Accepts g from 2 to N - 2. Testing g + 2 against N avoids a subtraction that could borrow.
  if (BigCompareU32(gen, 2) < 0 || BigCompare(scratch, n) > 0) return -1;
  // Only now is B reduced; B < N also keeps every subtraction below free of borrows.
  if (BigCompareU32(b, 0) == 0 || BigCompare(b, n) >= 0) return -2;

  uint8_t digest[SRP_HASH_SIZE];
  // x = SHA-1(salt, SHA-1(account ":" password)), the private value that ties the salt to the
  // password.
  Sha1Two(digest, salt, lengthSalt, state->hashIP, SRP_HASH_SIZE);
  BigData* x = numbers.Add(BigFromBytes(digest, SRP_HASH_SIZE));
  SrpWipe(digest, sizeof(digest));
  BigData* gx = numbers.Add(BigNew(0));
  BigPowMod(gx, gen, x, n);

  uint8_t h[SRP_HASH_SIZE];
  uint8_t hashG[SRP_HASH_SIZE];
  // h becomes SHA-1(N) xor SHA-1(g). The bytes are hashed as received, so leading or trailing zero
  // bytes in N or g change M1, though not the arithmetic.
  Sha1Two(h, N, lengthN, nullptr, 0);
  Sha1Two(hashG, g, lengthG, nullptr, 0);
  for (uint32_t i = 0; i < SRP_HASH_SIZE; ++i) h[i] ^= hashG[i];

  uint8_t aBytes[SRP_NUMBER_SIZE];
  generator->Generate(aBytes, sizeof(aBytes));
  BigData* a = numbers.Add(BigFromBytes(aBytes, sizeof(aBytes)));
  SrpWipe(aBytes, sizeof(aBytes));
  // Makes the exponent at least the bit length of N. As g is 2 or more, g^a then exceeds N and is
  // always reduced: with 256 bits, even 2^256 is larger than N. Without this, a tiny a could be
  // read off A as a plain logarithm.
  BigAddU32(a, a, BigBitLength(n));

  BigData* publicA = numbers.Add(BigNew(0));
  BigPowMod(publicA, gen, a, n);
  // N has at most 32 bytes, so A always fits.
  BigToBytes(publicA, state->A, SRP_NUMBER_SIZE);

  // A is hashed at its full 32 bytes and B at the length received, so a 31-byte B is not padded
  // first. Both ends must hash the same bytes to agree on u.
  Sha1Two(digest, state->A, SRP_NUMBER_SIZE, B, lengthB);
  BigData* u = numbers.Add(BigFromBytes(digest, SRP_HASH_SIZE));

  // B' = (B - 3 g^x) mod N as B + 3 (N - g^x): g^x < N and B < N, so no step borrows.
  BigData* t = numbers.Add(BigNew(0));
  BigSub(t, n, gx);
  BigData* base = numbers.Add(BigNew(0));
  BigAdd(base, b, t);
  // The addition above counted t once, so two more make three. With N = 23, g^x = 5 and B = 4, t
  // is 18 and the sum 58, which reduces to 12, the same as 4 - 15 modulo 23.
  for (uint32_t i = 1; i < MULTIPLIER; ++i) BigAdd(base, base, t);
  BigMod(base, base, n);

  BigData* e = numbers.Add(BigNew(0));
  // S = base^(a + u * x) mod N. The exponent is left unreduced, since N is not the modulus that
  // applies to exponents.
  BigMul(e, x, u);
  BigAdd(e, e, a);
  BigData* s = numbers.Add(BigNew(0));
  BigPowMod(s, base, e, n);
  uint8_t sBytes[SRP_NUMBER_SIZE];
  BigToBytes(s, sBytes, SRP_NUMBER_SIZE);
  SrpInterleave(state->K, sBytes, SRP_NUMBER_SIZE);
  SrpWipe(sBytes, sizeof(sBytes));

  // M1 = SHA-1(h, SHA-1(account), salt, A, B, K). The order and lengths are part of the protocol,
  // and the server must hash the same sequence to accept the proof.
  SHA1_CONTEXT m1Hash;
  Sha1Init(&m1Hash);
  Sha1Update(&m1Hash, h, SRP_HASH_SIZE);
  Sha1Update(&m1Hash, state->hashI, SRP_HASH_SIZE);
  Sha1Update(&m1Hash, salt, lengthSalt);
  Sha1Update(&m1Hash, state->A, SRP_NUMBER_SIZE);
  Sha1Update(&m1Hash, B, lengthB);
  Sha1Update(&m1Hash, state->K, SRP_KEY_SIZE);
  Sha1Final(state->M1, &m1Hash);
  SrpWipe(&m1Hash, sizeof(m1Hash));

  // Prepares the expected M2 = SHA-1(A, M1, K), so M1 must be final by now. The digest is left
  // open for SrpVerifyServerProof to finish.
  Sha1Update(&state->m2Hash, state->A, SRP_NUMBER_SIZE);
  Sha1Update(&state->m2Hash, state->M1, SRP_HASH_SIZE);
  Sha1Update(&state->m2Hash, state->K, SRP_KEY_SIZE);
  return 0;
}

int32_t SrpComputeClient(SRP_CLIENT* state, const uint8_t* N, uint32_t lengthN, const uint8_t* g, uint32_t lengthG,
                         const uint8_t* salt, uint32_t lengthSalt, const uint8_t* B, uint32_t lengthB,
                         SRandomGenerator* generator) {
  BRASK_ASSERT(state);
  int32_t result = ComputeClient(state, N, lengthN, g, lengthG, salt, lengthSalt, B, lengthB, generator);
  // The password equivalent is not needed past this point.
  SrpWipe(state->hashIP, SRP_HASH_SIZE);
  // The helper can fail at several points, so wiping here leaves no values from an earlier
  // computation for a caller to send by mistake.
  if (result != 0) {
    SrpWipe(state->A, SRP_NUMBER_SIZE);
    SrpWipe(state->K, SRP_KEY_SIZE);
    SrpWipe(state->M1, SRP_HASH_SIZE);
  }
  return result;
}

// Returns 0 when the proof matches, 1 when it differs and -2 for a null or wrongly sized M2. The
// -2 case leaves the state alone, but a real comparison consumes m2Hash, so a state can be checked
// only once.
int32_t SrpVerifyServerProof(SRP_CLIENT* state, const uint8_t* M2, uint32_t length) {
  BRASK_ASSERT(state);
  if (length != SRP_HASH_SIZE || !M2) return -2;
  uint8_t expected[SRP_HASH_SIZE];
  Sha1Final(expected, &state->m2Hash);
  SrpWipe(&state->m2Hash, sizeof(state->m2Hash));
  // Compared in full, without an early exit.
  uint32_t difference = 0;
  // Any differing bit stays set in difference, so the time taken does not reveal how many leading
  // bytes matched.
  for (uint32_t i = 0; i < SRP_HASH_SIZE; ++i) difference |= uint32_t(expected[i] ^ M2[i]);
  SrpWipe(expected, sizeof(expected));
  return difference ? 1 : 0;
}

void SrpInterleave(uint8_t out[SRP_KEY_SIZE], const uint8_t* bytes, uint32_t length) {
  BRASK_ASSERT(out);
  BRASK_ASSERT(bytes || !length);
  // Leading zero bytes are skipped, then one more byte if the rest is odd, so the remainder splits
  // into pairs. The bytes 00 00 05 06 07 become 06 07, with 06 in the even half and 07 in the odd.
  while (length && *bytes == 0) {
    ++bytes;
    --length;
  }
  if (length & 1) {
    ++bytes;
    --length;
  }
  SHA1_CONTEXT even;
  SHA1_CONTEXT odd;
  Sha1Init(&even);
  Sha1Init(&odd);
  // The halves go through the digests in pieces, so any length works.
  uint8_t evenPiece[32];
  uint8_t oddPiece[32];
  for (uint32_t at = 0; at < length;) {
    uint32_t pieceLength = 0;
    // The length is even by now, so bytes[at + 1] stays in range. A 32-byte S without leading
    // zeros fills 16 places of each piece in one pass.
    for (; at < length && pieceLength < sizeof(evenPiece); at += 2, ++pieceLength) {
      evenPiece[pieceLength] = bytes[at];
      oddPiece[pieceLength] = bytes[at + 1];
    }
    Sha1Update(&even, evenPiece, pieceLength);
    Sha1Update(&odd, oddPiece, pieceLength);
  }
  uint8_t G[SRP_HASH_SIZE];
  uint8_t H[SRP_HASH_SIZE];
  Sha1Final(G, &even);
  Sha1Final(H, &odd);
  // The two 20-byte digests alternate in the 40-byte key: G[0], H[0], G[1], H[1] and so on.
  for (uint32_t i = 0; i < SRP_HASH_SIZE; ++i) {
    out[2 * i] = G[i];
    out[2 * i + 1] = H[i];
  }
  SrpWipe(evenPiece, sizeof(evenPiece));
  SrpWipe(oddPiece, sizeof(oddPiece));
  SrpWipe(&even, sizeof(even));
  SrpWipe(&odd, sizeof(odd));
  SrpWipe(G, sizeof(G));
  SrpWipe(H, sizeof(H));
}

// Draws privateBytes from the generator and writes g^SHA-1(privateBytes, hashIP) mod N to
// publicBytes, the same form as g^x in ComputeClient with privateBytes as the salt. It needs
// hashIP, so it must run after SrpSetCredentials and before SrpComputeClient, which wipes it.
int32_t SrpMakePublic(SRP_CLIENT* state, const uint8_t* N, uint32_t lengthN, const uint8_t* g, uint32_t lengthG,
                      uint8_t* privateBytes, uint32_t lengthPrivate, uint8_t* publicBytes, uint32_t lengthPublic,
                      SRandomGenerator* generator) {
  BRASK_ASSERT(state);
  if (!LengthOk(N, lengthN) || !LengthOk(g, lengthG) || !LengthOk(privateBytes, lengthPrivate) ||
      !LengthOk(publicBytes, lengthPublic))
    return -1;
  if (!generator || !generator->IsSeeded()) return -1;
  Numbers numbers;
  BigData* n = numbers.Add(BigFromBytes(N, lengthN));
  // A zero modulus is turned away before BigPowMod would have to reduce by it.
  if (BigCompareU32(n, 0) == 0) return -1;
  BigData* gen = numbers.Add(BigFromBytes(g, lengthG));
  generator->Generate(privateBytes, lengthPrivate);
  uint8_t digest[SRP_HASH_SIZE];
  Sha1Two(digest, privateBytes, lengthPrivate, state->hashIP, SRP_HASH_SIZE);
  BigData* exponent = numbers.Add(BigFromBytes(digest, SRP_HASH_SIZE));
  SrpWipe(digest, sizeof(digest));
  BigData* result = numbers.Add(BigNew(0));
  BigPowMod(result, gen, exponent, n);
  // A result longer than the caller's buffer counts as a failure, and the buffer is cleared so
  // that a cut-off number is not used.
  if (BigToBytes(result, publicBytes, lengthPublic) > lengthPublic) {
    SrpWipe(publicBytes, lengthPublic);
    return -1;
  }
  return 0;
}
