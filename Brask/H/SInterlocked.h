// Atomic operations on 32-bit, pointer-sized and 64-bit variables.
//
// Every operation is a single atomic read-modify-write with sequentially
// consistent ordering: no load or store of the calling thread moves across it.
// None of them blocks or takes a lock, so they are safe in signal handlers and
// before any constructor has run. Arithmetic wraps like plain two's-complement
// addition (0x7FFFFFFF + 1 gives INT32_MIN). The success of a compare-exchange is
// seen by comparing its result with the comparand.
//
// The variables are plain integers and pointers (not std::atomic) so that they can
// live in zero-filled static storage and in records shared with other code; every
// access to such a variable from more than one thread must go through these calls.
#pragma once

#include <cstdint>

// Adds 1; returns the new value.
inline int32_t SInterlockedIncrement(volatile int32_t* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

// Subtracts 1; returns the new value.
inline int32_t SInterlockedDecrement(volatile int32_t* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

// Adds amount; returns the old value.
inline int32_t SInterlockedExchangeAdd(volatile int32_t* value, int32_t amount) {
  return __atomic_fetch_add(value, amount, __ATOMIC_SEQ_CST);
}

// Subtracts amount; returns the old value.
inline int32_t SInterlockedExchangeSubtract(volatile int32_t* value, int32_t amount) {
  return __atomic_fetch_sub(value, amount, __ATOMIC_SEQ_CST);
}

// Stores newValue; returns the old value.
inline int32_t SInterlockedExchange(volatile int32_t* value, int32_t newValue) {
  return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

// Stores exchange when the variable equals comparand; returns the old value either way.
inline int32_t SInterlockedCompareExchange(volatile int32_t* value, int32_t exchange, int32_t comparand) {
  // On failure the builtin writes the current value into comparand, which is the result we want.
  __atomic_compare_exchange_n(value, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// Stores pointer; returns the old pointer.
inline void* SInterlockedExchangePointer(void* volatile* target, void* pointer) {
  return __atomic_exchange_n(target, pointer, __ATOMIC_SEQ_CST);
}

// Stores exchange when the variable equals comparand; returns the old pointer either way.
inline void* SInterlockedCompareExchangePointer(void* volatile* target, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// Adds 1; returns the new value.
inline int64_t SInterlockedIncrement64(volatile int64_t* value) {
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

// Subtracts 1; returns the new value.
inline int64_t SInterlockedDecrement64(volatile int64_t* value) {
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

// Adds *amount (amount must be non-null); returns the old value.
inline int64_t SInterlockedExchangeAdd64(volatile int64_t* value, const int64_t* amount) {
  return __atomic_fetch_add(value, *amount, __ATOMIC_SEQ_CST);
}

// Stores *exchange when the variable equals *comparand; returns the old value either way.
inline int64_t SInterlockedCompareExchange64(volatile int64_t* value, const int64_t* exchange,
                                             const int64_t* comparand) {
  int64_t expected = *comparand;
  __atomic_compare_exchange_n(value, &expected, *exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return expected;
}

// The current value, read in one piece (never as two halves).
inline int64_t SInterlockedRead64(const volatile int64_t* value) { return __atomic_load_n(value, __ATOMIC_SEQ_CST); }
