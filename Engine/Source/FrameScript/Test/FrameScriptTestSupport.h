// The interpreter tests' fixture: a fresh interpreter per test whose
// `_ERRORMESSAGE` collects every error message in the global table `errors`, and a
// script object class with a few methods.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FrameScriptObject.h"

class TestObject : public FrameScript_Object {
public:
  static const FrameScript_Class s_class;
  static FrameScript_MethodTable s_methods;
  explicit TestObject(const char* name) : m_name(name) {}
  ~TestObject() override;
  const char* GetName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
  int FindScriptMethod(lua_State* L, const char* name) override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  // Binds the name as a global (and forgets it in the destructor).
  void Bind();

  std::string m_name;
  int m_shown = 0;
  int m_handler = 0;  // run by the method Fire of another object
  bool m_bound = false;
};

// Another class, for the class check.
class OtherObject : public FrameScript_Object {
public:
  static const FrameScript_Class s_class;
  int FindScriptMethod(lua_State* L, const char* name) override { return 0; }
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
};

class ScriptTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Runs a chunk; true when it succeeded.
  bool Run(const std::string& code);
  // tostring of a global ("nil" when it is nil).
  std::string Global(const char* name);
  int ErrorCount();
  std::string Error(int n);  // 1-based
};
