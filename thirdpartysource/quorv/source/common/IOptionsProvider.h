#pragma once
// The view options of one scene as the host hands them to SyncOptions: sixteen
// getters for the options, in the order the scene's record keeps them, and the
// scene they belong to. The getters are called in slot order.

#include <cstdint>

namespace Quorv {

class IOptionsProvider {
public:
    virtual ~IOptionsProvider() = default;
    // The screen filter (anti-aliasing) switch.
    virtual uint8_t GetScreenFilter() = 0;
    // Kept with the scene only.
    virtual uint8_t GetSceneFlag() = 0;
    // Edges: switch, crease angle in degrees and edge width.
    virtual uint8_t GetEdges() = 0;
    virtual int16_t GetCreaseAngle() = 0;
    virtual int32_t GetEdgeWidth() = 0;
    // How strongly de-emphasized 2D objects are dimmed (0 to 1).
    virtual float GetDeEmphasisFactor() = 0;
    virtual uint8_t GetBlackBackground() = 0;
    virtual uint8_t GetBlackAndWhite() = 0;
    // The lighting engine's shadow options: switch, ground plane, quality.
    virtual uint8_t GetShadows() = 0;
    virtual uint8_t GetGroundPlane() = 0;
    virtual uint16_t GetShadowQuality() = 0;
    // Red, green, blue and alpha of the ambient light.
    virtual const double* GetAmbientColor() = 0;
    // Ambient occlusion: switch, radius and strength.
    virtual uint8_t GetAmbientOcclusion() = 0;
    virtual double GetAmbientOcclusionRadius() = 0;
    virtual double GetAmbientOcclusionStrength() = 0;
    virtual double GetPointSize() = 0;
    virtual uint64_t GetSceneKey() = 0;
};

// A scene's options as the geometry engine stores them, field for field in
// getter order; all zero until the first SyncOptions of the scene.
struct SceneOptions {
    uint8_t screenFilter = 0;
    uint8_t sceneFlag = 0;
    uint8_t edges = 0;
    int16_t creaseAngle = 0;
    int32_t edgeWidth = 0;
    float deEmphasisFactor = 0;
    uint8_t blackBackground = 0;
    uint8_t blackAndWhite = 0;
    uint8_t shadows = 0;
    uint8_t groundPlane = 0;
    uint16_t shadowQuality = 0;
    double ambientColor[4] = {0, 0, 0, 0};
    uint8_t ambientOcclusion = 0;
    double ambientOcclusionRadius = 0;
    double ambientOcclusionStrength = 0;
    double pointSize = 0;
};

}  // namespace Quorv
