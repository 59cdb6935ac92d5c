// The login's SRP client: the random generator, the key interleave, proof vectors
// computed from the server's side (srp_vectors.py), a live round trip against a
// server computation of this test, and every rejected server value.
#include "SRP/Srp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SBig.h"
#include "SRP/SRandomGenerator.h"
#include "SRP/SrpOsRandom.h"

namespace {

using Bytes = std::vector<uint8_t>;

// account and password are plain text. N, g, salt, B, seed, A, K, M1 and M2 are hex strings that
// the tests decode with FromHex, in the byte order in which they are sent and hashed.
struct SrpVector {
  const char* account;
  const char* password;
  const char* N;
  const char* g;
  const char* salt;
  const char* B;
  const char* seed;  // generator seed bytes
  const char* A;
  const char* K;
  const char* M1;
  const char* M2;
  const char* S;  // the shared secret, for the record
};

// input may be empty, which stands for a secret of length 0.
struct InterleaveVector {
  const char* input;
  const char* key;
};

#include "SrpVectors.inc"

// Digits must be lower case, since letters are taken relative to 'a'. "3f" gives 3 << 4 | 15 =
// 0x3F, and byte order is kept as written.
Bytes FromHex(const char* text) {
  Bytes out;
  auto nibble = [](char c) { return uint8_t(c <= '9' ? c - '0' : c - 'a' + 10); };
  // Testing text[i] first keeps the loop from reading past the terminator; an unpaired last digit
  // is ignored.
  for (size_t i = 0; text[i] && text[i + 1]; i += 2) out.push_back(uint8_t(nibble(text[i]) << 4 | nibble(text[i + 1])));
  return out;
}

// Hashes the parts as one continuous string, with no separators or lengths between them, which is
// what the protocol's H(a, b) means. An empty list gives the digest of the empty string.
Bytes Sha1Of(const std::vector<Bytes>& parts) {
  SHA1_CONTEXT context;
  Sha1Init(&context);
  for (const Bytes& part : parts) Sha1Update(&context, part.data(), uint32_t(part.size()));
  Bytes digest(SHA1_DIGEST_SIZE);
  Sha1Final(digest.data(), &context);
  return digest;
}

Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

bool AllZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (bytes[i]) return false;
  return true;
}

// --- The server's side, written from the protocol description with the base
// library's numbers directly.

struct Big {
  // Owned by this object and freed in its destructor, so a Big is used in place or through p and
  // not copied.
  BigData* p = nullptr;
  Big() { SBigNew(&p); }
  // Delegating to Big() first makes sure the number exists before it is filled.
  explicit Big(const Bytes& bytes) : Big() { SBigFromBinary(p, bytes.data(), uint32_t(bytes.size())); }
  explicit Big(uint32_t value) : Big() { SBigFromUnsigned(p, value); }
  ~Big() { SBigDel(p); }
  // The buffer starts as zeros, so a short value is padded at its high end: 1 in 4 bytes is 01 00
  // 00 00. The caller picks a size that holds the value.
  Bytes Le(uint32_t size) const {
    Bytes out(size, 0);
    SBigToBinaryBuffer(p, out.data(), size, nullptr);
    return out;
  }
};

// The server's own version of the interleave, kept apart from SrpInterleave so that the two check
// each other. For {0, 5, 6, 7} the zero is skipped, three bytes remain, the 5 is dropped, and the
// halves are {6} and {7}.
Bytes ServerKey(const Bytes& s) {
  size_t first = 0;
  while (first < s.size() && s[first] == 0) ++first;
  // An even remainder is also what keeps s[i + 1] in range in the loop below.
  if ((s.size() - first) % 2) ++first;
  Bytes even, odd;
  for (size_t i = first; i < s.size(); i += 2) {
    even.push_back(s[i]);
    odd.push_back(s[i + 1]);
  }
  Bytes g = Sha1Of({even}), h = Sha1Of({odd}), key;
  for (size_t i = 0; i < 20; ++i) {
    key.push_back(g[i]);
    key.push_back(h[i]);
  }
  return key;
}

