#pragma once
// Small GL conveniences of the engine: the module's code for the pending GL
// error, the clear bits of the module's clear flags, loading the entry
// points, the texture barrier and an estimate of the video memory the
// context's textures and buffers take.

#include <cstdint>

namespace Quorv::GL {

// Takes the pending GL error: 0 none, 1 invalid enum, 2 invalid value, 3
// invalid operation, 4 out of memory, 6 stack overflow, 7 stack underflow, 8
// table too large, 9 anything else (the invalid framebuffer operation too).
int32_t GetGLErrorCode();

// Bit 0 colour, bit 1 depth, bit 3 stencil; the other bits mean nothing.
uint32_t ClearFlagsToGL(int32_t flags);

// Loads the GL entry points for the current context; true when they are there.
bool InitGLEW();

// Makes texels written by earlier draws visible to later texture reads (where
// the driver offers the barrier); answers 0.
int32_t TextureBarrier();

// Bytes of the 2D textures and of the buffers among the names 1 to 9999, each
// texture counted at its level 0 with a byte width by its internal format.
// Names that are textures of another target are passed over. The texture and
// array-buffer bindings are left as they were.
void EstimateVideoMemory(uint64_t& textureBytes, uint64_t& bufferBytes);

}  // namespace Quorv::GL
