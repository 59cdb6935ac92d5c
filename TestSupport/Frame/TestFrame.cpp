/*
 * Gives each test a fresh script interpreter and interface root over a temporary installation that
 * is set up once and then shared. Tests write interface files with Write, run script with Run, and
 * read the outcome back as text through Global and Messages.
 */
#include "TestFrame.h"

#include <cstdio>

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "SFile.h"
#include "SimpleFrameRegistry.h"
#include "TestFiles.h"

namespace {

std::string s_install;

}  // namespace

void FrameTest::SetUp() {
  // The path doubles as the flag for the one-time file set-up; later tests in the process skip
  // this block.
  if (s_install.empty()) {
    s_install = sfiletest::Root() + "inst/";
    sfiletest::WriteFile(s_install + "Data/.keep", sfiletest::Text(""));
    ASSERT_TRUE(SFileSetBaseDir(s_install.c_str()));
    SFileSetDataDir("Data");
    SFileSetUserDir((sfiletest::Root() + "user").c_str());
    SFileDisableArchiveDiskSearch();
    SFileEnableFileMap(0);  // the tests write files as they go
  }
  ScreenSetAspect(640.0f / 480.0f);
  FrameScript_Initialize();
  FrameScript_ExecuteText("errors = {} function _ERRORMESSAGE(m) table.insert(errors, m) end", "setup");
  FrameScript_ExecuteText("x = 1", "setup");  // captures the handler
  FrameScript_RegisterFrameClasses();
  m_top = new CSimpleTop;
  FrameXMLRegisterBuiltins();
}

void FrameTest::TearDown() {
  // The root goes first, while the registry, the frame classes and the interpreter it was created
  // among still exist.
  delete m_top;
  FrameXML_FreeDocuments();
  FrameXML_UnregisterFactories();
  FrameXML_SetProgressCallback(nullptr, 0);
  SimpleFrameRegistry_Destroy();
  FrameScript_UnregisterFrameClasses();
  FrameScript_Destroy();
}

void FrameTest::Write(const std::string& name, const std::string& text) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  sfiletest::WriteFile(s_install + path, sfiletest::Text(text));
}

bool FrameTest::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

std::string FrameTest::Global(const char* name) {
  const char* text = nullptr;
  // A failed lookup gives "nil", the same text as a global that holds the string "nil".
  return FrameScript_GetGlobalString(name, &text) ? text : "nil";
}

std::string FrameTest::Messages() const {
  std::string all;
  for (const CStatus::STATUSENTRY* e = m_status.Head(); e; e = m_status.Next(e))
    all += std::to_string(e->severity) + ":" + e->text + ";";
  return all;
}
