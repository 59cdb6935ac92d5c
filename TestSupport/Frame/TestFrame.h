// The frame tests' fixture: a temporary installation whose interface files the
// tests write, a fresh interpreter (errors collected in the global `errors`), the
// root and the built-in factories.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Base/Status.h"

class CSimpleTop;

class FrameTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes an interface file; name uses backslashes as the game names it.
  void Write(const std::string& name, const std::string& text);
  bool Run(const std::string& code);
  std::string Global(const char* name);
  // "severity:text;" of every message.
  std::string Messages() const;

  CStatus m_status;
  CSimpleTop* m_top = nullptr;
};
