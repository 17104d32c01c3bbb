/*
 * Collects the frame's enabled light instances, packs them into one list per kind and hands these
 * to the render engine and the shadow manager. UpdateLights runs the chain: Gather sorts pointers
 * to lights and instances by kind, Pack turns them into parallel arrays, and SetLights passes the
 * lists on. The shadow methods read the caster counts Pack left behind, so UpdateLights has to
 * come before BeginShadowFrame. Lights are held by pointer only and must be removed here before
 * they are destroyed.
 */
#include "renderengine/LightingEngine.h"

#include "common/EngineExceptions.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "gl/RenderingCapabilities.h"
#include "renderengine/RenderEngine.h"

#include <algorithm>
#include <cmath>

namespace Quorv {

namespace {

// 89 degrees: a cone never opens to a half space.
constexpr double kMaxConeAngle = 1.553343;
constexpr double kQuarterPi = 0.7853981633974483;

std::array<float, 4> ColorOf(LightRecord& light)
{
    return light.fColors[0];  // a light without one gets a zero colour
}

}  // namespace

LightingEngine::LightingEngine(Systems* systems) : fSystems(systems)
{
    // The cast gives null for a null engine or one of another type; fShadowMgr is then not set
    // here, which is why the methods below test it before use.
    if (auto* engine = dynamic_cast<RenderEngine*>(systems != nullptr ? systems->RenderEngineIfAny() : nullptr))
        fShadowMgr = &engine->GetShadowMgr();
}

void LightingEngine::AddLight(LightRecord* light)
{
    fLights.push_back(light);
}

void LightingEngine::RemoveLight(LightRecord* light)
{
    // The last light fills the gap, so removing A from A, B, C leaves C, B. The order matters to
    // Pack, which cuts off at a limit and takes the first ambient light. A light added twice loses
    // only its first entry.
    auto found = std::find(fLights.begin(), fLights.end(), light);
    if (found == fLights.end())
        return;
    *found = fLights.back();
    fLights.pop_back();
}

int64_t LightingEngine::Gather()
{
    int64_t lit = 0;
    try {
        fAmbientPairs.clear();
        fSpotPairs.clear();
        fDirPairs.clear();
        fPointPairs.clear();
        for (LightRecord* light : fLights)
            for (auto& [key, instance] : light->fInstances) {
                // Ambient lights pass whatever their key; the other kinds count only for instances
                // under the current filter.
                if (light->fKind != LightRecord::kAmbient && key.words[0] != fInstanceFilter)
                    continue;
                // Counted before the enabled test, so a switched-off light still adds to the
                // result, whereas an instance of kind 3 does not.
                if (instance.fKind != 3)
                    ++lit;
                if (instance.fKind == 3 || !light->fEnabled)
                    continue;
                // The pair points into the light's own instance container, so Pack must run before
                // instances are added or removed.
                const Pair pair{&instance, light};
                switch (light->fKind) {
                case LightRecord::kDirectional: fDirPairs.push_back(pair); break;
                case LightRecord::kPoint: fPointPairs.push_back(pair); break;
                case LightRecord::kSpot: fSpotPairs.push_back(pair); break;
                case LightRecord::kAmbient: fAmbientPairs.push_back(pair); break;
                default: break;
                }
            }
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(180, __FILE__);
    }
    return lit;
}

void LightingEngine::Pack(int32_t limit)
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    try {
        // The vectors are parallel: entry i of each belongs to the same light, so they are cleared
        // together and every packed light appends to all of them.
        for (LightList* list : {&fSpotGroup, &fDirGroup, &fPointGroup}) {
            list->fNumShadowCasters = 0;
            list->fCount = 0;
            list->fAmbient = {0.3f, 0.3f, 0.3f, 1.0f};
            list->fPositions.clear();
            list->fCastsShadows.clear();
            list->fSpotData.clear();
            list->fCutoffs.clear();
            list->fDirections.clear();
            list->fColors.clear();
            list->fAttenuations.clear();
        }
        // Only the first ambient light gathered has an effect, and it goes to the directional
        // list; without one the default set above stays.
        if (!fAmbientPairs.empty())
            fDirGroup.fAmbient = ColorOf(*fAmbientPairs.front().second);
        int32_t packed = 0;
        for (const auto& [pairs, list, kind] :
             {std::tuple{&fDirPairs, &fDirGroup, 0}, std::tuple{&fSpotPairs, &fSpotGroup, 2},
              std::tuple{&fPointPairs, &fPointGroup, 1}}) {
            for (const auto& [instance, light] : *pairs) {
                // The limit is shared by the three kinds, directional first, then spot, then
                // point. With a limit of 8 and 3 directional, 4 spot and 3 point lights, one point
                // light is packed. Lights cut off here do not count as shadow casters either.
                if (packed >= limit)
                    break;
                ++packed;
                const double* m = instance->Transform() != nullptr ? instance->Transform() : kIdentity;
                const double* p = light->fPosition;
                std::array<double, 4> position;
                // Column-major matrix times point. A fourth component of 0 drops the translation,
                // so a direction towards a light does not depend on where the instance stands.
                for (int r = 0; r < 4; ++r)
                    position[static_cast<size_t>(r)] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
                list->fPositions.push_back(position);
                list->fCastsShadows.push_back(light->fCastsShadows ? 1 : 0);
                list->fNumShadowCasters += light->fCastsShadows ? 1 : 0;
                list->fColors.push_back(ColorOf(*light));
                list->fAttenuations.push_back(static_cast<float>(light->fAttenuation));
                const float* d = light->fDirection;
                if (kind != 2) {
                    // No cosine reaches 2, so these entries cannot coincide with those of a real
                    // cone.
                    list->fSpotData.push_back({2.0f, 2.0f, 1.0f, 1.0f});
                    list->fCutoffs.push_back(kQuarterPi);
                    list->fDirections.push_back({d[0], d[1], d[2]});
                } else {
                    const double a = std::min(static_cast<double>(light->fOuterAngle), kMaxConeAngle);
                    const double b = std::min(static_cast<double>(light->fInnerAngle), kMaxConeAngle);
                    const double cosA = std::cos(a), cosB = std::cos(b);
                    // A difference near zero gives 0 instead of a huge or infinite factor, as with
                    // an inner angle of 0 or equal angles. Inner 0.5 and outer 1.0 give cosines of
                    // about 0.878 and 0.540, and reciprocals of about 8.17 and 2.96.
                    auto reciprocal = [](double denominator) {
                        return std::fabs(denominator) < 1e-5 ? 0.0 : 1.0 / denominator;
                    };
                    list->fSpotData.push_back({static_cast<float>(cosB), static_cast<float>(cosA),
                                               static_cast<float>(reciprocal(1 - cosB)),
                                               static_cast<float>(reciprocal(cosB - cosA))});
                    list->fCutoffs.push_back(a);
                    std::array<double, 3> turned;
                    // Only the upper 3x3 part is applied, since a direction must not be
                    // translated; it is not normalised, so a scaling transform changes its length.
                    for (int r = 0; r < 3; ++r)
                        turned[static_cast<size_t>(r)] = m[r] * d[0] + m[4 + r] * d[1] + m[8 + r] * d[2];
                    list->fDirections.push_back(turned);
                }
                ++list->fCount;
            }
        }
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(341, __FILE__);
    }
}

