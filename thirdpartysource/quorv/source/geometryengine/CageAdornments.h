#pragma once
// Cage adornments of interactive objects: the host's adornment settings
// (ICageAttributes with its defaults, CageAttributes with its two ramp
// textures), the corner coding that gives every triangle one vertex of each
// code 0, 1, 2, and the decomposed hatch mapping the planar writer stores.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace Quorv {

class ImageTexture;
class Systems;
struct DetailLevel;
struct ShaderFill;

class ICageAttributes {
public:
    virtual ~ICageAttributes() = default;
    virtual void GetCageAlpha(float& alpha) { alpha = 0.5f; }
    virtual void GetNumSelectionPoints(int32_t& count) { count = 1; }
    virtual void GetSelectionP0(double p[3]) { p[0] = p[1] = p[2] = 0; }
    virtual void GetSelectionP1(double p[3]) { p[0] = p[1] = p[2] = 0; }
    virtual void GetSelectionP2(double p[3]) { p[0] = p[1] = p[2] = 0; }
    virtual void GetSelectionColor(float rgb[3]) { rgb[0] = 1, rgb[1] = 0, rgb[2] = 0; }
    virtual void GetSelectionFactor(float& factor) { factor = 1.0f; }
    virtual void GetVertexColor(float rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 0.8f; }
    virtual void GetVertexFactor(float& factor) { factor = 0.4f; }
    virtual void GetEdgeColor(float rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 0.5f; }
    virtual void GetEdgeFactor(float& factor) { factor = 0.3f; }
    virtual void GetMaxWeightDistance(float& distance) { distance = 100.0f; }
    virtual void GetVertexWeightColors(float colors[10][3]);
    virtual void GetVertexWeightFactors(float factors[10]);
};

struct CageAttributes {
    CageAttributes();
    explicit CageAttributes(ICageAttributes& source);
    ~CageAttributes();
    CageAttributes(const CageAttributes&) = delete;
    CageAttributes& operator=(const CageAttributes&) = delete;

    // Creates the two 10 x 1 ramp textures over the record's own tables and
    // uploads them (needs a current GL context).
    void CreateTextures(Systems* owner);
    // Takes changed settings over from the host: bit 4 the weight colours and
    // bit 5 the weight factors (each ramp uploaded again), bit 6 the twelve
    // scalar settings.
    void Refill(ICageAttributes& source, uint8_t changes);

    float fCageAlpha = 0;
    int32_t fNumSelectionPoints = 0;
    double fSelectionP0[3] = {0, 0, 0};
    double fSelectionP1[3] = {0, 0, 0};
    double fSelectionP2[3] = {0, 0, 0};
    float fSelectionColor[3] = {0, 0, 0};
    float fSelectionFactor = 0;
    float fVertexColor[3] = {0, 0, 0};
    float fVertexFactor = 0;
    float fEdgeColor[3] = {0, 0, 0};
    float fEdgeFactor = 0;
    float fMaxWeightDistance = 0;
    float fVertexWeightColors[10][3] = {};
    float fVertexWeightFactors[10] = {};
    ImageTexture* fWeightColorTexture = nullptr;
    ImageTexture* fWeightFactorTexture = nullptr;

private:
    void Fill(ICageAttributes& source);
};

// Gives every vertex of the level a corner code, duplicating vertices where a
// triangle would otherwise repeat a code.
struct InteractiveObjectSupport {
    static void OrganizeCageMeshIndicators(DetailLevel& level);
};

// The hatch mapping as the planar shaders rebuild it: translate(t) x
// rotation(q) x scale(s), and the map from model positions to hatch coordinates.
struct HatchDecomposition {
    glm::vec3 scale{1.0f};
    glm::vec4 rotation{0, 0, 0, 1};
    glm::vec3 translation{0.0f};
    glm::dmat4 toHatch{1.0};
    double origin[2] = {0, 0};
};
HatchDecomposition DecomposeHatchMapping(const ShaderFill& fill, const double transform[16], const double origin[3],
                                         const double meshCenter[3]);

}  // namespace Quorv
