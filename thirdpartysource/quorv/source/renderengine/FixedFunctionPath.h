#pragma once
// The drawing of a frame when the capability probe turned the shader path
// off: legacy matrices, GL lights and materials, and client-side arrays read
// straight from the meshes' double-precision vertex data. A frame is
// bracketed by SetupFixedFunctionLights and ResetFixedFunctionState, with one
// RenderFixedFunctionObject per visible instance between them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace Quorv {

struct Camera;
class GraphicObject;
class InstanceMetaData;
class Mesh;
struct LightList;

// The look of a highlighted instance (bits 0x1F8 of its flags word).
struct HighlightStyle {
    std::array<float, 4> fWireColor{0, 0, 0, 0};
    std::array<float, 4> fSolidColor{0, 0, 0, 0};
    float fExtraLineWidth = 0;
};

class FixedFunctionPath {
public:
    // Saves the GL state, loads identity matrices and sets the lights of the
    // three lists (their positions through `matrix`); `enabled` says whether
    // the lights themselves (not only the ambient) are used. The lists are
    // the engine's, read during the call only. Answers the number of GL
    // lights set.
    int32_t SetupFixedFunctionLights(const double matrix[16], const LightList* spot, const LightList* directional,
                                     const LightList* point, bool enabled);
    // Draws one instance for the camera: its solids lit, its wires and point
    // meshes unlit, in the highlight style `styles` (the engine's) give its
    // highlight code, where it has one.
    void RenderFixedFunctionObject(GraphicObject& object, InstanceMetaData& instance, const Camera& camera,
                                   uint16_t displayMode, int32_t lightCount, bool deEmphasized,
                                   std::map<int32_t, HighlightStyle>& styles);
    // A point mesh drawn in its material's colour texture: binds the texture
    // on unit 0 and hands GL the mesh's coordinates of detail level `index`.
    // False, and nothing set, without an uploaded texture or when the list
    // holds fewer than two coordinates per vertex of the level.
    bool SetFixedFunctionTexCoords(const Mesh& mesh, size_t index);
    // Undoes SetupFixedFunctionLights.
    void ResetFixedFunctionState(int32_t lightCount);
};

}  // namespace Quorv