// Plays the server for one login. The constructor registers the account and prepares the
// challenge; Derive can run only afterwards, once the client's A is known. N, g, salt and B go to
// the client, while bPrivate and verifier stay here.
struct Server {
  Bytes N, g, salt, B, bPrivate, verifier;
  // Registers the account: v = g^x with x = H(salt, H(I ":" P)); then picks b.
  Server(const Bytes& n, const Bytes& gen, const Bytes& s, const char* account, const char* password)
      : N(n), g(gen), salt(s) {
    Bytes x = Sha1Of({salt, Sha1Of({Text(account), Text(":"), Text(password)})});
    Big bn(N), bg(g), bx(x), v;
    SBigPowMod(v.p, bg.p, bx.p, bn.p);
    verifier = v.Le(32);
    bPrivate.resize(32);
    // A non-fatal EXPECT, because googletest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(SrpOsRandom(bPrivate.data(), 32));
    // B = (3v + g^b) mod N. The client knows x and can subtract 3 g^x, which leaves g^b.
    Big bb(bPrivate), gb, kv, three(3u), sum;
    SBigPowMod(gb.p, bg.p, bb.p, bn.p);
    SBigMul(kv.p, three.p, v.p);
    SBigAdd(sum.p, kv.p, gb.p);
    SBigMod(sum.p, sum.p, bn.p);
    // Fixed at 32 bytes because the same string is sent and hashed: dropping a zero top byte on
    // one side would change u and M1.
    B = sum.Le(32);
  }
  // S = (A v^u)^b, K, and the client's expected proof M1.
  void Derive(const Bytes& account, const Bytes& A, Bytes* key, Bytes* m1) const {
    Bytes u = Sha1Of({A, B});
    Big bn(N), ba(A), bv(verifier), bu(u), bb(bPrivate), vu, base, s;
    // Both sides reach g^(b(a + ux)): here as (g^a · v^u)^b with v = g^x, at the client as
    // (g^b)^(a + ux). They agree only when the password behind v is the client's.
    SBigPowMod(vu.p, bv.p, bu.p, bn.p);
    SBigMulMod(base.p, ba.p, vu.p, bn.p);
    SBigPowMod(s.p, base.p, bb.p, bn.p);
    *key = ServerKey(s.Le(32));
    // N and g are hashed in the exact length they were given, so padding either would change M1.
    Bytes hn = Sha1Of({N}), hg = Sha1Of({g});
    for (size_t i = 0; i < 20; ++i) hn[i] ^= hg[i];
    *m1 = Sha1Of({hn, Sha1Of({account}), salt, A, B, *key});
  }
};

Bytes Span(const uint8_t* bytes, size_t count) { return Bytes(bytes, bytes + count); }

// --- The generator

TEST(SRandomGenerator, StreamAfterSeedingMatchesVectors) {
  Bytes expected = FromHex(kGeneratorStream);
  // Every split adds up to 45 bytes, two full 20-byte blocks and 5 bytes of a third. However the
  // requests are cut, the joined output must be the same stream. The 0 checks that an empty
  // request consumes nothing.
  const std::vector<std::vector<uint32_t>> splits = {{45}, {5, 15, 25}, {20, 20, 5}, {1, 19, 1, 24}, {0, 7, 7, 31}};
  for (const auto& split : splits) {
    SRandomGenerator generator;
    generator.SeedFromBytes("generator", 9);
    Bytes got;
    for (uint32_t count : split) {
      // The extra byte is a guard: Generate must leave its 0xAB alone. It also keeps the vector
      // non-empty when count is 0.
      Bytes piece(count + 1, 0xAB);
      generator.Generate(piece.data(), count);
      EXPECT_EQ(piece[count], 0xAB) << "wrote past the count";
      got.insert(got.end(), piece.begin(), piece.begin() + count);
    }
    EXPECT_EQ(got, expected);
  }
}

