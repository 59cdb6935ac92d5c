/*
 * A status bar whose value and colour setters pass straight to CSimpleStatusBar; the unit
 * functions leave the bar unchanged, and OnUnitFieldChanged returns 1 whatever it is given.
 */
#include "SimpleHealthBar.h"

#include "ObjectClasses.h"

CGSimpleHealthBar::CGSimpleHealthBar(CSimpleFrame* parent) : CSimpleStatusBar(parent) {}

CGSimpleHealthBar::~CGSimpleHealthBar() = default;

void CGSimpleHealthBar::SetUnit(CGUnit_C*) {}
int32_t CGSimpleHealthBar::OnUnitFieldChanged(uint64_t, uint32_t, uint32_t, const void*, void*) { return 1; }
void CGSimpleHealthBar::ApplyUnitHealth(CGUnit_C*) {}
void CGSimpleHealthBar::SetValue(float value) { CSimpleStatusBar::SetValue(value); }
void CGSimpleHealthBar::SetStatusBarColor(uint32_t color) { CSimpleStatusBar::SetStatusBarColor(color); }
