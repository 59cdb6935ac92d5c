/*
 * Tests the SBig calls against a table of operand and result strings and against hand-picked
 * cases. Big owns one BigData and converts it from hex and to hex, bytes or decimal, so that most
 * results are compared as text. CheckVector chooses the call by the operation name of a row, and
 * for most operations runs it again with the result stored over an operand. The tests after it
 * cover output lengths, malformed input, zero divisors, known small values, random numbers and
 * prime search, and the death tests expect a failed assertion to end the process.
 */
#include "SBig.h"

#include "BTPLArray.h"
#include "BigBuffer.h"
#include "BigOps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An object for the length of a test.
class Big {
public:
  Big() { SBigNew(&m_num); }
  // Delegating to Big() completes the object before Set runs, so the destructor still frees the
  // number if Set throws.
  explicit Big(const std::string& hex) : Big() { Set(hex); }
  ~Big() { SBigDel(m_num); }
  // A copy would hold the same m_num, and both destructors would delete it.
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;

  // A const Big still yields a mutable BigData*, so the same variable can be passed as result and
  // operand.
  operator BigData*() const { return m_num; }

  // Hexadecimal, most significant digit first.
  void Set(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // Takes two digits at a time from the end, which gives the least significant byte first, as
    // SBigFromBinary expects. An odd count leaves one digit for the last byte: "1f1" becomes f1,
    // 01.
    for (size_t end = hex.size(); end > 0; end = end >= 2 ? end - 2 : 0) {
      size_t start = end >= 2 ? end - 2 : 0;
      bytes.push_back(uint8_t(strtoul(hex.substr(start, end - start).c_str(), nullptr, 16)));
    }
    SBigFromBinary(m_num, bytes.data(), uint32_t(bytes.size()));
  }

  std::string Hex() const {
    unsigned char* p;
    uint32_t count;
    SBigToBinaryPointer(m_num, &p, &count);
    std::string out;
    static const char digits[] = "0123456789abcdef";
    for (uint32_t i = count; i-- > 0;) {
      out += digits[p[i] >> 4];
      out += digits[p[i] & 15];
    }
    // Leading zeros are dropped, so Hex compares values and not stored lengths; use Bytes where
    // the exact output length matters.
    size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
  }

  // Returns a copy, because the bytes behind p are overwritten by the next output call on the
  // object.
  std::vector<unsigned char> Bytes() const {
    unsigned char* p;
    uint32_t count;
    SBigToBinaryPointer(m_num, &p, &count);
    return std::vector<unsigned char>(p, p + count);
  }

  std::string Dec() const {
    char* p;
    SBigToStrPointer(m_num, &p);
    return p;
  }

  // Temporaries come from the stack of the result object, so this must be asked of the result; 0
  // means that the operation gave them all back.
  uint32_t ScratchInUse() const { return m_num->m_stack.Used(); }

private:
  BigData* m_num = nullptr;
};

// How a field is read depends on op. Numbers are hex, while shift counts, the exponent of pow, the
// bit count of findprime and the expected values of cmp, bitlen, prime and dec are decimal. A
// field without a use must still be a string and not null, since the trace message joins all of
// them.
struct Vector {
  const char* op;
  const char* a;
  const char* b;
  const char* c;
  const char* expected;
};

const Vector s_vectors[] = {
#include "SBigVectors.inc"
};

using BinaryOp = void (*)(BigData*, const BigData*, const BigData*);
using CheckedOp = int32_t (*)(BigData*, const BigData*, const BigData*);

// Runs a two-operand operation into a fresh result and in place over each operand.
void CheckBinary(const Vector& v, BinaryOp op) {
  Big a(v.a), b(v.b), r;
  op(r, a, b);
  EXPECT_EQ(r.Hex(), v.expected);
  EXPECT_EQ(r.ScratchInUse(), 0u);
  op(a, a, b);
  EXPECT_EQ(a.Hex(), v.expected) << "result is the first operand";
  // The call before has overwritten a, so the first operand is built anew for the run that stores
  // over b.
  Big a2(v.a);
  op(b, a2, b);
  EXPECT_EQ(b.Hex(), v.expected) << "result is the second operand";
}

// Like CheckBinary, but the call must also return 1, so a row whose operation fails, such as an
// inverse that does not exist, cannot go through here.
void CheckChecked(const Vector& v, CheckedOp op) {
  Big a(v.a), b(v.b), r;
  EXPECT_EQ(op(r, a, b), 1);
  EXPECT_EQ(r.Hex(), v.expected);
  EXPECT_EQ(op(a, a, b), 1);
  EXPECT_EQ(a.Hex(), v.expected) << "result is the first operand";
  Big a2(v.a);
  EXPECT_EQ(op(b, a2, b), 1);
  EXPECT_EQ(b.Hex(), v.expected) << "result is the second operand";
}

void CheckVector(const Vector& v) {
  std::string op = v.op;
  if (op == "add") return CheckBinary(v, SBigAdd);
  if (op == "sub") return CheckBinary(v, SBigSub);
  if (op == "mul") return CheckBinary(v, SBigMul);
  if (op == "and") return CheckBinary(v, SBigAnd);
  if (op == "or") return CheckBinary(v, SBigOr);
  if (op == "xor") return CheckBinary(v, SBigXor);
  if (op == "gcd") return CheckBinary(v, SBigGcd);
  if (op == "div") return CheckChecked(v, SBigDiv);
  if (op == "mod") return CheckChecked(v, SBigMod);
  if (op == "inverse") return CheckChecked(v, SBigModInverse);
  Big a(v.a), r;
  if (op == "cmp") {
    Big b(v.b);
    EXPECT_EQ(SBigCompare(a, b), atoi(v.expected));
    // Swapping the operands must negate the result, so expected has to be exactly what the call
    // returns and not merely of the same sign.
    EXPECT_EQ(SBigCompare(b, a), -atoi(v.expected));
  } else if (op == "sqr") {
    SBigSquare(r, a);
    EXPECT_EQ(r.Hex(), v.expected);
    SBigSquare(a, a);
    EXPECT_EQ(a.Hex(), v.expected);
  } else if (op == "shl" || op == "shr") {
    auto shift = op == "shl" ? SBigShl : SBigShr;
    shift(r, a, uint32_t(atoi(v.b)));
    EXPECT_EQ(r.Hex(), v.expected);
    shift(a, a, uint32_t(atoi(v.b)));
    EXPECT_EQ(a.Hex(), v.expected);
  } else if (op == "bitlen") {
    uint32_t length = 0;
    SBigBitLen(a, &length);
    EXPECT_EQ(length, uint32_t(atoi(v.expected)));
  } else if (op == "dec") {
    EXPECT_EQ(a.Dec(), v.expected);
    // The decimal text is also read back, which must give the hex of the operand again.
    EXPECT_EQ(SBigFromStr(r, v.expected), 1);
    EXPECT_EQ(r.Hex(), v.a);
  } else if (op == "mulmod" || op == "powmod") {
    Big b(v.b), m(v.c);
    auto fn = op == "mulmod" ? SBigMulMod : SBigPowMod;
    EXPECT_EQ(fn(r, a, b, m), 1);
    EXPECT_EQ(r.Hex(), v.expected);
    EXPECT_EQ(r.ScratchInUse(), 0u);
    EXPECT_EQ(fn(a, a, b, m), 1);
    EXPECT_EQ(a.Hex(), v.expected) << "result is the first operand";
    Big a2(v.a);
    // The modulus is overwritten last, since the runs before it still need m. a2 replaces a, which
    // already holds a result.
    EXPECT_EQ(fn(m, a2, b, m), 1);
    EXPECT_EQ(m.Hex(), v.expected) << "result is the modulus";
  } else if (op == "pow") {
    SBigPow(r, a, uint32_t(atoi(v.b)));
    EXPECT_EQ(r.Hex(), v.expected);
    SBigPow(a, a, uint32_t(atoi(v.b)));
    EXPECT_EQ(a.Hex(), v.expected);
  } else if (op == "prime") {
    EXPECT_EQ(SBigIsPrime(a), atoi(v.expected));
    EXPECT_EQ(a.ScratchInUse(), 0u);
  } else if (op == "findprime") {
    Big source(v.b), e(v.c);
    SBigFindPrime(r, uint32_t(atoi(v.a)), source, e);
    EXPECT_EQ(r.Hex(), v.expected);
    EXPECT_EQ(r.ScratchInUse(), 0u);
  } else {
    // A misspelt operation in the table fails the test instead of passing unchecked.
    ADD_FAILURE() << "unknown operation " << op;
  }
}

TEST(SBigTest, MatchesPythonIntegers) {
  for (const Vector& v : s_vectors) {
    SCOPED_TRACE(std::string(v.op) + " " + v.a + " " + v.b + " " + v.c);
    CheckVector(v);
  }
}

TEST(SBigTest, ByteOutputKeepsLowWordsOfAZeroTopWord) {
  const unsigned char five[] = {1, 0, 0, 0, 5};
  Big a;
  SBigFromBinary(a, five, 5);
  EXPECT_EQ(a.Hex(), "500000001");
  unsigned char out[8] = {};
  uint32_t count = 0;
  SBigToBinaryBuffer(a, out, 8, &count);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(memcmp(out, five, 5), 0);
  // With room for 3 of the 5 bytes, count reports the 3 that were copied.
  SBigToBinaryBuffer(a, out, 3, &count);
  EXPECT_EQ(count, 3u);

  // Eight bytes make two stored words; the zero top word shows no bytes, the word
  // below it all four.
  const unsigned char one[8] = {1};
  SBigFromBinary(a, one, 8);
  EXPECT_EQ(a.Bytes(), (std::vector<unsigned char>{1, 0, 0, 0}));
  // Zero set from an unsigned is one stored word with no nonzero byte: 4 * 0 + 0 = 0 bytes.
  SBigFromUnsigned(a, 0);
  EXPECT_TRUE(a.Bytes().empty());

  Big b;
  SBigSetOne(b);
  // 2^33 is the words 0 and 2: four bytes for the low word and one for the top word.
  SBigShl(b, b, 33);
  EXPECT_EQ(b.Bytes(), (std::vector<unsigned char>{0, 0, 0, 0, 2}));

  TSGrowableArray<unsigned char> array;
  SBigToBinaryArray(b, &array, 0);
  // Appending adds another 5 bytes to make 10; the next call, with append 0, replaces them and
  // leaves 5.
  SBigToBinaryArray(b, &array, 1);
  EXPECT_EQ(array.Count(), 10u);
  SBigToBinaryArray(b, &array, 0);
  EXPECT_EQ(array.Count(), 5u);
}

TEST(SBigTest, StoredZeroWordsDoNotChangeValue) {
  // zero is a fresh object, while zeroWord has had a 0 stored in it; the calls must treat both as
  // the same value.
  Big zero, zeroWord;
  SBigFromUnsigned(zeroWord, 0);
  EXPECT_EQ(SBigCompare(zero, zeroWord), 0);
  EXPECT_TRUE(SBigIsZero(zeroWord));
  EXPECT_TRUE(SBigIsEven(zero));
  EXPECT_FALSE(SBigIsOdd(zero));
  // Starts at a value other than 0, so the check proves that the call wrote to it.
  uint32_t value = 7;
  SBigToUnsigned(zero, &value);
  EXPECT_EQ(value, 0u);
  SBigNot(zero, zeroWord);
  EXPECT_EQ(zero.Hex(), "ffffffff");
  SBigSet2Exp(zero, 33);
  EXPECT_EQ(zero.Hex(), "200000000");
}