// Reads the generator's fields directly, so it fixes the seeding layout as well as the output:
// seed and seedCopy both hold SHA-1 of the seed bytes, output is zero and no bytes are available
// yet.
TEST(SRandomGenerator, FirstBlockIsSeedZerosSeedAndFivePlusFifteenIsTwenty) {
  SRandomGenerator whole, parts;
  whole.SeedFromBytes("abc", 3);
  parts.SeedFromBytes("abc", 3);
  Bytes seed = Sha1Of({Text("abc")});
  EXPECT_EQ(Span(whole.seed, 20), seed);
  EXPECT_EQ(Span(whole.seedCopy, 20), seed);
  EXPECT_TRUE(AllZero(whole.output, 20));
  EXPECT_EQ(whole.available, 0u);

  Bytes twenty(20), five(5), fifteen(15);
  whole.Generate(twenty.data(), 20);
  parts.Generate(five.data(), 5);
  parts.Generate(fifteen.data(), 15);
  // The first block is SHA-1 over 60 bytes; the 20 zeros in the middle are the output field as
  // seeding left it.
  EXPECT_EQ(twenty, Sha1Of({seed, Bytes(20, 0), seed}));
  five.insert(five.end(), fifteen.begin(), fifteen.end());
  // The 15 bytes left over from the first request must serve the second before a new block is
  // made.
  EXPECT_EQ(five, twenty);
  EXPECT_EQ(Span(whole.seed, 20), seed) << "the seed never changes";
  EXPECT_EQ(whole.available, 0u);
}

TEST(SRandomGenerator, SeedDrawsFromTheSystemNotFromTheArgument) {
  // Same tick count, different sequences: nothing observable determines them.
  SRandomGenerator first, second;
  EXPECT_FALSE(first.IsSeeded());
  ASSERT_EQ(first.Seed(12345u), 1);
  ASSERT_EQ(second.Seed(12345u), 1);
  EXPECT_TRUE(first.IsSeeded());
  Bytes a(32), b(32);
  first.Generate(a.data(), 32);
  second.Generate(b.data(), 32);
  // Equal 32-byte outputs from two independent random seeds are too unlikely to matter, so
  // equality means the seed came from the argument or another shared value.
  EXPECT_NE(a, b);
}

TEST(SrpOsRandom, FillsEveryByte) {
  Bytes a(64, 0), b(64, 0);
  ASSERT_TRUE(SrpOsRandom(a.data(), 64));
  ASSERT_TRUE(SrpOsRandom(b.data(), 64));
  // Both buffers start as zeros, so a source that reported success without writing would leave
  // them equal.
  EXPECT_NE(a, b);
  EXPECT_TRUE(SrpOsRandom(nullptr, 0));
}

// --- The key interleave

TEST(SrpInterleave, MatchesVectors) {
  for (const InterleaveVector& v : kInterleaveVectors) {
    Bytes input = FromHex(v.input);
    uint8_t key[SRP_KEY_SIZE];
    // Empty input is passed as an explicit null, since data() of an empty vector may or may not be
    // null.
    SrpInterleave(key, input.empty() ? nullptr : input.data(), uint32_t(input.size()));
    EXPECT_EQ(Span(key, SRP_KEY_SIZE), FromHex(v.key)) << v.input;
  }
}

// All 32 bytes are skipped as leading zeros, so E and F are both empty and every byte of SHA-1("")
// appears twice in a row in the key.
TEST(SrpInterleave, AllZeroSecretHashesTwoEmptyHalves) {
  Bytes empty = Sha1Of({});
  uint8_t key[SRP_KEY_SIZE];
  SrpInterleave(key, Bytes(32, 0).data(), 32);
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(key[2 * i], empty[i]);
    EXPECT_EQ(key[2 * i + 1], empty[i]);
  }
}

