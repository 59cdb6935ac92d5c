/*
 * Provides a movie frame that scripts and XML can use in full although StartMovie turns down each
 * request with 0. Its three handlers are loaded from the frame's XML into reference members, which
 * the destructor clears again.
 */
#include "CSimpleMovieFrame.h"

#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleMovieFrame::s_class = {"MovieFrame", &CSimpleFrame::s_class};

namespace {

FrameScript_MethodTable s_classMethods;

int StopMovie(lua_State* L) {
  FrameScript_GetThis<CSimpleMovieFrame>(L)->StopMovie();
  return 0;
}

const FrameScript_Method kMethods[] = {{"StopMovie", StopMovie}};

}  // namespace

// Setting a null handler gives up the script reference held in the member, so each handler member
// of this class needs its line here.
CSimpleMovieFrame::~CSimpleMovieFrame() {
  FrameScript_Object::SetScriptHandler(m_onMovieFinished, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onMovieShowSubtitle, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onMovieHideSubtitle, nullptr, nullptr);
}

void CSimpleMovieFrame::RegisterScriptMethods() {
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_classMethods);
}

void CSimpleMovieFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_classMethods); }

int CSimpleMovieFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_classMethods) || CSimpleFrame::FindScriptMethod(L, name);
}

// No parameter is read, so a null frame or movie name does no harm.
int CSimpleMovieFrame::StartMovie(CSimpleMovieFrame*, const char*, const TSGrowableArray<MOVIECAPTION>&, uint32_t) {
  return 0;
}

void CSimpleMovieFrame::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    // The chain stops at the first name that fits the element; its result is not used, and
    // elements with other names are passed over.
    WidgetScript_LoadHandler(child, "OnMovieFinished", "OnMovieFinished", m_onMovieFinished, m_name) ||
        WidgetScript_LoadHandler(child, "OnMovieShowSubtitle", "OnMovieShowSubtitle", m_onMovieShowSubtitle, m_name) ||
        WidgetScript_LoadHandler(child, "OnMovieHideSubtitle", "OnMovieHideSubtitle", m_onMovieHideSubtitle, m_name);
  }
}
