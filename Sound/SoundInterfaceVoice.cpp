// Voice macros and error speech (being built).
#include "Sound/SoundInterfaceVoice.h"

uint32_t VocalCategoryFromName(const char*) { return 0; }
void VoiceMacrosInitialize() {}
void VoiceMacrosShutdown() {}
void VoiceMacrosBuildTable() {}
int32_t VoiceMacrosPickFile(uint32_t) { return 0; }
bool VoiceMacrosPlay(uint64_t, uint32_t, int32_t) { return false; }
void SoundInterfaceLoadVocalErrorSounds(uint32_t, uint32_t) {}
void SoundInterfacePlayErrorSpeech(uint32_t, uint32_t) {}
