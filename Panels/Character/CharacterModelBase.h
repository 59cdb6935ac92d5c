// The model frame of a living character (frame type "PlayerModel"): the player in
// the character window, a party member, a stabled pet's creature display. It has
// its own light and default camera, is turned by the scripts, and holds a model
// only while shown: every show rebuilds it from the unit or the display.
// Main thread only.
#pragma once

#include <cstdint>

#include "CSimpleModel.h"

class CGCharacterModelBase : public CSimpleModel {
public:
  static const FrameScript_Class s_class;

  explicit CGCharacterModelBase(CSimpleFrame* parent);
  ~CGCharacterModelBase() override = default;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  bool Show() override;
  bool Hide() override;
  void UpdateModel() override;

  // The unit shown (0: none); rebuilt at once while shown and the unit exists.
  void SetUnitGUID(uint64_t guid);
  // A creature display kept by its owner (a stable entry's display id); the frame
  // reads it at every show. Null shows nothing.
  void SetCreatureDisplay(const int32_t* displayId);

  static CSimpleFrame* Create(CSimpleFrame* parent);
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  uint64_t m_unitGUID = 0;
  const int32_t* m_displaySource = nullptr;
  float m_rotation = 0.0f;

protected:
  // The methods of the base classes after this class's own.
  int FindBaseScriptMethod(lua_State* L, const char* name);

private:
  void BuildFromUnit();
  void BuildFromDisplay();
  void TakeModel(HMODEL model);
  void MakeDefaultCamera();
};

void CGCharacterModelBaseRegisterScriptMethods();
void CGCharacterModelBaseUnregisterScriptMethods();
