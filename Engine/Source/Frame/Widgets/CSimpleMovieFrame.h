// The frame where the glue screens ask for a cinematic with subtitles. Nothing is
// ever played: starting a movie answers 0 (not started), stopping does nothing,
// and the frame's OnUpdate handler never runs.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFrame.h"

// A subtitle of a movie, as the caller builds it from its tables.
struct MOVIECAPTION {
  uint32_t startTime;  // milliseconds into the movie
  uint32_t endTime;
  const char* text;
  uint32_t reserved;
};

class CSimpleMovieFrame : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;

  explicit CSimpleMovieFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {}
  ~CSimpleMovieFrame() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float) override {}
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // 0: not started (nothing here plays movies); keeps nothing.
  static int StartMovie(CSimpleMovieFrame* frame, const char* movie, const TSGrowableArray<MOVIECAPTION>& captions,
                        uint32_t flag);
  void StopMovie() {}

  uint32_t m_movieState = 0;
  int32_t m_onMovieFinished = 0;
  int32_t m_onMovieShowSubtitle = 0;
  int32_t m_onMovieHideSubtitle = 0;
  TSGrowableArray<MOVIECAPTION> m_captions;
};
