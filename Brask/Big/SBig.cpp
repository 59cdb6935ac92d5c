/*
 * Wraps the BigBuffer arithmetic in calls on BigData objects: an arithmetic call runs the matching
 * routine on the m_primary numbers and leaves its result in the first argument. Temporaries come
 * from the m_stack of that result object, so the operands can stay const. Byte, decimal and
 * counted output is appended to an array; the Buffer and Pointer variants use the object's own
 * m_output for it, which the next such call on the same object overwrites. Quotient, remainder and
 * modular product or power calls check for a zero divisor first, because the routines below do not
 * accept one.
 */
#include "SBig.h"

#include "BigOps.h"
#include "SErr.h"
#include "SStr.h"

#include <cstring>

namespace {

// Bytes of the byte output: all four of every stored word but the top one, of the
// top one those up to its highest nonzero byte.
uint32_t BinaryBytes(const BigBuffer& a) {
  uint32_t n = a.Count();
  if (n == 0) return 0;
  uint32_t top = a.Word(n - 1);
  // topBytes is tested before the shift, because shifting a 32-bit word by 32 is undefined.
  uint32_t topBytes = 0;
  while (topBytes < 4 && (top >> (8 * topBytes)) != 0) ++topBytes;
  // For the words 1 and 5 this gives 4 * 1 + 1 = 5 bytes.
  return 4 * (n - 1) + topBytes;
}

void AppendBinary(TSGrowableArray<unsigned char>& out, const BigBuffer& a) {
  uint32_t bytes = BinaryBytes(a);
  uint32_t start = out.Count();
  // The array grows before Ptr is read, as growing may move its storage. Shifting the bytes out of
  // the words makes the order least significant first on any host.
  out.SetCount(start + bytes);
  unsigned char* p = out.Ptr() + start;
  for (uint32_t i = 0; i < bytes; ++i) p[i] = uint8_t(a.Word(i / 4) >> (8 * (i % 4)));
}

void AppendDecimal(TSGrowableArray<unsigned char>& out, const BigBuffer& a, BigStack& stack) {
  BigScratch scratch(stack);
  BigBuffer& t = scratch.Take();
  t.CopyFrom(a);
  uint32_t start = out.Count();
  // Division by 10 yields the lowest digit first, so the digits are reversed afterwards. The body
  // runs once even for zero, which gives the text "0" and keeps out.Count() - 1 in range below.
  do {
    uint32_t digit;
    BigDiv(t, &digit, t, 10);
    *out.New() = uint8_t('0' + digit);
  } while (!t.IsZero());
  unsigned char* p = out.Ptr();
  // The reversal begins at start, so bytes that were in the array before this call keep their
  // place.
  for (uint32_t i = start, j = out.Count() - 1; i < j; ++i, --j) {
    unsigned char c = p[i];
    p[i] = p[j];
    p[j] = c;
  }
  *out.New() = 0;
}

// The length is written in base 255, lowest digit first, so no digit can equal the end mark 255. A
// length of 300 becomes 45, 1, 255, since 300 = 45 + 1 * 255; zero has no digits and is the mark
// alone.
void AppendCounted(TSGrowableArray<unsigned char>& out, const BigBuffer& a) {
  for (uint32_t length = BinaryBytes(a); length; length /= 255) *out.New() = uint8_t(length % 255);
  *out.New() = 255;
  AppendBinary(out, a);
}

void ReadBinary(BigBuffer& a, const unsigned char* p, uint32_t count) {
  // count / 4 rounded up without the overflow of count + 3.
  uint32_t words = count / 4 + (count % 4 != 0);
  // The bytes are merged in with |=, which needs words that start at zero; shrinking to none first
  // leaves no old word to be merged with.
  a.SetCount(0);
  a.SetCount(words);
  for (uint32_t i = 0; i < count; ++i) a.At(i / 4) |= uint32_t(p[i]) << (8 * (i % 4));
}

// Copies the first min(n, size) bytes of the object's byte buffer.
void CopyOutput(const BigData* num, unsigned char* buffer, uint32_t size, uint32_t* count) {
  // The count handed back is the number of bytes copied, not the number available, so a short
  // buffer shows up only as count == size. With nothing to copy memcpy is skipped, as it must not
  // get a null pointer even for 0 bytes.
  uint32_t n = num->m_output.Count();
  if (n > size) n = size;
  if (n) memcpy(buffer, num->m_output.Ptr(), n);
  if (count) *count = n;
}

// Clears the result and gives the failure value, so a caller can end with return Fail(a). If a is
// also an operand, that operand is cleared too.
int32_t Fail(BigData* a) {
  a->m_primary.SetZero();
  return 0;
}

}  // namespace

void SBigNew(BigData** num) {
  BRASK_VALIDATE(num, "num");
  *num = new BigData;
}

void SBigDel(BigData* num) { delete num; }

void SBigCopy(BigData* a, const BigData* b) { a->m_primary.CopyFrom(b->m_primary); }

