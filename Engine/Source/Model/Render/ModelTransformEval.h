// The evaluation of one instance under the matrix-stack top (its world matrix):
// bone and texture matrices into the frame pool, colours, layer alphas and textures,
// then the attached models under their attachment matrices.
#pragma once

#include <cstdint>

#include "Model/Render/ModelTypes.h"

void ModelEvaluate(CModelUnique* unique, CModelShared* shared, const C3Vector& eyePosition,
                   const C3Vector& eyeDirection, int32_t poseKey);
// A shown display model (bounds, collision), under the current stack top.
void ModelEvaluateDisplay(HMODEL display);