void LightingEngine::CopyShadingOptions(const ShadingOptions& options)
{
    if (fShadowMgr != nullptr)
        fShadowMgr->fShadingOptions = options;
}

bool LightingEngine::UpdateLights()
{
    fLightsChanged = false;
    const int64_t lit = Gather();
    // Must follow Gather, whose pair lists it reads.
    Pack(RenderingCapabilities::Instance().countLimit);
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    return engine != nullptr && engine->SetLights(&fSpotGroup, &fDirGroup, &fPointGroup, lit > 1);
}

int32_t LightingEngine::ClearLights()
{
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    return engine != nullptr ? engine->ClearLights() : 0;
}

void LightingEngine::SetShadowQuality(bool enabled, int32_t quality, bool groundPlane)
{
    // Qualities outside 1 to 3 are taken as the nearest of them.
    quality = std::clamp(quality, 1, 3);
    // Quality 2 and 3 differ only in map size, so switching between them does not mark the
    // programs dirty, while going from 1 to 2 does.
    const int32_t frusta = quality == 1 ? 1 : 3;
    bool changed = enabled != fShadowsEnabled;
    if (fShadowMgr != nullptr) {
        changed = changed || fShadowMgr->fNumSubViewFrustums != frusta;
        fShadowMgr->fNumSubViewFrustums = frusta;
        fShadowMgr->fShadowMapSize = quality == 3 ? 2048 : 1024;
    }
    fShadowsEnabled = enabled;
    fGroundPlaneEnabled = groundPlane;
    if (changed)
        if (IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr)
            engine->MarkProgramsDirty();
}

void LightingEngine::ForceShadowRegeneration()
{
    if (fShadowMgr != nullptr)
        fShadowMgr->fForceRegen = true;
}

bool LightingEngine::ShadowsActive(bool askDepthRender) const
{
    // These counts date from the last Pack.
    const int32_t casters = fSpotGroup.fNumShadowCasters + fDirGroup.fNumShadowCasters + fPointGroup.fNumShadowCasters;
    if (!fShadowsEnabled || casters <= 0 || !RenderingCapabilities::Instance().offscreenTargets[kAllowShadows])
        return false;
    if (!askDepthRender)
        return true;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    return engine != nullptr && !engine->IsDepthRender();
}

void LightingEngine::BeginShadowFrame()
{
    if (fShadowMgr == nullptr)
        return;
    fShadowMgr->fSpotList = &fSpotGroup;
    fShadowMgr->fDirList = &fDirGroup;
    fShadowMgr->fPointList = &fPointGroup;
    fShadowMgr->fShadowsEnabled = fShadowsEnabled;
    fShadowMgr->fUseGroundPlane = fGroundPlaneEnabled;
    // In a depth render this fails although lights cast; the shadow mode is then kept and only the
    // release runs.
    if (ShadowsActive(true)) {
        fShadowMgr->BeginShadows();
    } else {
        // With shadows still switched on the release keeps the maps, and the
        // last casting frame's mode would stay: the lit passes would go on
        // drawing shadows of lights that no longer cast. Nothing casts this
        // frame, so they take their plain programs.
        if (!ShadowsActive(false))
            fShadowMgr->fShadowMode = 0;
        fShadowMgr->ReleaseShadowMaps();
    }
}

void LightingEngine::EndShadowFrame()
{
    if (fShadowMgr != nullptr && ShadowsActive(false))
        fShadowMgr->EndShadows();
}

void LightingEngine::SetShadowOptions(const ShadowOptions& options)
{
    if (fShadowMgr != nullptr)
        fShadowMgr->fShadowOptions = options;
}

}  // namespace Quorv
