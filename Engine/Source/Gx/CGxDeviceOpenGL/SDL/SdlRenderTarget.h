// Off-screen render targets for the OpenGL window of SDL 1.2, the render-target calls that
// SDL itself lacks, built over OpenGL framebuffer objects.
//
// A target is a colour buffer in the screen's format (8 bits per channel with alpha when the
// video surface has more than 2 bytes per pixel, else 5-6-5) and a depth buffer of the
// window's depth size, both in the current context. While a target is locked all drawing,
// reads (glReadPixels) and texture copies (glCopyTexImage2D, glCopyTexSubImage2D) go to it;
// once unlocked they go to the window again, and the target keeps its image until the next
// lock draws over it. At most one target is locked at a time.
//
// A target belongs to the OpenGL context current when it was created: free it before the
// context goes away (before the next SDL_SetVideoMode or SDL_Quit). Failures set SDL_GetError.
// Main thread only.
#pragma once

#include <cstdint>

// Creates a width x height target in the context of the SDL_OPENGL video surface; flags are
// reserved (pass 0). Returns a nonzero handle, or 0 when there is no OpenGL video surface, the
// driver has no framebuffer objects, or the size is 0, negative or beyond the driver's limit.
// Leaves the window as the drawing surface.
uint32_t SDL_GL_CreateRenderTarget(int width, int height, uint32_t flags);

// Directs drawing to the target. Returns 0, or -1 (nothing changes) when the handle is not a
// live target or a target is already locked.
int SDL_GL_LockRenderTarget(uint32_t handle);

// Directs drawing to the window again. Returns 0, or -1 (nothing changes) when this target is
// not the locked one.
int SDL_GL_UnlockRenderTarget(uint32_t handle);

// Releases the target, unlocking it first when locked. 0 and handles of no live target are
// ignored.
void SDL_GL_FreeRenderTarget(uint32_t handle);
