// libFuzzer harness of the commerce windows' server messages: the mail list and results, the
// auction lists, notifications and results, the vendor's list, factions, trade statuses and
// page texts. Its families are the
// panel libraries' files of this fuzzer (PanelFuzzFamily.h); the frame is PanelFuzzFrame.cpp.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include "PanelFuzzFamily.h"

const char* PanelFuzzName() { return "CommerceMessagesFuzz"; }
