// The units' debug path display (CGUnit_C::DrawPath): its sphere model, made at
// the first flyer's path, is released when the objects' module shuts down.
#pragma once

void UnitDrawPathRelease();