TEST(SrpInterleave, LeadingZerosAndOddRemainderAreDropped) {
  // {0, 0, 9, 1, 2, 3, 4}: zeros skipped, 5 left, the 9 dropped: E = {1, 3}, F = {2, 4}.
  const uint8_t input[] = {0, 0, 9, 1, 2, 3, 4};
  uint8_t key[SRP_KEY_SIZE];
  SrpInterleave(key, input, sizeof(input));
  Bytes g = Sha1Of({{1, 3}}), h = Sha1Of({{2, 4}});
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(key[2 * i], g[i]);
    EXPECT_EQ(key[2 * i + 1], h[i]);
  }
}

// --- The proof

struct Challenge {
  Bytes N, g, salt, B;
};

Challenge FromVector(const SrpVector& v) { return {FromHex(v.N), FromHex(v.g), FromHex(v.salt), FromHex(v.B)}; }

// Passes each value with its own length. The rejection test calls SrpComputeClient directly
// instead, because it has to replace a pointer by null while keeping the length.
int32_t Compute(SRP_CLIENT* state, const Challenge& c, SRandomGenerator* generator) {
  return SrpComputeClient(state, c.N.data(), uint32_t(c.N.size()), c.g.data(), uint32_t(c.g.size()), c.salt.data(),
                          uint32_t(c.salt.size()), c.B.data(), uint32_t(c.B.size()), generator);
}

TEST(SrpComputeClient, MatchesServerSideVectors) {
  for (const SrpVector& v : kSrpVectors) {
    SCOPED_TRACE(v.account);
    SRP_CLIENT state;
    ASSERT_EQ(SrpSetCredentials(&state, v.account, v.password), 0);
    // Both hashes are checked before Compute, which wipes hashIP.
    EXPECT_EQ(Span(state.hashI, 20), Sha1Of({Text(v.account)}));
    EXPECT_EQ(Span(state.hashIP, 20), Sha1Of({Text(v.account), Text(":"), Text(v.password)}));
    SRandomGenerator generator;
    Bytes seed = FromHex(v.seed);
    // A fixed seed fixes the client's private exponent, and with it A, K and M1, which is what
    // makes the comparison with stored vectors possible.
    generator.SeedFromBytes(seed.data(), uint32_t(seed.size()));
    ASSERT_EQ(Compute(&state, FromVector(v), &generator), 0);
    EXPECT_EQ(Span(state.A, 32), FromHex(v.A));
    EXPECT_EQ(Span(state.K, 40), FromHex(v.K));
    EXPECT_EQ(Span(state.M1, 20), FromHex(v.M1));
    EXPECT_TRUE(AllZero(state.hashIP, 20)) << "the password hash outlived the proof";
    Bytes m2 = FromHex(v.M2);
    // The two malformed calls come first on purpose: they must leave m2Hash unfinished, or the
    // valid proof after them would no longer match. The valid call consumes the hash and has to be
    // last.
    EXPECT_EQ(SrpVerifyServerProof(&state, m2.data(), 19), -2);
    EXPECT_EQ(SrpVerifyServerProof(&state, nullptr, 20), -2);
    EXPECT_EQ(SrpVerifyServerProof(&state, m2.data(), 20), 0);
  }
}

TEST(SrpVerifyServerProof, WrongProofIsRejected) {
  const SrpVector& v = kSrpVectors[0];
  // Visits byte 0 and byte 19, so a comparison that skips either end of the proof is caught. Each
  // round needs a fresh login because verifying consumes m2Hash.
  for (uint32_t flip = 0; flip < 20; flip += 19) {
    SRP_CLIENT state;
    ASSERT_EQ(SrpSetCredentials(&state, v.account, v.password), 0);
    SRandomGenerator generator;
    Bytes seed = FromHex(v.seed);
    generator.SeedFromBytes(seed.data(), uint32_t(seed.size()));
    ASSERT_EQ(Compute(&state, FromVector(v), &generator), 0);
    Bytes m2 = FromHex(v.M2);
    m2[flip] ^= 1;
    EXPECT_NE(SrpVerifyServerProof(&state, m2.data(), 20), 0);
  }
}

