// The character being designed on the creation screen: race, sex, class and the
// five appearance choices, shown as a live model in the creation scene with the
// class's starting outfit, and turned into the creation request the glue manager
// sends. The scripts drive it through its script functions. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

struct CharacterComponent;
struct CharacterDesc;

#define CHARACTER_CREATE_NAME_CHARS 48u

// What the glue manager sends: the name, then the nine bytes in this order.
struct CHARACTER_CREATE_INFO {
  char name[CHARACTER_CREATE_NAME_CHARS];  // zero-terminated, at most 47 characters
  uint8_t race;
  uint8_t classId;
  uint8_t sex;
  uint8_t skin;
  uint8_t face;
  uint8_t hairStyle;
  uint8_t hairColor;
  uint8_t facialHair;
  uint8_t outfit;  // always 0
};

// The customization kinds, as the scripts number them minus 1.
enum CHARCUSTOMIZATION : int32_t {
  CHARCUSTOMIZE_SKIN = 0,
  CHARCUSTOMIZE_FACE = 1,
  CHARCUSTOMIZE_HAIR_STYLE = 2,
  CHARCUSTOMIZE_HAIR_COLOR = 3,
  CHARCUSTOMIZE_FACIAL_HAIR = 4,
  NUM_CHARCUSTOMIZATIONS = 5,
};

class CharacterCreation {
public:
  // From the glue interface's load and unload.
  static void Initialize();
  static void Shutdown();
  static void RegisterScriptFunctions();
  static void UnregisterScriptFunctions();

  // Builds the designed character's component and model from a description (its
  // model reference is replaced by the new one); with attach, the model stands at
  // the scene's first point. A race and sex without a player model builds nothing.
  static void CreateModel(CharacterDesc* desc, bool attach);
  // The number of variations of a kind for the current race and sex (0 for an
  // unknown kind).
  static int32_t CustomizationCount(int32_t kind);
  // The designed character's component; null before the first model build.
  static const CharacterComponent* Component();
  // The creation record of the current design with a name.
  static void FillCreateInfo(const char* name, CHARACTER_CREATE_INFO* info);
};
