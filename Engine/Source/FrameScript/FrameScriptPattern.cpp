// The string library's pattern functions (find, match, gmatch and its old name
// gfind, gsub), with a matcher that counts its steps.
//
// The library's own matcher runs between two of the interpreter's instructions,
// so a pattern that backtracks over a long subject ('.-.-.-b' over ten thousand
// bytes) ran for hours whatever the run's limit. This one matches as the 5.1
// library does, and charges the run every so many steps (a step is a byte looked
// at or a pattern item tried), so the instruction limit and a request to close end
// such a match as they end a loop. Its recursion is bounded, so a pattern of many
// thousands of items fails with "pattern too complex" instead of overrunning the
// stack.
#include <cctype>
#include <cstring>

#include "FrameScriptInternal.h"

namespace {

const char kEscape = '%';
const char kSpecials[] = "^$*+?.([%-";
const ptrdiff_t kCaptureUnfinished = -1;
const ptrdiff_t kCapturePosition = -2;
// Far deeper than any pattern written by hand, far shallower than the stack.
const int kMostDepth = 2000;
// A step costs the run this many bytes of its budget: a step is a few machine
// instructions, an interpreter instruction (32 bytes) some tens.
const uint32_t kBytesPerStep = 4;
// Steps between charges: a few hundred microseconds of matching.
const uint32_t kStepsPerCharge = 1u << 16;

struct CAPTURE {
  const char* init;
  ptrdiff_t len;
};

struct MATCHSTATE {
  const char* srcInit;
  const char* srcEnd;
  lua_State* L;
  int level;
  int depth;
  uint64_t steps;
  CAPTURE capture[LUA_MAXCAPTURES];
};

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// The periodic charge also ends the match while the program is asked to close.
void ChargeSteps(MATCHSTATE* ms, bool periodic) {
  uint64_t steps = ms->steps;
  ms->steps = 0;
  FrameScriptCharge(ms->L, double(steps) * kBytesPerStep);
  if (periodic) FrameScriptStopIfClosing(ms->L);
}

inline void Step(MATCHSTATE* ms, size_t count) {
  ms->steps += count;
  if (ms->steps >= kStepsPerCharge) ChargeSteps(ms, true);
}

void Begin(MATCHSTATE* ms, lua_State* L, const char* s, size_t length) {
  ms->L = L;
  ms->srcInit = s;
  ms->srcEnd = s + length;
  ms->level = 0;
  ms->depth = 0;
  ms->steps = 0;
}

int CheckCapture(MATCHSTATE* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCaptureUnfinished)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

int CaptureToClose(MATCHSTATE* ms) {
  for (int level = ms->level - 1; level >= 0; level--)
    if (ms->capture[level].len == kCaptureUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

const char* ClassEnd(MATCHSTATE* ms, const char* p) {
  switch (*p++) {
    case kEscape:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == kEscape && *p != '\0') p++;  // an escape such as %]
      } while (*p != ']');
      return p + 1;
    default: return p;
  }
}

int MatchClass(int c, int cl) {
  int res;
  switch (tolower(cl)) {
    case 'a': res = isalpha(c); break;
    case 'c': res = iscntrl(c); break;
    case 'd': res = isdigit(c); break;
    case 'l': res = islower(c); break;
    case 'p': res = ispunct(c); break;
    case 's': res = isspace(c); break;
    case 'u': res = isupper(c); break;
    case 'w': res = isalnum(c); break;
    case 'x': res = isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
  }
  return islower(cl) ? res : !res;
}

// p is the '[' of the set, ec its ']'.
int MatchBracketClass(int c, const char* p, const char* ec) {
  int sig = 1;
  if (*(p + 1) == '^') {
    sig = 0;
    p++;
  }
  while (++p < ec) {
    if (*p == kEscape) {
      p++;
      if (MatchClass(c, Byte(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (Byte(*(p - 2)) <= c && c <= Byte(*p)) return sig;
    } else if (Byte(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

int SingleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.': return 1;
    case kEscape: return MatchClass(c, Byte(*(p + 1)));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return Byte(*p) == c;
  }
}

const char* Match(MATCHSTATE* ms, const char* s, const char* p);

const char* MatchBalance(MATCHSTATE* ms, const char* s, const char* p) {
  if (*p == 0 || *(p + 1) == 0) luaL_error(ms->L, "unbalanced pattern");
  if (*s != *p) return nullptr;
  int b = *p;
  int e = *(p + 1);
  int cont = 1;
  while (++s < ms->srcEnd) {
    Step(ms, 1);
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

const char* MaxExpand(MATCHSTATE* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->srcEnd && SingleMatch(Byte(*(s + i)), p, ep)) {
    Step(ms, 1);
    i++;
  }
  // The most repetitions first, then one fewer each time.
  while (i >= 0) {
    const char* res = Match(ms, s + i, ep + 1);
    if (res) return res;
    i--;
  }
  return nullptr;
}

const char* MinExpand(MATCHSTATE* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = Match(ms, s, ep + 1);
    if (res) return res;
    if (s < ms->srcEnd && SingleMatch(Byte(*s), p, ep))
      s++;
    else
      return nullptr;
  }
}

const char* StartCapture(MATCHSTATE* ms, const char* s, const char* p, ptrdiff_t what) {
  int level = ms->level;
  if (level >= LUA_MAXCAPTURES) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char* res = Match(ms, s, p);
  if (!res) ms->level--;
  return res;
}

const char* EndCapture(MATCHSTATE* ms, const char* s, const char* p) {
  int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = Match(ms, s, p);
  if (!res) ms->capture[l].len = kCaptureUnfinished;
  return res;
}

const char* MatchCapture(MATCHSTATE* ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  size_t len = size_t(ms->capture[l].len);
  Step(ms, len);
  if (size_t(ms->srcEnd - s) >= len && memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

const char* MatchItems(MATCHSTATE* ms, const char* s, const char* p);

const char* Match(MATCHSTATE* ms, const char* s, const char* p) {
  if (++ms->depth > kMostDepth) luaL_error(ms->L, "pattern too complex");
  const char* res = MatchItems(ms, s, p);
  ms->depth--;
  return res;
}

// The items from p on, the single ones in this frame, the rest recursively.
const char* MatchItems(MATCHSTATE* ms, const char* s, const char* p) {
  for (;;) {
    Step(ms, 1);
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, kCapturePosition);
        return StartCapture(ms, s, p + 1, kCaptureUnfinished);
      case ')': return EndCapture(ms, s, p + 1);
      case '\0': return s;
      case kEscape:
        if (*(p + 1) == 'b') {
          s = MatchBalance(ms, s, p + 2);
          if (!s) return nullptr;
          p += 4;
          continue;
        }
        if (*(p + 1) == 'f') {
          p += 2;
          if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
          const char* ep = ClassEnd(ms, p);
          char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
          if (MatchBracketClass(Byte(previous), p, ep - 1) || !MatchBracketClass(Byte(*s), p, ep - 1)) return nullptr;
          p = ep;
          continue;
        }
        if (isdigit(Byte(*(p + 1)))) {
          s = MatchCapture(ms, s, Byte(*(p + 1)));
          if (!s) return nullptr;
          p += 2;
          continue;
        }
        break;
      case '$':
        if (*(p + 1) == '\0') return (s == ms->srcEnd) ? s : nullptr;
        break;
      default: break;
    }
    // A single item, perhaps repeated. A set is read whole for each byte it is
    // tried on: a long one costs in proportion.
    const char* ep = ClassEnd(ms, p);
    if (*p == '[') Step(ms, size_t(ep - p) / 16);
    int m = s < ms->srcEnd && SingleMatch(Byte(*s), p, ep);
    switch (*ep) {
      case '?': {
        const char* res;
        if (m && (res = Match(ms, s + 1, ep + 1)) != nullptr) return res;
        p = ep + 1;
        continue;
      }
      case '*': return MaxExpand(ms, s, p, ep);
      case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
      case '-': return MinExpand(ms, s, p, ep);
      default:
        if (!m) return nullptr;
        s++;
        p = ep;
        continue;
    }
  }
}

// A plain search, charged for the bytes it looks at.
const char* FindPlain(MATCHSTATE* ms, const char* s1, size_t l1, const char* s2, size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  l2--;  // the first byte is found by memchr
  l1 = l1 - l2;
  const char* init;
  while (l1 > 0 && (init = static_cast<const char*>(memchr(s1, *s2, l1))) != nullptr) {
    init++;
    Step(ms, size_t(init - s1));
    size_t same = 0;
    while (same < l2 && init[same] == s2[1 + same]) same++;
    Step(ms, same);
    if (same == l2) return init - 1;
    l1 -= size_t(init - s1);
    s1 = init;
  }
  Step(ms, l1);
  return nullptr;
}

void PushOneCapture(MATCHSTATE* ms, int i, const char* s, const char* e) {
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index");
    lua_pushlstring(ms->L, s, size_t(e - s));  // the whole match
    return;
  }
  ptrdiff_t l = ms->capture[i].len;
  if (l == kCaptureUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kCapturePosition)
    lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
  else
    lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

int PushCaptures(MATCHSTATE* ms, const char* s, const char* e) {
  int levels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, levels, "too many captures");
  for (int i = 0; i < levels; i++) PushOneCapture(ms, i, s, e);
  return levels;
}

ptrdiff_t RelativePosition(ptrdiff_t pos, size_t len) {
  if (pos < 0) pos += ptrdiff_t(len) + 1;
  return pos >= 0 ? pos : 0;
}

int FindAux(lua_State* L, bool find) {
  size_t l1, l2;
  const char* s = luaL_checklstring(L, 1, &l1);
  const char* p = luaL_checklstring(L, 2, &l2);
  ptrdiff_t init = RelativePosition(luaL_optinteger(L, 3, 1), l1) - 1;
  if (init < 0)
    init = 0;
  else if (size_t(init) > l1)
    init = ptrdiff_t(l1);
  MATCHSTATE ms;
  Begin(&ms, L, s, l1);
  if (find && (lua_toboolean(L, 4) || strpbrk(p, kSpecials) == nullptr)) {
    const char* s2 = FindPlain(&ms, s + init, l1 - size_t(init), p, l2);
    ChargeSteps(&ms, false);
    if (s2) {
      lua_pushinteger(L, s2 - s + 1);
      lua_pushinteger(L, ptrdiff_t(s2 - s + l2));
      return 2;
    }
  } else {
    bool anchor = *p == '^';
    if (anchor) p++;
    const char* s1 = s + init;
    do {
      ms.level = 0;
      const char* res = Match(&ms, s1, p);
      if (res) {
        ChargeSteps(&ms, false);
        if (find) {
          lua_pushinteger(L, s1 - s + 1);
          lua_pushinteger(L, res - s);
          return PushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return PushCaptures(&ms, s1, res);
      }
    } while (s1++ < ms.srcEnd && !anchor);
    ChargeSteps(&ms, false);
  }
  lua_pushnil(L);
  return 1;
}

int Find(lua_State* L) { return FindAux(L, true); }
int MatchFunction(lua_State* L) { return FindAux(L, false); }

int GmatchNext(lua_State* L) {
  size_t ls;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  MATCHSTATE ms;
  Begin(&ms, L, s, ls);
  for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
    ms.level = 0;
    const char* e = Match(&ms, src, p);
    if (e) {
      ChargeSteps(&ms, false);
      lua_Integer next = e - s;
      if (e == src) next++;  // an empty match: on by at least one position
      lua_pushinteger(L, next);
      lua_replace(L, lua_upvalueindex(3));
      return PushCaptures(&ms, src, e);
    }
  }
  ChargeSteps(&ms, false);
  return 0;
}

int Gmatch(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, GmatchNext, 3);
  return 1;
}

void AddString(MATCHSTATE* ms, luaL_Buffer* b, const char* s, const char* e) {
  size_t l;
  const char* text = lua_tolstring(ms->L, 3, &l);
  Step(ms, l);
  for (size_t i = 0; i < l; i++) {
    if (text[i] != kEscape) {
      luaL_addchar(b, text[i]);
      continue;
    }
    i++;  // the escape; a final one takes the text's terminating zero
    if (!isdigit(Byte(text[i]))) {
      luaL_addchar(b, text[i]);
    } else if (text[i] == '0') {
      luaL_addlstring(b, s, size_t(e - s));
    } else {
      PushOneCapture(ms, text[i] - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

void AddValue(MATCHSTATE* ms, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = ms->L;
  switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING: AddString(ms, b, s, e); return;
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      int n = PushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      PushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
  }
  if (!lua_toboolean(L, -1)) {  // nil or false keeps the match
    lua_pop(L, 1);
    lua_pushlstring(L, s, size_t(e - s));
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

int Gsub(lua_State* L) {
  size_t srcl;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  int tr = lua_type(L, 3);
  int most = luaL_optint(L, 4, int(srcl + 1));
  bool anchor = *p == '^';
  if (anchor) p++;
  luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                "string/function/table expected");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  MATCHSTATE ms;
  Begin(&ms, L, src, srcl);
  int n = 0;
  while (n < most) {
    ms.level = 0;
    const char* e = Match(&ms, src, p);
    if (e) {
      n++;
      AddValue(&ms, &b, src, e);
    }
    if (e && e > src)
      src = e;
    else if (src < ms.srcEnd)
      luaL_addchar(&b, *src++);
    else
      break;
    if (anchor) break;
  }
  Step(&ms, size_t(ms.srcEnd - src));
  ChargeSteps(&ms, false);
  luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
  luaL_pushresult(&b);
  lua_pushinteger(L, n);
  return 2;
}

}  // namespace

void FrameScriptRegisterPatterns(lua_State* L) {
  lua_getglobal(L, LUA_STRLIBNAME);
  // The library of 5.1 keeps gmatch's 5.0 name as the same function.
  lua_getfield(L, -1, "gfind");
  bool gfind = !lua_isnil(L, -1);
  lua_pop(L, 1);
  const luaL_Reg functions[] = {{"find", Find}, {"match", MatchFunction}, {"gmatch", Gmatch}, {"gsub", Gsub}};
  for (const luaL_Reg& function : functions) {
    lua_pushcfunction(L, function.func);
    lua_setfield(L, -2, function.name);
  }
  if (gfind) {
    lua_getfield(L, -1, "gmatch");
    lua_setfield(L, -2, "gfind");
  }
  lua_pop(L, 1);
}
