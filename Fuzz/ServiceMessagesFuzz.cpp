// libFuzzer harness of the services' server messages: the trainer's list, the guild roster, the
// pet's spells, the stable's list and results, petitions, duels and battlefields. Its families are the
// panel libraries' files of this fuzzer (PanelFuzzFamily.h); the frame is PanelFuzzFrame.cpp.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include "PanelFuzzFamily.h"

const char* PanelFuzzName() { return "ServiceMessagesFuzz"; }