TEST(SBigTest, DecimalText) {
  Big a;
  char text[32];
  SBigToStrBuffer(a, text, sizeof(text));
  EXPECT_STREQ(text, "0");
  a.Set("100000000");
  SBigToStrBuffer(a, text, sizeof(text));
  EXPECT_STREQ(text, "4294967296");
  // A size of 5 leaves room for four digits and the terminator.
  SBigToStrBuffer(a, text, 5);
  EXPECT_STREQ(text, "4294");
  text[0] = 'x';
  // With size 0 not even a terminator may be written, which the marker character shows.
  SBigToStrBuffer(a, text, 0);
  EXPECT_EQ(text[0], 'x');

  // The hex column is what remains in the number after the call. On failure this is the value of
  // the leading digits: "12a4" leaves 12, or c, and "-5" stops at once and leaves 0.
  struct {
    const char* text;
    int32_t ok;
    const char* hex;
  } const cases[] = {
      {"123", 1, "7b"}, {"0", 1, "0"}, {"", 0, "0"}, {"12a4", 0, "c"}, {"-5", 0, "0"}, {" 7", 0, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SBigFromStr(a, c.text), c.ok) << c.text;
    EXPECT_EQ(a.Hex(), c.hex) << c.text;
  }
}

TEST(SBigTest, CountedForm) {
  Big a, b;
  std::string hex;
  // Twenty bytes need one length digit and the end mark, 22 bytes in all.
  for (int i = 0; i < 20; ++i) hex += "ab";
  a.Set(hex);
  unsigned char out[64];
  uint32_t count = 0;
  SBigToCountedBuffer(a, out, sizeof(out), &count);
  ASSERT_EQ(count, 22u);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 255);
  uint32_t consumed = 0;
  EXPECT_EQ(SBigFromCounted(b, out, count, &consumed), 1);
  EXPECT_EQ(consumed, 22u);
  EXPECT_EQ(b.Hex(), hex);

  // Lengths of 255 and more take two digits, least significant first, and read back.
  std::string longHex;
  // 300 = 45 + 1 * 255, so two digits, the mark and 300 bytes make 303.
  for (int i = 0; i < 300; ++i) longHex += "5c";
  a.Set(longHex);
  unsigned char* p;
  SBigToCountedPointer(a, &p, &count);
  ASSERT_EQ(count, 303u);
  EXPECT_EQ(p[0], 300 - 255);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 255);
  std::vector<unsigned char> copy(p, p + count);
  EXPECT_EQ(SBigFromCounted(b, copy.data(), count, &consumed), 1);
  EXPECT_EQ(consumed, 303u);
  EXPECT_EQ(b.Hex(), longHex);

  SBigSetZero(a);
  SBigToCountedPointer(a, &p, &count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(p[0], 255);
}

TEST(SBigTest, MalformedCountedFormFailsCleanly) {
  Big a;
  uint32_t consumed = 0;
  // None of the bytes is 255, so the whole input is taken as length digits and no number is left
  // to read.
  const unsigned char noEnd[] = {3, 1, 2, 3};
  EXPECT_EQ(SBigFromCounted(a, noEnd, sizeof(noEnd), &consumed), 0);
  EXPECT_EQ(consumed, 4u);
  EXPECT_TRUE(SBigIsZero(a));
  // With a count of 0 the null pointer is never read.
  EXPECT_EQ(SBigFromCounted(a, nullptr, 0, &consumed), 0);
  EXPECT_EQ(consumed, 0u);

  // A length beyond the data: what is there is read, and the call reports it.
  const unsigned char truncated[] = {5, 255, 0x11, 0x22};
  EXPECT_EQ(SBigFromCounted(a, truncated, sizeof(truncated), &consumed), 0);
  EXPECT_EQ(consumed, 4u);
  EXPECT_EQ(a.Hex(), "2211");

  // A long run of length digits would overflow any fixed-width sum.
  std::vector<unsigned char> huge(40, 254);
  huge.push_back(255);
  huge.push_back(0x42);
  // The input has 42 bytes. The first digit is added with weight 1; the next weight, 255, exceeds
  // 42, so the other 39 digits only mark the length as too long. The one byte after the mark is
  // still read.
  EXPECT_EQ(SBigFromCounted(a, huge.data(), uint32_t(huge.size()), &consumed), 0);
  EXPECT_EQ(consumed, uint32_t(huge.size()));
  EXPECT_EQ(a.Hex(), "42");
}

