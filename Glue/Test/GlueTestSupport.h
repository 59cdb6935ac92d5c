// The glue tests' fixture: a temporary installation with a small glue interface
// (strings, and one frame that reports the screens it is told to show), the real
// script interpreter, the client services, the glue manager, a recorder of every
// glue event and recording fakes of the shell's world entry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct GlueEvent {
  std::string name;
  std::string arg1;  // "<none>" when absent
  std::string arg2;
};

class GlueTest : public testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the installation; name uses backslashes as the game names it.
  static void Write(const std::string& name, const std::string& text);
  bool Run(const std::string& code);
  std::string Global(const char* name);
  // The script errors so far, joined by '\n'.
  std::string Errors();
  // "NAME(arg1,arg2)" of every recorded event since the last Clear, joined by ' '.
  std::string Events() const;
  void ClearEvents();
  bool Saw(const std::string& name, const std::string& arg1 = "*", const std::string& arg2 = "*") const;
  // The text of "Logs\connection.log" so far.
  static std::string ConnectionLog();

public:
  // The shell fakes' record.
  static std::vector<std::string> s_shell;
  static bool s_loadingShown;
  static bool s_enterWorldResult;
};

extern std::vector<GlueEvent> g_glueEvents;
