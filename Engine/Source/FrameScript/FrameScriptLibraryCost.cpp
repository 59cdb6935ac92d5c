// The string and table functions charged by their size.
//
// The count hook runs between the interpreter's instructions, so the time spent
// inside one library call (a string.rep of twenty million bytes, a find over a
// large subject, an insert at the front of a long table) was charged nothing. Each
// function named here is replaced by one that charges its run, from its arguments,
// the bytes it will make or read and the elements it will move, before it calls the
// library's own function in the same call frame (so that argument errors keep
// their names); a run past its limit ends before the work starts. The pattern
// functions charge their matcher's steps as they go (FrameScriptPattern.cpp).
#include <cmath>

#include "FrameScriptInternal.h"

namespace {

// An element moved or compared, in bytes of the run's budget.
const double kElementBytes = 32;
// string.rep adds its text piece by piece and joins the pieces as it goes: a byte
// of its result costs several of a copy.
const double kRepFactor = 4;

// A number's text is at most this long; lua_objlen would convert it in place.
const double kNumberBytes = 24;

double Length(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: return double(lua_objlen(L, index));
    case LUA_TNUMBER: return kNumberBytes;
    default: return 0;
  }
}

// A number or a string that converts to one, as the library reads it.
double Number(lua_State* L, int index, double otherwise) {
  if (!lua_isnumber(L, index)) return otherwise;
  double value = lua_tonumber(L, index);
  return std::isnan(value) ? 0 : value;
}

double Elements(lua_State* L, int index) { return lua_istable(L, index) ? double(lua_objlen(L, index)) : 0; }

double Positive(double value) { return value > 0 ? value : 0; }

double RepCost(lua_State* L) { return Length(L, 1) * Positive(Number(L, 2, 0)) * kRepFactor; }

// The text made is at most the format and its arguments, widths and precisions
// being two digits each.
double FormatCost(lua_State* L) {
  double bytes = Length(L, 1);
  for (int i = 2; i <= lua_gettop(L); ++i) bytes += Length(L, i) + 100;
  return bytes;
}

// The elements from i to j (the whole array by default), each copied with its text;
// an element missing or of another type ends the call early.
double ConcatCost(lua_State* L) {
  double first = Number(L, 3, 1);
  double last = Number(L, 4, Elements(L, 1));
  double count = Positive(last - first + 1);
  return count * (kElementBytes + Length(L, 2));
}

// The elements from the position on are moved up by one; appending moves none.
double InsertCost(lua_State* L) {
  if (lua_gettop(L) < 3) return 0;
  return Positive(Elements(L, 1) - Number(L, 2, 0) + 1) * kElementBytes;
}

// The elements after the position are moved down by one; the last moves none.
double RemoveCost(lua_State* L) {
  double n = Elements(L, 1);
  return Positive(n - Number(L, 2, n)) * kElementBytes;
}

double SortCost(lua_State* L) {
  double n = Elements(L, 1);
  return n > 1 ? n * std::log2(n) * kElementBytes : 0;
}

typedef double (*COSTFUNCTION)(lua_State* L);

struct CHARGEDFUNCTION {
  const char* library;
  const char* name;
  COSTFUNCTION cost;
};

const CHARGEDFUNCTION kCharged[] = {
    {LUA_STRLIBNAME, "rep", RepCost},       {LUA_STRLIBNAME, "format", FormatCost},
    {LUA_TABLIBNAME, "concat", ConcatCost}, {LUA_TABLIBNAME, "insert", InsertCost},
    {LUA_TABLIBNAME, "remove", RemoveCost}, {LUA_TABLIBNAME, "sort", SortCost},
};
const int kChargedCount = int(sizeof(kCharged) / sizeof(kCharged[0]));

lua_CFunction s_library[kChargedCount];

template <int N>
int Charged(lua_State* L) {
  FrameScriptCharge(L, kCharged[N].cost(L));
  return s_library[N](L);
}

template <int... N>
struct WRAPPERS {
  static constexpr lua_CFunction kFunctions[] = {Charged<N>...};
};
template <int... N>
constexpr lua_CFunction WRAPPERS<N...>::kFunctions[];

using ALLWRAPPERS = WRAPPERS<0, 1, 2, 3, 4, 5>;
static_assert(sizeof(ALLWRAPPERS::kFunctions) / sizeof(lua_CFunction) == kChargedCount, "one wrapper a function");

}  // namespace

void FrameScriptChargeLibraries(lua_State* L) {
  for (int i = 0; i < kChargedCount; ++i) {
    lua_getglobal(L, kCharged[i].library);
    lua_getfield(L, -1, kCharged[i].name);
    s_library[i] = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    if (s_library[i]) {
      lua_pushcfunction(L, ALLWRAPPERS::kFunctions[i]);
      lua_setfield(L, -2, kCharged[i].name);
    }
    lua_pop(L, 1);
  }
  FrameScriptRegisterPatterns(L);
}
