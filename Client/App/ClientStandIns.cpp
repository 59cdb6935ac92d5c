/*
 * Defines FrameRegistryDestroy with an empty body, so calling it does nothing.
 */
#include "ClientStandIns.h"

void FrameRegistryDestroy() {}
