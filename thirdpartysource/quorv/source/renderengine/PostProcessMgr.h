#pragma once
// The screen-space effects' settings: edges (crease angle, width), ambient
// occlusion (radius, strength) and the filter pass, each switched on its own.
// The effect passes read them; the engine's setters write them.

#include <cstdint>

namespace Quorv {

class Systems;

class PostProcessMgr {
public:
    explicit PostProcessMgr(Systems* systems) : fSystems(systems) {}

    // The effects that need the normals attachment of the frame. The frame
    // driver's state table names only edges and anti-aliasing, but the
    // ambient-occlusion step of the post-processing reads the normals
    // texture; the post-processing, which defines that step, decides, so
    // occlusion alone keeps the attachment on too.
    bool WantsNormals() const { return fEdgesEnabled || fFilterEnabled || fAmbientOcclusionEnabled; }

    // The full-screen quad of the effects, and the edge drawing's own quad,
    // inset by one pixel with the texel offsets of the normals texture's
    // size (height, width) it was made for. Both are made on first use.
    unsigned int fQuadVAO = 0;
    unsigned int fQuadVBO = 0;
    unsigned int fEdgeQuadVAO = 0;
    unsigned int fEdgeQuadVBO = 0;
    int32_t fEdgeQuadSize[2] = {0, 0};
    // The tile the coming frame draws of a picture rendered in tiles (set by
    // SetEffectViewport): its size, the whole picture's size, its column and
    // row, the numbers of columns and rows (tiling is on while both are
    // non-zero) and its view rectangle. The occlusion samples by them so that
    // the tiles meet without seams.
    int32_t fTileSize[2] = {0, 0};
    int32_t fWholeSize[2] = {0, 0};
    int32_t fTileIndex[2] = {0, 0};
    int32_t fTileGrid[2] = {0, 0};
    double fTileViewRect[4] = {0, 0, 0, 0};
    bool Tiled() const { return fTileGrid[0] != 0 && fTileGrid[1] != 0; }
    bool fEdgesEnabled = false;
    int16_t fCreaseAngle = 70;
    int32_t fEdgeWidth = 1;
    class ImageTexture* fNormalsTexture = nullptr;
    class ImageTexture* fEdgeTexture = nullptr;
    // The anti-aliasing filter (the screen filter switch).
    bool fFilterEnabled = false;
    // Where the frame is drawn while the filter is on; the filter copies it
    // into the frame's colour target.
    class ImageTexture* fAntiAliasSource = nullptr;
    bool fAmbientOcclusionEnabled = false;
    double fAmbientOcclusionRadius = 100.0;
    double fAmbientOcclusionStrength = 0.0;
    // The two targets the occlusion is computed into and blurred between.
    class ImageTexture* fOcclusionTextures[2] = {nullptr, nullptr};
    // Three further work textures of the passes. No step makes them yet; a
    // resize and the teardown treat them as the others.
    class ImageTexture* fFurtherTextures[3] = {nullptr, nullptr, nullptr};
    Systems* fSystems;
};

}  // namespace Quorv
