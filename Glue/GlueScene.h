// The character screens' scene: a model frame whose model holds the character and
// its pet at the named attachment points 0 and 1. Main thread only.
#pragma once

class CSimpleFrame;
class CSimpleModel;

// The frame when it is a model frame, else null.
CSimpleModel* GlueSceneModelFrame(CSimpleFrame* frame);
// Makes file the frame's scene model, with "CharacterAttachment" as point 0 and
// "PetAttachment" as point 1; the load's problems go to the system messages.
void GlueSceneSetModel(CSimpleModel* frame, const char* file);
