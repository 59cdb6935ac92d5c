// The world frame's display step of every unit, once a frame after the scene has
// visited the units it draws. Main thread only.
#pragma once

void UnitUpdateDisplayFrames();