void SBigSetZero(BigData* a) { a->m_primary.SetZero(); }

void SBigSetOne(BigData* a) { a->m_primary.SetWord(1); }

void SBigSet2Exp(BigData* a, uint32_t bit) { BigSet2Exp(a->m_primary, bit); }

void SBigFromUnsigned(BigData* a, uint32_t value) { a->m_primary.SetWord(value); }

// Hands out the low 32 bits; higher words are dropped without notice.
void SBigToUnsigned(const BigData* a, uint32_t* value) { *value = a->m_primary.Word(0); }

void SBigFromBinary(BigData* a, const void* bytes, uint32_t count) {
  ReadBinary(a->m_primary, static_cast<const unsigned char*>(bytes), count);
}

void SBigToBinaryArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append) {
  if (!append) output->SetCount(0);
  AppendBinary(*output, a->m_primary);
}

void SBigToBinaryBuffer(BigData* a, unsigned char* buffer, uint32_t size, uint32_t* count) {
  SBigToBinaryArray(a, &a->m_output, 0);
  CopyOutput(a, buffer, size, count);
}

// The pointer leads into m_output and is not the caller's to free. It holds until the next output
// call on this object.
void SBigToBinaryPointer(BigData* a, unsigned char** pointer, uint32_t* count) {
  SBigToBinaryArray(a, &a->m_output, 0);
  *pointer = a->m_output.Ptr();
  if (count) *count = a->m_output.Count();
}

// Succeeds only if there is at least one digit and nothing follows the digits. On failure the
// digits read so far stay in a: "12a4" returns 0 and leaves 12.
int32_t SBigFromStr(BigData* a, const char* text) {
  BigBuffer& r = a->m_primary;
  r.SetZero();
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    BigMul(r, r, 10);
    BigAdd(r, r, uint32_t(*p - '0'));
    // A sum is stored one word longer than its operand, so without the trim the number would gain
    // a word with each digit.
    r.Trim();
  }
  return p != text && *p == 0;
}

void SBigToStrArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append) {
  if (!append) output->SetCount(0);
  AppendDecimal(*output, a->m_primary, a->m_stack);
}

void SBigToStrBuffer(BigData* a, char* buffer, uint32_t size) {
  SBigToStrArray(a, &a->m_output, 0);
  SStrCopy(buffer, reinterpret_cast<const char*>(a->m_output.Ptr()), size);
}

void SBigToStrPointer(BigData* a, char** pointer) {
  SBigToStrArray(a, &a->m_output, 0);
  *pointer = reinterpret_cast<char*>(a->m_output.Ptr());
}

// Reads what AppendCounted writes: 45, 1, 255 announces 45 * 1 + 1 * 255 = 300 bytes. If fewer
// follow, those present are still read into a and the call returns 0; consumed then covers the
// whole input.
int32_t SBigFromCounted(BigData* a, const void* bytes, uint32_t count, uint32_t* consumed) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  // The length digits, least significant first like the writer puts them. Once a
  // digit's weight exceeds count the length cannot fit any more; stop adding then,
  // so that no prefix, however long, overflows the sum.
  uint64_t length = 0;
  uint64_t weight = 1;
  bool tooLong = false;
  uint32_t i = 0;
  for (; i < count && p[i] != 255; ++i) {
    if (weight > count) {
      // A zero digit adds nothing at any weight, so it does not make the length too long.
      tooLong = tooLong || p[i] != 0;
    } else {
      length += p[i] * weight;
      weight *= 255;
    }
  }
  if (i == count) {
    // No end byte: nothing to read a number from.
    if (consumed) *consumed = count;
    return Fail(a);
  }
  ++i;
  uint32_t left = count - i;
  bool complete = !tooLong && length <= left;
  // The cast loses nothing: a complete length is at most left, which has 32 bits.
  uint32_t take = complete ? uint32_t(length) : left;
  ReadBinary(a->m_primary, p + i, take);
  if (consumed) *consumed = i + take;
  return complete;
}

void SBigToCountedArray(BigData* a, TSGrowableArray<unsigned char>* output, int32_t append) {
  if (!append) output->SetCount(0);
  AppendCounted(*output, a->m_primary);
}

void SBigToCountedBuffer(BigData* a, unsigned char* buffer, uint32_t size, uint32_t* count) {
  SBigToCountedArray(a, &a->m_output, 0);
  CopyOutput(a, buffer, size, count);
}

// Both out pointers are required here, while SBigToBinaryPointer accepts a null count.
void SBigToCountedPointer(BigData* a, unsigned char** pointer, uint32_t* count) {
  BRASK_VALIDATE(pointer, "pointer");
  BRASK_VALIDATE(count, "count");
  SBigToCountedArray(a, &a->m_output, 0);
  *pointer = a->m_output.Ptr();
  *count = a->m_output.Count();
}

void SBigAdd(BigData* a, const BigData* b, const BigData* c) { BigAdd(a->m_primary, b->m_primary, c->m_primary); }

