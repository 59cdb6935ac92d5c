// Keeps every shared library of the OpenGL device tests mapped until exit.
//
// libGL loads Mesa's driver at run time and unloads it when the display closes. Blocks the
// driver still holds through its own globals then look unreachable to the leak checker (the
// globals are unmapped) and are reported from a nameless module that no suppression can
// match. With dlclose a no-op in this executable the driver's globals stay mapped, its blocks
// stay reachable, and a real leak is still reported with the library that made it.
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }
