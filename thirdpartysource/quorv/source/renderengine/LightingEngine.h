#pragma once
// The lighting engine: the scene's lights as the engine core keeps them, the
// lit instances of each gathered every frame and packed into the spot,
// directional and point lists the programs, the fixed-function path and the
// shadow maps read, and the switch of the shadow manager for the frame.

#include "geometryengine/GraphicObject.h"
#include "renderengine/LightSet.h"
#include "renderengine/ShadowMgr.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Quorv {

class Systems;

// A light of the scene with its instances.
struct LightRecord {
    enum Kind : int32_t { kDirectional = 0, kPoint = 1, kSpot = 2, kAmbient = 6 };

    // Two tables of the lighting engine's own, kept with the light; nothing
    // fills them yet.
    std::map<uint64_t, uint64_t> fLightingTables[2];
    std::map<uint64_t, std::array<float, 4>> fColors;  // key 0 is the light's colour
    bool fEnabled = false;
    std::map<InstanceKey, InstanceMetaData> fInstances;
    // What changed since the lighting engine last read the light (0x01
    // changed); a new record starts as the scene's new objects do.
    uint32_t fChangeFlags = 0x100;
    double fPosition[4] = {0, 0, 1, 0};  // w 0: a direction towards the light
    float fDirection[3] = {0, 0, 0};
    // Cone angles in radians, as the provider gives them: the lighting engine
    // takes them as they are and only caps them below a quarter turn.
    float fInnerAngle = 30;
    float fOuterAngle = 60;
    int32_t fKind = kDirectional;
    int32_t fAttenuation = 0;  // 0 none, 1 linear, 2 quadratic
    uint8_t fCastsShadows = 1;
    // The placement a provider that answers no light kind gives through its
    // general accessors (column-major, identity otherwise).
    double fTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// What the engine core asks of a lighting engine, in table order.
class ILightingEngine {
public:
    virtual ~ILightingEngine() = default;
    virtual void AddLight(LightRecord* light) = 0;
    virtual void RemoveLight(LightRecord* light) = 0;
    virtual bool UpdateLights() = 0;
    virtual int32_t ClearLights() = 0;
    virtual void SetShadowQuality(bool enabled, int32_t quality, bool groundPlane) = 0;
    virtual void ForceShadowRegeneration() = 0;
    virtual void BeginShadowFrame() = 0;
    virtual void EndShadowFrame() = 0;
    virtual void SetShadowOptions(const ShadowOptions& options) = 0;
    virtual void SetInstanceFilter(uint64_t filter) = 0;
    // The lighting engine's own table ends above. The engine core's account
    // of it calls three more, which that table lacks: light synchronisation
    // marks the lights changed, and the frame hands on its scene key and
    // shading options. They stand after the table so that every slot of the
    // table keeps its place.
    virtual void MarkLightsChanged() = 0;
    virtual void CopyShadingOptions(const ShadingOptions& options) = 0;
    virtual void SetSceneKey(uint64_t scene) = 0;
};

class LightingEngine : public ILightingEngine {
public:
    // Takes the render engine's shadow manager at once (null without one).
    explicit LightingEngine(Systems* systems);
    LightingEngine(const LightingEngine&) = delete;
    LightingEngine& operator=(const LightingEngine&) = delete;

    void AddLight(LightRecord* light) override;
    // The last light takes the removed one's place.
    void RemoveLight(LightRecord* light) override;
    // Gathers and packs the lights (at most the capability's light count)
    // and hands the lists to the render engine.
    bool UpdateLights() override;
    int32_t ClearLights() override;
    // Quality 1: one sub-view frustum, 2 and 3: three; 3 draws 2048 tiles.
    void SetShadowQuality(bool enabled, int32_t quality, bool groundPlane) override;
    void ForceShadowRegeneration() override;
    void BeginShadowFrame() override;
    void EndShadowFrame() override;
    void SetShadowOptions(const ShadowOptions& options) override;
    void SetInstanceFilter(uint64_t filter) override { fInstanceFilter = filter; }
    // A light was synchronised: the lists are packed again at the next
    // binding, which clears the flag.
    void MarkLightsChanged() override { fLightsChanged = true; }
    bool LightsChanged() const { return fLightsChanged; }
    // The frame's scene and shading options; the options go on to the
    // shadow manager.
    void SetSceneKey(uint64_t scene) override { fSceneKey = scene; }
    uint64_t SceneKey() const { return fSceneKey; }
    void CopyShadingOptions(const ShadingOptions& options) override;

    const LightList& SpotLights() const { return fSpotGroup; }
    const LightList& DirectionalLights() const { return fDirGroup; }
    const LightList& PointLights() const { return fPointGroup; }
    const std::vector<LightRecord*>& Lights() const { return fLights; }

private:
    using Pair = std::pair<InstanceMetaData*, LightRecord*>;
    // The gathered count of lit instances (not hidden).
    int64_t Gather();
    void Pack(int32_t limit);
    bool ShadowsActive(bool askDepthRender) const;

    Systems* fSystems;
    std::vector<LightRecord*> fLights;
    std::vector<Pair> fAmbientPairs, fSpotPairs, fDirPairs, fPointPairs;
    LightList fSpotGroup, fDirGroup, fPointGroup;
    ShadowMgr* fShadowMgr = nullptr;
    bool fShadowsEnabled = false;
    bool fGroundPlaneEnabled = false;
    uint64_t fInstanceFilter = 0;
    uint64_t fSceneKey = 0;
    bool fLightsChanged = true;
};

}  // namespace Quorv
