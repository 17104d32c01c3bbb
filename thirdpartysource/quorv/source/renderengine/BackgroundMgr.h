#pragma once
// What lies behind the model: a screen quad in one colour, a two-colour
// gradient or an image, drawn with the background program at the start of a
// frame from the current background record (made by the material manager).
// It also keeps the sky cube the skybox pass draws.

#include "gl/GLHeaders.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorv {

class RenderEngine;
class Systems;
struct BackgroundData;
struct Camera;

class BackgroundMgr {
public:
    // Background kinds of the record.
    static constexpr uint16_t kSolid = 2;
    static constexpr uint16_t kGradient = 3;
    static constexpr uint16_t kImage = 4;

    explicit BackgroundMgr(Systems* systems);
    ~BackgroundMgr();
    BackgroundMgr(const BackgroundMgr&) = delete;
    BackgroundMgr& operator=(const BackgroundMgr&) = delete;

    // Draws kinds 2 to 4 over the current framebuffer; answers whether the
    // record was one of them.
    bool RenderBackground(RenderEngine& engine, const Camera& camera);
    // Forgets the record when it is the current one; always false.
    bool RemoveBackground(BackgroundData* background);

    // The average colour of the sky-cube face the segment from the origin to
    // `point` meets (the first triangle hit, in cube order); (0, 0, 0)
    // without a hit or a current background.
    std::array<int32_t, 3> SkyFaceColor(const double point[3]) const;

    // The quad's 32-byte vertices: position, uv, colour, and a 1.0 nothing reads.
    static std::vector<float> QuadVertices(const BackgroundData& background);

    BackgroundData* fBackground = nullptr;
    GLuint fQuadVAO = 0;
    GLuint fQuadVBO = 0;
    std::vector<float> fSkyCube;
    uint32_t fHorizonSegments = 20;
    Systems* fSystems;

private:
    void UpdateQuad();
};

}  // namespace Quorv