TEST(SrpComputeClient, RoundTripWithServer) {
  struct Case {
    const char* serverPassword;  // what the server registered
    bool accepted;
  };
  // A null serverPassword means the vector's own password. The client logs in with the right one
  // in both cases; only the server's registration differs.
  const Case cases[] = {{nullptr, true}, {"WRONG", false}};
  SRandomGenerator generator;
  // Seeded from the system, so a differs from run to run, as the server's b does; the agreement
  // must not depend on particular values.
  ASSERT_EQ(generator.Seed(7u), 1);
  for (const SrpVector& v : kSrpVectors) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(v.account) + (c.accepted ? " right" : " wrong"));
      Server server(FromHex(v.N), FromHex(v.g), FromHex(v.salt), v.account,
                    c.serverPassword ? c.serverPassword : v.password);
      SRP_CLIENT state;
      ASSERT_EQ(SrpSetCredentials(&state, v.account, v.password), 0);
      Challenge challenge{server.N, server.g, server.salt, server.B};
      // Succeeds for the wrong password too. Nothing in the challenge reveals the mismatch; it
      // shows only when M1, K and M2 are compared.
      ASSERT_EQ(Compute(&state, challenge, &generator), 0);
      Bytes key, m1;
      server.Derive(Text(v.account), Span(state.A, 32), &key, &m1);
      // Compares the outcome with accepted, so in the wrong-password case the proof and the key
      // must both differ.
      EXPECT_EQ(Span(state.M1, 20) == m1, c.accepted);
      EXPECT_EQ(Span(state.K, 40) == key, c.accepted);
      // A server that accepts answers M2 = H(A, M1, K) with its own key.
      Bytes m2 = Sha1Of({Span(state.A, 32), m1, key});
      EXPECT_EQ(SrpVerifyServerProof(&state, m2.data(), 20) == 0, c.accepted);
    }
  }
}

// Returns number + delta in size bytes; number must not be smaller than the amount subtracted. A
// delta of 0 only changes the width, as in Plus(good.N, 0, 33), which appends a zero top byte, and
// an empty number counts as 0, so Plus({}, 1, 31) is 1 in 31 bytes.
Bytes Plus(const Bytes& number, int32_t delta, uint32_t size) {
  Big n(number), d(uint32_t(delta < 0 ? -delta : delta)), r;
  if (delta < 0)
    SBigSub(r.p, n.p, d.p);
  else
    SBigAdd(r.p, n.p, d.p);
  return r.Le(size);
}

