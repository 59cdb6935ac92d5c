// Far terrain: the low-detail areas drawn behind everything else.
#pragma once

class CMapAreaLow;

// One far low-detail area (fatal for null).
void RenderAreaLow(CMapAreaLow* area);
