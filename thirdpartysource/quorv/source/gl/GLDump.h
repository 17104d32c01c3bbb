#pragma once
// Developer dumps of the GL layer: a readable dump of the current GL state
// to the trace output (lines that changed since the previous dump are marked
// "****"), and every 2D texture of the current context written to raw files.
// Both talk to GL directly and restore the bindings they change.

#include <cstdint>
#include <functional>
#include <string>

namespace Quorv::GL {

// Builds the dump, traces it and answers the text (valid until the next dump).
const char* PrintState();

struct TexInspectorIn {
    int64_t width = 0;
    int64_t height = 0;
    int64_t bytesPerPixel = 0;
    const uint8_t* data = nullptr;
    std::string name;  // the file name
};

struct TexInspectorOut {
    bool write = false;
};

using TexInspector = std::function<void(const TexInspectorIn&, TexInspectorOut&)>;

struct TexFloatImage {
    int64_t width = 0;
    int64_t height = 0;
    int64_t components = 0;
    const float* values = nullptr;  // row by row, components interleaved
};

// Fills width x height x components bytes from the float image.
using TexFloatConverter = std::function<void(const TexFloatImage&, uint8_t*)>;

// Each component normalised on its own over all pixels to 0..255.
void DefaultFloatConverter(const TexFloatImage& image, uint8_t* bytes);

// Writes textures 1 to 199 to files named from `prefix` (put in front
// unchanged), the name, size and pixel size, and where the texture is bound.
// An empty inspector writes nothing; an empty converter is the default one.
void WriteTexturesToDisk(const std::string& prefix, const TexInspector& inspector,
                         const TexFloatConverter& converter);
// Every file written, with the default converter.
void WriteTexturesToDisk(const std::string& prefix);

}  // namespace Quorv::GL
