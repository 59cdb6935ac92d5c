/*
 * Accepts the parent frame callback without calling or keeping it.
 */
#include "NamePlates.h"

void NamePlatesInstall(CSimpleFrame* (*)()) {}