TEST(SBigTest, ZeroDivisorFailsCleanly) {
  // r starts at a nonzero value, so a zero afterwards shows that the failing call cleared it.
  Big a("1234"), zero, r("99");
  EXPECT_EQ(SBigDiv(r, a, zero), 0);
  EXPECT_TRUE(SBigIsZero(r));
  r.Set("99");
  EXPECT_EQ(SBigMod(r, a, zero), 0);
  EXPECT_TRUE(SBigIsZero(r));
  EXPECT_EQ(SBigMulMod(r, a, a, zero), 0);
  EXPECT_EQ(SBigPowMod(r, a, a, zero), 0);
  EXPECT_EQ(SBigRand(r, zero, a), 0);
  // a was operand and, for SBigRand, the state; a failing call must leave it as it was.
  EXPECT_EQ(a.Hex(), "1234");
  EXPECT_EQ(SBigModInverse(r, a, zero), 0);
  EXPECT_TRUE(SBigIsZero(r));
}

TEST(SBigTest, SpecialValues) {
  // 2^64 + 5 = (2^32 + 1)(2^32 - 1) + 6, so the quotient fills a whole word with ones and the
  // remainder is 6.
  Big a("10000000000000005"), b("100000001"), r;
  SBigMod(r, a, b);
  EXPECT_EQ(r.Hex(), "6");
  SBigDiv(r, a, b);
  EXPECT_EQ(r.Hex(), "ffffffff");

  // 4^13 mod 497, whose value is 445.
  Big base("4"), exponent("d"), modulus("1f1"), zero, one("1");
  SBigPowMod(r, base, exponent, modulus);
  EXPECT_EQ(r.Hex(), "1bd");  // 445
  SBigPowMod(r, base, zero, modulus);
  EXPECT_EQ(r.Hex(), "1");
  // x^0 mod 1 is 0 like every other residue modulo 1.
  SBigPowMod(r, base, zero, one);
  EXPECT_EQ(r.Hex(), "0");

  // 3 * 4 = 12 is 1 modulo 11. 6 and 9 share the factor 3, so there is no inverse. Modulo 1 the
  // call succeeds with the only residue, 0.
  Big three("3"), eleven("b"), six("6"), nine("9");
  EXPECT_EQ(SBigModInverse(r, three, eleven), 1);
  EXPECT_EQ(r.Hex(), "4");
  EXPECT_EQ(SBigModInverse(r, six, nine), 0);
  EXPECT_TRUE(SBigIsZero(r));
  EXPECT_EQ(SBigModInverse(r, one, one), 1);
  EXPECT_EQ(r.Hex(), "0");

  Big twelve("c"), eighteen("12"), seven("7");
  SBigGcd(r, twelve, eighteen);
  EXPECT_EQ(r.Hex(), "6");
  SBigGcd(r, seven, zero);
  EXPECT_EQ(r.Hex(), "7");
  SBigGcd(r, zero, seven);
  EXPECT_EQ(r.Hex(), "7");

  // 2 is answered with false like every even number. 231 is 561 = 3 * 11 * 17, a Carmichael
  // number, which the trial division by 3 rejects.
  for (const char* composite : {"0", "1", "2", "231"}) {
    Big n(composite);
    EXPECT_FALSE(SBigIsPrime(n)) << composite;
  }
  // 3fd is 1,021, the last prime of the table, and 407 is 1,031, the first one beyond it, which
  // has to pass the strong rounds. 7fffffff is 2^31 - 1.
  for (const char* prime : {"3", "3fd", "407", "7fffffff"}) {
    Big n(prime);
    EXPECT_TRUE(SBigIsPrime(n)) << prime;
  }
}

