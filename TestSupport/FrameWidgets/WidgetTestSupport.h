// The widget tests' fixture: the region tests' installation, interpreter, recording
// device and fonts with the widget tags and methods hooked in, XML loading, input
// through the root, a fake clipboard and a fake clock (the elapsed seconds handed
// to the update). WIDGET_TEST_FONT is DejaVu Sans Mono, so widths are exact.
#pragma once

#include <string>

#include "TestRegion.h"

#define WIDGET_TEST_FONT "Fonts\\Mono.ttf"

class CSimpleFrame;

class WidgetTest : public RegionTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Loads frames (the inside of a <Ui> element) from a fresh file and updates once.
  void Load(const std::string& frames);
  CSimpleFrame* Find(const char* name);
  void Update(float elapsed = 0.0f);
  // Pointer at script units (1024 x 768 screen); buttons as masks.
  void Move(float x, float y);
  int Button(bool down, uint32_t button, uint32_t held);
  int Key(uint32_t key, uint32_t meta = 0);
  int Char(uint32_t ch);

public:
  // The fake clipboard's text.
  static std::string s_clipboard;
};
