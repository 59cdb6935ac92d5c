#include "Os/OsSystem.h"

namespace {

// Ranges below this many elements are sorted by selection.
const size_t kSelectionMax = 8;

void Swap(char* a, char* b, size_t size) {
  if (a == b) return;
  while (size--) {
    char t = *a;
    *a++ = *b;
    *b++ = t;
  }
}

// Moves the greatest element to the end, repeatedly; a later element replaces
// the greatest only when it compares greater.
void SelectionSort(char* lo, char* hi, size_t size, OSSORTCOMPARE compare, void* context) {
  while (hi > lo) {
    char* max = lo;
    for (char* p = lo + size; p <= hi; p += size) {
      if (compare(p, max, context) > 0) max = p;
    }
    Swap(max, hi, size);
    hi -= size;
  }
}

}  // namespace

void QSortContext(void* base, size_t count, size_t size, OSSORTCOMPARE compare, void* context) {
  if (count < 2 || size == 0) return;
  // Only the larger side of each split is pushed, so the stack never holds more
  // ranges than the bits of a count.
  struct Range {
    char* lo;
    char* hi;
  } stack[sizeof(size_t) * 8];
  size_t depth = 0;
  char* lo = static_cast<char*>(base);
  char* hi = lo + (count - 1) * size;
  for (;;) {
    size_t n = size_t(hi - lo) / size + 1;
    if (n <= kSelectionMax) {
      SelectionSort(lo, hi, size, compare, context);
    } else {
      Swap(lo + (n / 2) * size, lo, size);
      char* i = lo;
      char* j = hi + size;
      for (;;) {
        do i += size;
        while (i <= hi && compare(i, lo, context) <= 0);
        do j -= size;
        while (j > lo && compare(j, lo, context) >= 0);
        if (j < i) break;
        Swap(i, j, size);
      }
      Swap(lo, j, size);
      // Sides [lo, j - 1] and [i, hi]; the smaller goes next, the larger waits.
      char* leftHi = j > lo ? j - size : lo;
      bool leftMany = j > lo + size;  // more than one element on the left
      bool rightMany = hi > i;        // more than one element on the right
      size_t leftCount = j > lo ? size_t(j - lo) / size : 0;
      size_t rightCount = i <= hi ? size_t(hi - i) / size + 1 : 0;
      if (leftCount >= rightCount) {
        if (leftMany) stack[depth++] = {lo, leftHi};
        if (rightMany) {
          lo = i;
          continue;
        }
      } else {
        if (rightMany) stack[depth++] = {i, hi};
        if (leftMany) {
          hi = leftHi;
          continue;
        }
      }
    }
    if (!depth) return;
    --depth;
    lo = stack[depth].lo;
    hi = stack[depth].hi;
  }
}
