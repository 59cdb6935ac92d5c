// The pattern functions: the same results as the interpreter's own library on
// valid and invalid patterns, and a match that would run for hours ends as a loop
// does.
#include <lua.hpp>

#include <string>

#include "FrameScriptTestSupport.h"

namespace {

// The gmatch loops as one text.
const char kAll[] =
    "function All(s, p) local t = {} for a, b in string.gmatch(s, p) do t[#t + 1] = tostring(a) .. '/' .. tostring(b) "
    "if #t > 50 then break end end return table.concat(t, ';') end";

// Calls whose results are compared, each an expression of the text it yields.
const char* const kCalls[] = {
    "string.find('hello world', 'o w')",
    "string.find('hello world', 'l+')",
    "string.find('hello', 'l', -2)",
    "string.find('hello', 'l', -100)",
    "string.find('hello', '', 10)",
    "string.find('hello', '', 6)",
    "string.find('a.b', '.', 1, true)",
    "string.find('a+b', '+', 1, 1)",
    "string.find('x = 10, y = 20', '(%a+) = (%d+)')",
    "string.find('abc', '^b')",
    "string.find('abc', 'c$')",
    "string.find('a$c', '$c')",
    "string.find('THE (quick) fox', '%((%a+)%)')",
    "string.find('f(a(b)c)d', '%b()')",
    "string.find('THE (quick', '%b()')",
    "string.find('hello', '()ll()')",
    "string.find('aaab', 'a-b')",
    "string.find('aaab', 'a*')",
    "string.find('aaab', 'ba?')",
    "string.find('THE quick', '%f[%a]%a+', 4)",
    "string.find('abcabc', '(abc)%1')",
    "string.find('[]x', '[]]')",
    "string.find('a-z', '[a%-z]+')",
    "string.find('Hello1_!', '[^%w_]')",
    "string.find('q\\0r', '%z')",
    "string.find('\\200\\255', '[\\128-\\255]+')",
    "string.find('x', '%')",
    "string.find('x', '[a')",
    "string.find('x', '(x')",
    "string.find('x', 'x)')",
    "string.find('x', '%1')",
    "string.find('x', '%b')",
    "string.find('x', '%fx')",
    "string.find('x', string.rep('(x)', 33))",
    "string.find(12345, 34)",
    "string.find(nil, 'a')",
    "string.match(' key = value ', '(%w+)%s*=%s*(%w+)')",
    "string.match('hello', '.-(l+)(.*)')",
    "string.match('hello', '^(h)(e)')",
    "string.match('hello', 'z')",
    "string.match('date 2024-01-31', '(%d+)-(%d+)-(%d+)', 3)",
    "string.gsub('hello world', 'o', '0')",
    "string.gsub('hello world', 'o', '0', 1)",
    "string.gsub('hello world', '(%w+)', '<%1>')",
    "string.gsub('hello world', '%w+', '%0 %0')",
    "string.gsub('abc', '', '-')",
    "string.gsub('abc', '^', '-')",
    "string.gsub('abc', 'b*', '-')",
    "string.gsub('abc', '.', {a = 1, b = true})",
    "string.gsub('abc', '.', {a = {}})",
    "string.gsub('abc', '(.)', function(c) if c == 'b' then return nil end return c:upper() end)",
    "string.gsub('abc', '.', '%2')",
    "string.gsub('abc', '.', 'x%')",
    "string.gsub('abc', '.', '%%')",
    "string.gsub('abc', '.', false)",
    "string.gsub('a,b,,c', ',', ';', -1)",
    "All('one two  three', '%a+')",
    "All('k=v, a=b', '(%w+)=(%w+)')",
    "All('abc', '')",
    "All('^a^a', '^a')",
    "All('abc', '()')",
    "All('abc', '(')",
    "string.gfind == string.gmatch",
};

// The results of "return <call>", or its error, as one text.
std::string Results(lua_State* L, const std::string& call) {
  int top = lua_gettop(L);
  std::string out;
  if (luaL_loadstring(L, ("return " + call).c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    out = std::string("error: ") + lua_tostring(L, -1);
  } else {
    for (int i = top + 1; i <= lua_gettop(L); ++i) {
      const char* text = lua_isboolean(L, i) ? (lua_toboolean(L, i) ? "true" : "false") : lua_tostring(L, i);
      out += std::string(text ? text : luaL_typename(L, i)) + ",";
    }
  }
  lua_settop(L, top);
  return out;
}

// The interpreter's own library in a state of its own.
std::string Reference(const std::string& call) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // Named as the fixture names its chunks, for the errors raised inside All.
  if (luaL_loadbuffer(L, kAll, sizeof(kAll) - 1, "test") == 0) lua_pcall(L, 0, 0, 0);
  std::string out = Results(L, call);
  lua_close(L);
  return out;
}

class PatternTest : public ScriptTest {};

TEST_F(PatternTest, ResultsAndErrorsAreTheLibrarysOwn) {
  ASSERT_TRUE(Run(kAll));
  for (const char* call : kCalls) EXPECT_EQ(Results(FrameScript_GetContext(), call), Reference(call)) << call;
}

// An argument error still names the function.
TEST_F(PatternTest, ArgumentErrorsNameTheFunction) {
  const char* const names[] = {"find", "match", "gmatch", "gsub"};
  for (const char* name : names) {
    EXPECT_FALSE(Run(std::string("string.") + name + "()"));
    EXPECT_NE(Error(ErrorCount()).find(std::string("bad argument #1 to '") + name + "'"), std::string::npos)
        << Error(ErrorCount());
  }
}

// 5.1 recursed once an item: a pattern of a million items overran the stack.
TEST_F(PatternTest, APatternOfTooManyItemsIsAnError) {
  EXPECT_FALSE(Run("string.find('a', string.rep('a-', 1000000) .. 'b')"));
  EXPECT_NE(Error(ErrorCount()).find("pattern too complex"), std::string::npos) << Error(ErrorCount());
  // A long pattern of single items does not nest.
  EXPECT_TRUE(Run("n = string.find(string.rep('ab', 100000), string.rep('a.', 100000))"));
  EXPECT_EQ(Global("n"), "1");
}

}  // namespace
