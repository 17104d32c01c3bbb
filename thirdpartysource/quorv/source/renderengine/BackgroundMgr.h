#pragma once
// What lies behind the model: a screen quad in one colour, a two-colour
// gradient or an image, drawn with the background program at the start of a
// frame from the current background record (made by the material manager).
// It also keeps the sky cube the skybox pass draws.

#include "common/KeyTable.h"
#include "gl/GLHeaders.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorv {

class RenderEngine;
class Systems;
struct BackgroundData;
struct Camera;

// The GL objects of one horizon background.
struct BackgroundRenderData {
    GLuint fVAO = 0;
    GLuint fVBO = 0;
    GLuint fIBO = 0;
};

class BackgroundMgr {
public:
    // Background kinds of the record.
    static constexpr uint16_t kSolid = 2;
    static constexpr uint16_t kGradient = 3;
    static constexpr uint16_t kImage = 4;
    static constexpr uint16_t kSkybox = 5;
    static constexpr uint16_t kSkyboxToo = 6;
    static constexpr uint16_t kHorizon = 7;

    explicit BackgroundMgr(Systems* systems);
    ~BackgroundMgr();
    BackgroundMgr(const BackgroundMgr&) = delete;
    BackgroundMgr& operator=(const BackgroundMgr&) = delete;

    // Draws kinds 2 to 4 over the current framebuffer; answers whether the
    // record was one of them.
    bool RenderBackground(RenderEngine& engine, const Camera& camera);
    // Draws a horizon record for a perspective camera: a sky dome and a
    // ground disc around the eye; answers whether it drew.
    bool DrawHorizon(RenderEngine& engine, const Camera& camera);
    // Draws a skybox record (kinds 5 and 6) around the camera: the six face
    // images on the sky cube, seen from its centre, or for a parallel camera
    // the flat colour of the face its eye lies towards. False without the
    // shader path or for any other record; true when drawn or the program is
    // unusable. The two further values come with the engine link and leave
    // the drawing as it is.
    bool DrawSkybox(RenderEngine& engine, Camera& camera, int32_t linkValue1 = 0, int32_t linkValue2 = 0);
    // The cube's buffer and vertex array, made once.
    void CreateSkyboxGeometry();
    // The skybox's projection and view (column-major) for `camera`.
    static void SkyboxMatrices(const Camera& camera, double projection[16], double view[16]);
    // Forgets the record when it is the current one and frees its horizon
    // objects; always false.
    bool RemoveBackground(BackgroundData* background);

    // The average colour of the face of `cube` (the sky cube's vertex list)
    // that the segment from the origin to `point` meets (the first triangle
    // hit, in cube order); (0, 0, 0) without a hit or a current background.
    // The face colour's own rules have the skybox pass send it as a flat sky
    // for parallel views, while the skybox pass's rules, which say how the
    // sky is drawn, draw the textured cube for every camera: the pass holds,
    // so the pass no longer calls this; it stays as the face-colour answer.
    std::array<int32_t, 3> SkyFaceColor(const double point[3], const std::vector<float>& cube) const;

    // The horizon's vertices (position x, y, z, 1 and colour r, g, b, 1):
    // zenith, nadir twice, the sky circle and the ground circle of `segments`
    // corners; and its three index blocks: sky, ground from above, from below.
    static std::vector<float> HorizonVertices(const BackgroundData& background, uint32_t segments);
    static std::vector<uint32_t> HorizonIndices(uint32_t segments);

    // The quad's 32-byte vertices: position, uv, colour, and a 1.0 nothing reads.
    static std::vector<float> QuadVertices(const BackgroundData& background);

    BackgroundData* fBackground = nullptr;
    GLuint fQuadVAO = 0;
    GLuint fQuadVBO = 0;
    std::vector<float> fSkyCube;
    GLuint fSkyboxVBO = 0;
    GLuint fSkyboxVAO = 0;
    uint32_t fHorizonSegments = 20;
    KeyTable<BackgroundRenderData> fRenderData;
    std::vector<uint64_t> fRenderDataKeys;  // released keys, the latest taken first
    uint64_t fNextRenderDataKey = 0;
    Systems* fSystems;

private:
    void FreeRenderData(uint64_t key);
    void UpdateQuad();
};

}  // namespace Quorv
