#include "ClientStandIns.h"

void ConsoleInitialize() {}
void ConsoleDestroy() {}
