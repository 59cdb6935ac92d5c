/*
 * Sets up and tears down the interpreter for the tests, and gives scripts a test object with three
 * methods. SetUp writes the script files once, then for each test starts the interpreter,
 * registers the methods and installs the error collector. The helpers read globals through the Lua
 * stack and leave it as they found it.
 */
#include "FrameScriptTestSupport.h"

#include <lua.hpp>

#include "FrameScriptApi.h"
#include "SFile.h"
#include "TestFiles.h"

const FrameScript_Class TestObject::s_class = {"TestObject", &FrameScript_Object::s_class};
const FrameScript_Class OtherObject::s_class = {"OtherObject", &FrameScript_Object::s_class};
// One table serves all TestObjects. SetUp fills it and TearDown empties it, so method lookups work
// only between the two.
FrameScript_MethodTable TestObject::s_methods;

namespace {

int Show(lua_State* L) {
  FrameScript_GetThis<TestObject>(L)->m_shown++;
  return 0;
}

int GetName(lua_State* L) {
  TestObject* object = FrameScript_GetThis<TestObject>(L);
  FrameScriptApi_PushString(L, object->GetName());
  return 1;
}

// Fire(other): runs other's handler with the argument 1.
int Fire(lua_State* L) {
  FrameScript_GetThis<TestObject>(L);
  // The receiver is at index 1 and the argument at 2. Element 0 of the argument's table is taken
  // as the pointer to its C++ object; a value that is not userdata gives null and nothing runs.
  lua_pushnumber(L, 0);
  lua_rawget(L, 2);
  TestObject* other = static_cast<TestObject*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (other && other->m_handler) FrameScript_Execute(other->m_handler, other, "%d", 1);
  return 0;
}

const FrameScript_Method kMethods[] = {{"Show", Show}, {"GetName", GetName}, {"Fire", Fire}};

}  // namespace

// Both steps need the interpreter, so an object must go before TearDown. Locals of a test body do.
TestObject::~TestObject() {
  if (m_bound) UnregisterScriptObject(m_name.c_str());
  if (m_handler) FrameScript_ReleaseFunction(m_handler);
}

int TestObject::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_methods);
}

void TestObject::Bind() {
  RegisterScriptObject(m_name.c_str());
  m_bound = true;
}

void ScriptTest::SetUp() {
  // The files and directories serve the whole process, so they are set up by the first test only.
  static bool installed = false;
  if (!installed) {
    installed = true;
    std::string inst = sfiletest::Root() + "inst/";
    sfiletest::WriteFile(inst + "Interface/FrameXML/compat.lua", sfiletest::Text("compatRan = 'yes'"));
    sfiletest::WriteFile(inst + "Interface/Scripts/Fail.lua", sfiletest::Text("error('from file', 0)"));
    ASSERT_TRUE(SFileSetBaseDir(inst.c_str()));
    SFileSetDataDir("Data");
    SFileSetUserDir((sfiletest::Root() + "user").c_str());
    SFileDisableArchiveDiskSearch();
  }
  // Must follow the file setup, since starting the interpreter runs compat.lua.
  FrameScript_Initialize();
  // The 3 is the length of kMethods; a method added there needs it raised.
  FrameScript_RegisterObjectMethods(kMethods, 3, &TestObject::s_methods);
  ASSERT_EQ(FrameScript_ExecuteText("errors = {} function _ERRORMESSAGE(m) table.insert(errors, m) "
                                    "if dumpOnError then local where = 'here' debuginfo(m) end end",
                                    "setup"),
            1);
}

void ScriptTest::TearDown() {
  // Done while the interpreter still exists.
  FrameScript_UnregisterObjectMethods(&TestObject::s_methods);
  FrameScript_Destroy();
}

bool ScriptTest::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

std::string ScriptTest::Global(const char* name) {
  lua_State* L = FrameScript_GetContext();
  lua_getglobal(L, name);
  // lua_isstring also accepts numbers; lua_tostring then converts the copy on the stack, not the
  // global. The text is copied before the pop, after which Lua may free it.
  std::string text = lua_isnil(L, -1)       ? "nil"
                     : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                     : lua_isstring(L, -1)  ? lua_tostring(L, -1)
                                            : lua_typename(L, lua_type(L, -1));
  lua_pop(L, 1);
  return text;
}

int ScriptTest::ErrorCount() {
  lua_State* L = FrameScript_GetContext();
  lua_getglobal(L, "errors");
  int n = int(lua_objlen(L, -1));
  lua_pop(L, 1);
  return n;
}

std::string ScriptTest::Error(int n) {
  lua_State* L = FrameScript_GetContext();
  lua_getglobal(L, "errors");
  // An index past the end gives nil, which reads as "<not a string>". The pop of 2 removes this
  // value and the table.
  lua_rawgeti(L, -1, n);
  std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<not a string>";
  lua_pop(L, 2);
  return text;
}
