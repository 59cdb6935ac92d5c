/*
 * Supplies the program's StepReport, which ignores the name and returns.
 */
#include "Base/Steps.h"

void StepReport(const char*) {}
