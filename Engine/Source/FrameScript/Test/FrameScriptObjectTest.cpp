/*
 * Runs short scripts and compiled handlers against native test objects to check how those objects
 * look from a script: which names resolve to methods, which receivers a method accepts, what
 * `this` is, and what a kept table holds once its object is gone. Results travel back through
 * script globals, which Global reads as text, so a name never set compares as "nil". An object
 * stays reachable through slot 0 of its table, and the later tests read that slot directly to tell
 * a live table from an emptied one.
 */
#include <lua.hpp>

#include "FrameScriptTestSupport.h"

namespace {

TEST_F(ScriptTest, MethodsResolveByExactName) {
  TestObject a("A");
  a.Bind();
  // A name in the wrong case and a key that is no string both yield nil without raising an error,
  // or Run would fail.
  EXPECT_TRUE(Run("A:Show() name = A:GetName() lower = A.show t = A[true]"));
  EXPECT_EQ(a.m_shown, 1);
  EXPECT_EQ(Global("name"), "A");
  EXPECT_EQ(Global("lower"), "nil");
  EXPECT_EQ(Global("t"), "nil");
}

TEST_F(ScriptTest, DotCallIsAScriptError) {
  TestObject a("A");
  a.Bind();
  EXPECT_FALSE(Run("A.Show()"));
  EXPECT_NE(Error(1).find("Attempt to find 'this' in non-table object (used '.' instead of ':' ?)"), std::string::npos);
  EXPECT_TRUE(Run("x = 1"));
}

TEST_F(ScriptTest, MethodRefusesOtherClassesAndPlainTables) {
  TestObject a("A");
  a.Bind();
  OtherObject other;
  other.RegisterScriptObject("O");
  // Three wrong receivers: an object of another class, a table without slot 0, and one whose slot
  // 0 is a plain number.
  EXPECT_FALSE(Run("A.Show(O)"));
  EXPECT_FALSE(Run("A.Show({})"));
  EXPECT_FALSE(Run("A.Show({[0] = 1})"));
  EXPECT_EQ(ErrorCount(), 3);
  EXPECT_EQ(a.m_shown, 0);
  other.UnregisterScriptObject("O");
}

TEST_F(ScriptTest, NestedHandlersRestoreThis) {
  TestObject a("A"), b("B");
  b.Bind();
  b.m_handler = FrameScript_CompileFunction("inner = this:GetName()", "B:OnTest");
  int fn = FrameScript_CompileFunction("this:Fire(B) after = this:GetName() afterArg = arg1", "A:OnTest");
  FrameScript_Execute(fn, &a, "%d", 5);
  EXPECT_EQ(Global("inner"), "B");
  EXPECT_EQ(Global("after"), "A");
  // The nested run gives `this` back but not the arguments: the outer run began with arg1 = 5 and
  // reads nil after Fire.
  EXPECT_EQ(Global("afterArg"), "nil");
  EXPECT_EQ(Global("this"), "nil");
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, NameAndThisShareOneTable) {
  TestObject a("A");
  a.Bind();
  int fn = FrameScript_CompileFunction("this.mark = 'set' same = (this == A)", "A:OnTest");
  FrameScript_ExecuteNoArgs(fn, &a);
  EXPECT_EQ(Global("same"), "true");
  EXPECT_TRUE(Run("mark = A.mark"));
  EXPECT_EQ(Global("mark"), "set");
  EXPECT_EQ(a.lua_registered, 1);
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, UnboundObjectGetsAFreshTableEachRun) {
  TestObject a("");
  // `seen` is read before the mark is written, so a table reused by the second run would show 1.
  int fn = FrameScript_CompileFunction("seen = this.mark this.mark = 1 kept = this", "OnTest");
  FrameScript_ExecuteNoArgs(fn, &a);
  FrameScript_ExecuteNoArgs(fn, &a);
  EXPECT_EQ(Global("seen"), "nil");
  EXPECT_EQ(a.lua_objectRef, -2);
  // A kept table of a live object still works.
  EXPECT_TRUE(Run("kept:Show()"));
  EXPECT_EQ(a.m_shown, 1);
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, KeptTableOfADestroyedObjectIsAScriptError) {
  auto* a = new TestObject("");
  int fn = FrameScript_CompileFunction("kept = this", "OnTest");
  FrameScript_ExecuteNoArgs(fn, a);
  delete a;
  EXPECT_FALSE(Run("kept:Show()"));
  EXPECT_FALSE(Run("A = { Show = 1 } kept.Show(kept)"));
  // Unlike a method call, debuginfo must accept the emptied table.
  EXPECT_TRUE(Run("debuginfo(kept)"));
  FrameScript_ReleaseFunction(fn);
}

// Tables made after a collection take the places of those it freed, never of one a
// script still keeps: every kept table is emptied when the object goes.
TEST_F(ScriptTest, TablesKeptThroughCollectionsAreEmptied) {
  auto* a = new TestObject("");
  int keep = FrameScript_CompileFunction("kept = this", "OnTest");
  int fn = FrameScript_CompileFunction("last = this", "OnTest");
  FrameScript_ExecuteNoArgs(fn, a);
  FrameScript_ExecuteNoArgs(keep, a);
  // The first collection finds both tables still held. Each four runs then leave four unreachable
  // tables, the previous `last` and three new ones, so later collections have places to hand out
  // again.
  for (int round = 0; round < 3; ++round) {
    FrameScript_CollectGarbage();
    for (int i = 0; i < 4; ++i) FrameScript_ExecuteNoArgs(fn, a);
  }
  EXPECT_TRUE(Run("kept:Show()"));
  EXPECT_EQ(a->m_shown, 1);
  delete a;
  EXPECT_TRUE(Run("gone = kept[0] == nil and last[0] == nil"));
  EXPECT_EQ(Global("gone"), "true");
  FrameScript_ReleaseFunction(fn);
  FrameScript_ReleaseFunction(keep);
}

// The places a destroyed object's tables held serve the next objects: each
// object's destruction empties its own kept tables and no other's.
TEST_F(ScriptTest, PlacesGivenBackServeOtherObjects) {
  int fn = FrameScript_CompileFunction("kept = this", "OnTest");
  auto* a = new TestObject("");
  FrameScript_ExecuteNoArgs(fn, a);
  EXPECT_TRUE(Run("ka = kept"));
  FrameScript_ExecuteNoArgs(fn, a);
  delete a;
  auto* b = new TestObject("");
  auto* c = new TestObject("");
  // b and c take turns, so c's table is made between b's two, after a's destruction gave back two
  // places.
  FrameScript_ExecuteNoArgs(fn, b);
  EXPECT_TRUE(Run("kb = kept"));
  FrameScript_ExecuteNoArgs(fn, c);
  EXPECT_TRUE(Run("kc = kept"));
  FrameScript_ExecuteNoArgs(fn, b);
  delete b;
  EXPECT_TRUE(Run("kc:Show() left = ka[0] == nil and kb[0] == nil and kept[0] == nil and kc[0] ~= nil"));
  EXPECT_EQ(Global("left"), "true");
  EXPECT_EQ(c->m_shown, 1);
  delete c;
  EXPECT_TRUE(Run("gone = kc[0] == nil"));
  EXPECT_EQ(Global("gone"), "true");
  FrameScript_ReleaseFunction(fn);
}

// An object that had tables in a closed state keeps nothing of it: in the next state
// its tables are new ones, and its destruction empties those.
TEST_F(ScriptTest, ObjectOutlivingAStateGetsTablesInTheNext) {
  auto* a = new TestObject("");
  int fn = FrameScript_CompileFunction("kept = this", "OnTest");
  FrameScript_ExecuteNoArgs(fn, a);
  FrameScript_UnregisterObjectMethods(&TestObject::s_methods);
  FrameScript_Reset();
  // The earlier handler went with the closed state, so it is compiled again and only the new one
  // is released.
  fn = FrameScript_CompileFunction("kept = this", "OnTest");
  FrameScript_ExecuteNoArgs(fn, a);
  FrameScript_ExecuteNoArgs(fn, a);
  EXPECT_TRUE(Run("live = kept[0] ~= nil"));
  EXPECT_EQ(Global("live"), "true");
  delete a;
  EXPECT_TRUE(Run("gone = kept[0] == nil"));
  EXPECT_EQ(Global("gone"), "true");
  FrameScript_ReleaseFunction(fn);
}

TEST_F(ScriptTest, ReplacedMetaIsNotInstalledWhenNoTable) {
  // Lua takes only a table or nil as a metatable, so with 5 in its place the object is bound
  // without one.
  Run("__framescript_meta = 5");
  TestObject a("A");
  a.Bind();
  EXPECT_TRUE(Run("m = getmetatable(A)"));
  EXPECT_EQ(Global("m"), "nil");
}

using ScriptDeathTest = ScriptTest;

TEST_F(ScriptDeathTest, MethodNamedTwiceIsFatal) {
  static const FrameScript_Method rows[] = {{"Show", nullptr}};
  // The fixture's methods already include Show. The death runs in a child process, so the table
  // here stays as it was.
  EXPECT_DEATH(FrameScript_RegisterObjectMethods(rows, 1, &TestObject::s_methods), "!entry");
}

}  // namespace