void SBigInc(BigData* a, const BigData* b) { BigAdd(a->m_primary, b->m_primary, 1u); }

// b must be at least 1, as BigSub does not allow a result below zero.
void SBigDec(BigData* a, const BigData* b) { BigSub(a->m_primary, b->m_primary, 1u); }

void SBigSub(BigData* a, const BigData* b, const BigData* c) { BigSub(a->m_primary, b->m_primary, c->m_primary); }

void SBigMul(BigData* a, const BigData* b, const BigData* c) {
  BigMul(a->m_primary, b->m_primary, c->m_primary, a->m_stack);
}

void SBigSquare(BigData* a, const BigData* b) { BigSquare(a->m_primary, b->m_primary, a->m_stack); }

int32_t SBigDiv(BigData* a, const BigData* b, const BigData* c) {
  if (c->m_primary.IsZero()) return Fail(a);
  BigDiv(&a->m_primary, nullptr, b->m_primary, c->m_primary, a->m_stack);
  return 1;
}

int32_t SBigMod(BigData* a, const BigData* b, const BigData* c) {
  if (c->m_primary.IsZero()) return Fail(a);
  BigMod(a->m_primary, b->m_primary, c->m_primary, a->m_stack);
  return 1;
}

int32_t SBigMulMod(BigData* a, const BigData* b, const BigData* c, const BigData* d) {
  if (d->m_primary.IsZero()) return Fail(a);
  BigMulMod(a->m_primary, b->m_primary, c->m_primary, d->m_primary, a->m_stack);
  return 1;
}

int32_t SBigPowMod(BigData* a, const BigData* base, const BigData* exponent, const BigData* modulus) {
  if (modulus->m_primary.IsZero()) return Fail(a);
  BigPowMod(a->m_primary, base->m_primary, exponent->m_primary, modulus->m_primary, a->m_stack);
  return 1;
}

void SBigPow(BigData* a, const BigData* b, uint32_t exponent) {
  BigPow(a->m_primary, b->m_primary, exponent, a->m_stack);
}

void SBigGcd(BigData* a, const BigData* b, const BigData* c) {
  BigGcd(a->m_primary, b->m_primary, c->m_primary, a->m_stack);
}

// No zero check is needed before the call: BigInverseMod itself returns false with a = 0 for a
// zero modulus, as it does when b and m share a factor.
int32_t SBigModInverse(BigData* a, const BigData* b, const BigData* m) {
  return BigInverseMod(a->m_primary, b->m_primary, m->m_primary, a->m_stack);
}

int32_t SBigCompare(const BigData* a, const BigData* b) { return BigCompare(a->m_primary, b->m_primary); }

void SBigBitLen(const BigData* a, uint32_t* length) { *length = BigBitLen(a->m_primary); }

int32_t SBigIsZero(const BigData* a) { return a->m_primary.IsZero(); }

// The trimmed count is compared, so a 1 stored with zero words above it is still recognised.
int32_t SBigIsOne(const BigData* a) { return a->m_primary.TrimmedCount() == 1 && a->m_primary.Word(0) == 1; }

int32_t SBigIsOdd(const BigData* a) { return a->m_primary.Word(0) & 1; }

int32_t SBigIsEven(const BigData* a) { return !(a->m_primary.Word(0) & 1); }

void SBigAnd(BigData* a, const BigData* b, const BigData* c) { BigAnd(a->m_primary, b->m_primary, c->m_primary); }

void SBigOr(BigData* a, const BigData* b, const BigData* c) { BigOr(a->m_primary, b->m_primary, c->m_primary); }

void SBigXor(BigData* a, const BigData* b, const BigData* c) { BigXor(a->m_primary, b->m_primary, c->m_primary); }

// The stored words are inverted, so the result depends on how many there are: a zero held in one
// word becomes ffffffff.
void SBigNot(BigData* a, const BigData* b) { BigNot(a->m_primary, b->m_primary); }

void SBigShl(BigData* a, const BigData* b, uint32_t bits) { BigShl(a->m_primary, b->m_primary, bits); }

void SBigShr(BigData* a, const BigData* b, uint32_t bits) { BigShr(a->m_primary, b->m_primary, bits); }

int32_t SBigIsPrime(BigData* a) { return BigIsPrime(a->m_primary, a->m_stack); }

// bits must be at least 2 and e odd; BigFindPrime asserts both.
void SBigFindPrime(BigData* a, uint32_t bits, const BigData* source, const BigData* e) {
  BigFindPrime(a->m_primary, bits, source->m_primary, e->m_primary, a->m_stack);
}

// Two objects are written: a gets the number and state the advanced generator state. With a zero
// bound the call fails before the state is touched.
int32_t SBigRand(BigData* a, const BigData* bound, BigData* state) {
  if (bound->m_primary.IsZero()) return Fail(a);
  BigRand(a->m_primary, bound->m_primary, state->m_primary, a->m_stack);
  return 1;
}
