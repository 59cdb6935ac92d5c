// Test-only model images for portrait renders: a square of one texture facing a
// portrait camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An unshaded two-sided square of side 2 in the plane x = 0, of one texture, and a
// portrait camera (camera 0) on the x axis 5 yards out looking at its centre.
std::string PortraitTestModel(const std::string& texture);
std::string PortraitTestText(const std::vector<uint8_t>& bytes);
