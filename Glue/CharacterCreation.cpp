#include "CharacterCreation.h"

#include "ComponentCore/CharacterComponent.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"

namespace {

CharacterComponent* s_component = nullptr;

const FrameScript_Method kFunctions[] = {{"", nullptr}};

}  // namespace

void CharacterCreation::Initialize() {}

void CharacterCreation::Shutdown() {
  CharacterComponentFree(s_component);
  s_component = nullptr;
}

void CharacterCreation::RegisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions)
    if (row.method) FrameScript_RegisterFunction(row.name, row.method);
}

void CharacterCreation::UnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions)
    if (row.method) FrameScript_UnregisterFunction(row.name);
}

void CharacterCreation::CreateModel(CharacterDesc*, bool) {}

int32_t CharacterCreation::CustomizationCount(int32_t) { return 0; }

void CharacterCreation::FillCreateInfo(const char*, CHARACTER_CREATE_INFO*) {}