TEST(SrpComputeClient, RejectsUnacceptableServerValues) {
  const Challenge good = FromVector(kSrpVectors[0]);
  Bytes n255 = good.N;
  // Byte 31 is the most significant one. Clearing its top bit leaves at most 255 significant bits
  // in a string that is still 32 bytes long.
  n255[31] &= 0x7F;
  Bytes nTopZero = good.N;
  // Still 32 bytes long but at most 248 significant bits, so a check of the length alone would let
  // it pass.
  nTopZero[31] = 0;
  Bytes twiceN;
  {
    Big n(good.N), r;
    SBigAdd(r.p, n.p, n.p);
    // Doubling a 256-bit N gives 257 bits, hence 33 bytes.
    twiceN = r.Le(33);
  }
  // A null flag replaces only the pointer; the length stays valid, so the refusal must come from
  // the pointer check.
  struct Case {
    const char* name;
    Challenge challenge;
    bool nullN, nullG, nullSalt, nullB;
    int32_t expected;
  };
  // Most limits are tested from both sides: B = N - 1 passes and B = N fails, g = N - 2 passes and
  // g = N - 1 fails, B of 31 bytes passes and 30 fails. In "short N" and "N zero" B is not below N
  // either, yet -1 is expected, so the checks on N take precedence over the range of B. The
  // 40-byte zero B shows that B has no upper length limit and is judged by value.
  const Case cases[] = {
      {"good", good, false, false, false, false, 0},
      {"B = N - 1", {good.N, good.g, good.salt, Plus(good.N, -1, 32)}, false, false, false, false, 0},
      {"B = 1", {good.N, good.g, good.salt, Plus({}, 1, 31)}, false, false, false, false, 0},
      {"N null", good, true, false, false, false, -1},
      {"g null", good, false, true, false, false, -1},
      {"salt null", good, false, false, true, false, -1},
      {"B null", good, false, false, false, true, -1},
      {"N empty", {{}, good.g, good.salt, good.B}, false, false, false, false, -1},
      {"g empty", {good.N, {}, good.salt, good.B}, false, false, false, false, -1},
      {"salt empty", {good.N, good.g, {}, good.B}, false, false, false, false, -1},
      {"N of 33 bytes", {Plus(good.N, 0, 33), good.g, good.salt, good.B}, false, false, false, false, -1},
      {"g of 33 bytes", {good.N, Plus(good.g, 0, 33), good.salt, good.B}, false, false, false, false, -1},
      {"salt of 33 bytes", {good.N, good.g, Bytes(33, 1), good.B}, false, false, false, false, -1},
      {"B of 30 bytes", {good.N, good.g, good.salt, Bytes(30, 1)}, false, false, false, false, -1},
      {"N of 255 bits", {n255, good.g, good.salt, Bytes(31, 1)}, false, false, false, false, -1},
      {"N with a zero top byte", {nTopZero, good.g, good.salt, Bytes(31, 1)}, false, false, false, false, -1},
      {"short N", {Bytes(16, 0xFF), good.g, good.salt, Bytes(31, 1)}, false, false, false, false, -1},
      {"N zero", {Bytes(32, 0), good.g, good.salt, good.B}, false, false, false, false, -1},
      {"g = 0", {good.N, {0}, good.salt, good.B}, false, false, false, false, -1},
      {"g = 1", {good.N, {1}, good.salt, good.B}, false, false, false, false, -1},
      {"g = N - 1", {good.N, Plus(good.N, -1, 32), good.salt, good.B}, false, false, false, false, -1},
      {"g = N", {good.N, good.N, good.salt, good.B}, false, false, false, false, -1},
      {"g = N + 1", {good.N, Plus(good.N, 1, 32), good.salt, good.B}, false, false, false, false, -1},
      {"g = N - 2", {good.N, Plus(good.N, -2, 32), good.salt, good.B}, false, false, false, false, 0},
      {"B = 0", {good.N, good.g, good.salt, Bytes(32, 0)}, false, false, false, false, -2},
      {"B = 0 in 40 bytes", {good.N, good.g, good.salt, Bytes(40, 0)}, false, false, false, false, -2},
      {"B = N", {good.N, good.g, good.salt, good.N}, false, false, false, false, -2},
      {"B = N + 1", {good.N, good.g, good.salt, Plus(good.N, 1, 32)}, false, false, false, false, -2},
      {"B = 2N", {good.N, good.g, good.salt, twiceN}, false, false, false, false, -2},
      {"B all ones", {good.N, good.g, good.salt, Bytes(32, 0xFF)}, false, false, false, false, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SRP_CLIENT state;
    ASSERT_EQ(SrpSetCredentials(&state, "ALICE", "PASSWORD123"), 0);
    SRandomGenerator generator;
    generator.SeedFromBytes("x", 1);
    const Challenge& ch = c.challenge;
    int32_t result =
        SrpComputeClient(&state, c.nullN ? nullptr : ch.N.data(), uint32_t(ch.N.size()),
                         c.nullG ? nullptr : ch.g.data(), uint32_t(ch.g.size()), c.nullSalt ? nullptr : ch.salt.data(),
                         uint32_t(ch.salt.size()), c.nullB ? nullptr : ch.B.data(), uint32_t(ch.B.size()), &generator);
    EXPECT_EQ(result, c.expected);
    // Checked outside the branch below because the password hash must be gone after success and
    // failure alike.
    EXPECT_TRUE(AllZero(state.hashIP, 20));
    if (c.expected != 0) {
      EXPECT_TRUE(AllZero(state.A, 32));
      EXPECT_TRUE(AllZero(state.K, 40));
      EXPECT_TRUE(AllZero(state.M1, 20));
    }
  }
}

TEST(SrpComputeClient, NeedsASeededGenerator) {
  const Challenge good = FromVector(kSrpVectors[0]);
  SRP_CLIENT state;
  ASSERT_EQ(SrpSetCredentials(&state, "ALICE", "PASSWORD123"), 0);
  SRandomGenerator unseeded;
  EXPECT_EQ(Compute(&state, good, &unseeded), -1);
  // The refused attempt above wiped hashIP, so the credentials are set again to give the null
  // generator a complete state.
  ASSERT_EQ(SrpSetCredentials(&state, "ALICE", "PASSWORD123"), 0);
  EXPECT_EQ(Compute(&state, good, nullptr), -1);
}

TEST(SrpSetCredentials, NullStringsAreRefused) {
  SRP_CLIENT state;
  // The fill pattern makes a write visible: a refused call must leave the 0x5A bytes in place.
  memset(&state, 0x5A, sizeof(state));
  EXPECT_EQ(SrpSetCredentials(&state, nullptr, "P"), -1);
  EXPECT_EQ(SrpSetCredentials(&state, "A", nullptr), -1);
  EXPECT_EQ(state.hashI[0], 0x5A);
  // Empty strings are valid, unlike null ones; the hashed text is then the colon alone.
  EXPECT_EQ(SrpSetCredentials(&state, "", ""), 0);
  EXPECT_EQ(Span(state.hashIP, 20), Sha1Of({Text(":")}));
}

TEST(SrpMakePublic, PublicIsGToTheHashedPrivate) {
  const Challenge good = FromVector(kSrpVectors[0]);
  SRP_CLIENT state;
  ASSERT_EQ(SrpSetCredentials(&state, "ALICE", "PASSWORD123"), 0);
  // Copied before the call, so the expected exponent does not depend on what the call leaves in
  // the state.
  Bytes hashIP = Span(state.hashIP, 20);
  SRandomGenerator generator;
  generator.SeedFromBytes("p", 1);
  uint8_t priv[16], pub[32];
  ASSERT_EQ(SrpMakePublic(&state, good.N.data(), 32, good.g.data(), 1, priv, 16, pub, 32, &generator), 0);
  // Repeats the computation independently: the exponent is SHA-1 over the 16 private bytes
  // followed by hashIP, read as a little-endian number.
  Big n(good.N), g(good.g), e(Sha1Of({Span(priv, 16), hashIP})), r;
  SBigPowMod(r.p, g.p, e.p, n.p);
  EXPECT_EQ(Span(pub, 32), r.Le(32));

  struct Case {
    uint32_t lengthN, lengthPrivate, lengthPublic;
    bool nullPublic;
  };
  // Each row breaks a single argument: a length of 0 or 33 for N, the private and the public
  // buffer in turn, then a null public pointer. The buffers for N and the public value hold only
  // 32 bytes, so a length of 33 must be refused before they are touched.
  const Case bad[] = {{0, 16, 32, false}, {33, 16, 32, false}, {32, 0, 32, false}, {32, 33, 32, false},
                      {32, 16, 0, false}, {32, 16, 33, false}, {32, 16, 32, true}};
  for (const Case& c : bad) {
    // 33 bytes, so that the row with a private length of 33 still names real storage.
    uint8_t big[33];
    EXPECT_EQ(SrpMakePublic(&state, good.N.data(), c.lengthN, good.g.data(), 1, big, c.lengthPrivate,
                            c.nullPublic ? nullptr : pub, c.lengthPublic, &generator),
              -1);
  }
  // A public value that does not fit its buffer is refused, not cut.
  uint8_t small[4];
  // The result modulo a 256-bit N needs far more than 4 bytes here. The call must fail and leave
  // zeros, so no truncated value can be taken for a public one.
  EXPECT_EQ(SrpMakePublic(&state, good.N.data(), 32, good.g.data(), 1, priv, 16, small, 4, &generator), -1);
  EXPECT_TRUE(AllZero(small, 4));
}

}  // namespace