TEST(SBigTest, RandStaysBelowBoundAndAdvancesState) {
  Big bound("1000000000000000000000007"), state, state2, r, r2;
  EXPECT_EQ(SBigRand(r, bound, state), 1);
  EXPECT_EQ(SBigRand(r2, bound, state2), 1);
  // A state of fewer than two words starts from the same default.
  EXPECT_EQ(r.Hex(), r2.Hex());
  EXPECT_EQ(state.Hex(), state2.Hex());
  std::string previous = r.Hex();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(SBigRand(r, bound, state), 1);
    EXPECT_LT(SBigCompare(r, bound), 0);
    // The sequence is fixed by the default state, so this comparison gives the same outcome in
    // every run.
    EXPECT_NE(r.Hex(), previous);
    previous = r.Hex();
  }
  Big small("7");
  for (int i = 0; i < 20; ++i) {
    SBigRand(r, small, state);
    EXPECT_LT(SBigCompare(r, small), 0);
  }
  // The result may be the state itself.
  SBigRand(state, bound, state);
  EXPECT_LT(SBigCompare(state, bound), 0);
}

TEST(SBigTest, FindPrimeHasExactBitLength) {
  Big source("123456789abcdef0fedcba9876543210"), e("10001"), r;
  // 2 is the smallest length allowed: the quarter is then 1, the remainder of source is 0, and the
  // search starts and ends at 3.
  for (uint32_t bits : {2u, 16u, 100u}) {
    SBigFindPrime(r, bits, source, e);
    uint32_t length = 0;
    SBigBitLen(r, &length);
    EXPECT_EQ(length, bits);
    if (bits > 2) {
      EXPECT_TRUE(SBigIsPrime(r));
    }
  }
}

TEST(SBigTest, DeepestOperationsFitTheScratchStack) {
  // A prime search runs the primality test, which runs modular powers, on one stack.
  Big source("fedcba9876543210fedcba9876543210fedcba9876543210"), e("3"), r;
  // Alloc asserts that the stack has room, so nesting deeper than BigStack::SIZE would end the
  // process here.
  SBigFindPrime(r, 192, source, e);
  EXPECT_TRUE(SBigIsPrime(r));
  EXPECT_EQ(r.ScratchInUse(), 0u);
}

TEST(SBigTest, DeleteNullIsIgnored) { SBigDel(nullptr); }

TEST(SBigDeathTest, SubtractingALargerNumberIsFatal) {
  Big two("2"), three("3"), r;
  // EXPECT_DEATH runs the statement in a child process and matches the text against its error
  // output, so the wording of the assertion is part of the test.
  EXPECT_DEATH(SBigSub(r, two, three), "!borrow");
  Big zero;
  EXPECT_DEATH(SBigDec(r, zero), "!borrow");
}

TEST(SBigDeathTest, ScratchStackMisuseIsFatal) {
  // The loop runs to i == SIZE, one Alloc more than the stack holds.
  EXPECT_DEATH(
      {
        BigStack stack;
        for (uint32_t i = 0; i <= BigStack::SIZE; ++i) stack.Alloc();
      },
      "m_used < SIZE");
  EXPECT_DEATH(
      {
        BigStack stack;
        stack.Alloc();
        stack.Free(2);
      },
      "count <= m_used");
}

TEST(SBigDeathTest, OversizedSingleWordIsFatal) {
  // Works on BigBuffer directly, because the 64-bit single-word operand cannot be passed through
  // the SBig calls.
  BigBuffer a, q;
  a.SetWord(5);
  EXPECT_DEATH(BigMul(a, a, SMALL_BOUND + 1), "c <= SMALL_BOUND");
  EXPECT_DEATH(BigDiv(q, nullptr, a, SMALL_BOUND + 1), "d <= SMALL_BOUND");
  // The bound itself is allowed.
  BigMul(q, a, SMALL_BOUND);
  // 5 * 2^32 is the words 0 and 5; dividing by the same bound moves the 5 back to word 0.
  EXPECT_EQ(q.Word(1), 5u);
  BigDiv(q, nullptr, q, SMALL_BOUND);
  EXPECT_EQ(q.Word(0), 5u);
}

}  // namespace
