#include "ClientStandIns.h"

void ConsoleInitialize() {}
void ConsoleDestroy() {}

void SoundInterfaceInitialize() {}
void SoundInterfaceShutdown() {}

void FrameRegistryDestroy() {}

