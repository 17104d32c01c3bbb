// The stand-in engine's scene: a document read with the scene-file library,
// rendered flat-shaded from its scene camera, exported as COLLADA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tessera {
class BaseDocument;
}

namespace zenrender {

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<float> rgba;  // rows top to bottom, four floats a pixel
};

// The document in the bytes of a scene file, or null.
Tessera::BaseDocument* LoadScene(const uint8_t* bytes, int64_t size);
// The scene file of a document.
std::vector<uint8_t> SaveScene(Tessera::BaseDocument* doc);
// The output size of the document's active render settings (at least 1 x 1,
// at most 4096 x 4096).
void OutputSize(Tessera::BaseDocument* doc, int32_t* width, int32_t* height);
// Every polygon of every polygon object, as triangles filled with the colour
// of the object's material (white without one) shaded by their angle to
// each enabled light, in the light's colour times its brightness (without a
// light, a white one at the camera), seen through the scene camera
// (else the first camera object, else the first view's own camera). Pixels
// no polygon covers show the scene's first sky: with a material its colour's
// gradient from the bottom row (0) to the top row (1), else its colour; a
// physical sky (no material) as a daylight blue paling towards the bottom.
// They stay (0, 0, 0, 0) in a scene without a sky. A width and height from 1 to 4096
// replace the output size of the scene.
Image Render(Tessera::BaseDocument* doc, int32_t width = 0, int32_t height = 0);
// The polygon objects as one COLLADA file; false when it cannot be written.
bool ExportCollada(Tessera::BaseDocument* doc, const std::string& path);

}  // namespace zenrender
