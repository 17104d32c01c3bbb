/*
 * Turns the size in pixels of a mesh's projected box into a geometry detail level or a texture
 * resolution. Both choices send the eight box corners through the same projection helper and scale
 * the result to the viewport in the culling record. The geometry choice classifies the box against
 * the camera first and leaves the mesh untouched. The texture choice skips that test and keeps
 * counters on the mesh, so its answer depends on earlier calls as well as on the present size.
 */
#include "geometryengine/DetailLevel.h"

#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/Octree.h"
#include "geometryengine/TextureStreaming.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Quorv {

namespace {

// The point through the transform and the camera's projection x view, after
// the perspective division.
void Project(const double viewProjection[16], const double* transform, const double p[3], double out[3])
{
    // Matrices are stored column by column, with the translation in elements 12 to 14. The
    // transform's bottom row is not read, so it has to be affine.
    double world[3];
    for (int r = 0; r < 3; ++r)
        world[r] = transform ? transform[r] * p[0] + transform[4 + r] * p[1] + transform[8 + r] * p[2] + transform[12 + r]
                             : p[r];
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = viewProjection[r] * world[0] + viewProjection[4 + r] * world[1] + viewProjection[8 + r] * world[2] +
                  viewProjection[12 + r];
    for (int r = 0; r < 3; ++r)
        out[r] = clip[r] / clip[3];
}

}  // namespace

// The level is the number of thresholds the size has reached, from 0 up to the threshold count, so
// the thresholds must ascend. Early returns that set no level answer 0, the coarsest.
DetailChoice ChooseDetailLevel(const Camera& camera, const OctNodeCulling& record, const double center[3],
                               const double halfSize[3], const double* transform, const Mesh& mesh)
{
    DetailChoice choice;
    double c[3] = {center[0], center[1], center[2]};
    double h[3] = {halfSize[0], halfSize[1], halfSize[2]};
    // The flag is cleared on a copy, so the caller's camera keeps its own setting.
    Camera tested = camera;
    tested.fFrustumSuspended = false;
    const int32_t boxClass = ClassifyBox(tested, transform, c, h, false);
    if (boxClass == kBoxReachesCamera) {
        choice.fLevel = mesh.fLODThresholds.size();  // around the eye: the finest level
        return choice;
    }
    if (boxClass == kBoxOutside) {
        choice.fCulled = true;
        // A culled mesh with a loaded first level keeps it; one without is
        // measured as if seen, so that what it gets is what it will need.
        if (!mesh.fDetailLevels.empty() && !mesh.fDetailLevels.front().fPositions.empty())
            return choice;
    }
    double projected[3];
    Project(record.fViewProjection, transform, center, projected);
    // The comparison is negated so that a depth that is not a number also ends here, at level 0.
    if (!(projected[2] < 1))
        return choice;  // behind the far plane
    const double width = record.fViewportWidth, height = record.fViewportHeight;
    const double cx = (projected[0] * 0.5 + 0.5) * width, cy = (projected[1] * 0.5 + 0.5) * height;
    double size = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number pick the signs: corner 5 is +x, -y, +z.
        const double p[3] = {center[0] + ((corner & 1) ? halfSize[0] : -halfSize[0]),
                             center[1] + ((corner & 2) ? halfSize[1] : -halfSize[1]),
                             center[2] + ((corner & 4) ? halfSize[2] : -halfSize[2])};
        double q[3];
        Project(record.fViewProjection, transform, p, q);
        // Twice the largest offset from the projected centre is taken, not the rectangle's side.
        // With the centre at 400 and corners from 340 to 440 the size is 120, not 100, because
        // perspective moves the centre off the middle.
        const double dx = std::fabs((q[0] * 0.5 + 0.5) * width - cx), dy = std::fabs((q[1] * 0.5 + 0.5) * height - cy);
        size = std::max(size, std::max(2 * dx, 2 * dy));
    }
    // A size equal to a threshold passes it: with thresholds 50 and 200, size 49 gives level 0, 50
    // gives 1 and 300 gives 2.
    while (choice.fLevel < mesh.fLODThresholds.size() && !(size < mesh.fLODThresholds[choice.fLevel]))
        ++choice.fLevel;
    return choice;
}

// Each call that gets past the first test moves the mesh's counters, so extra calls for the same
// view shorten the delay before the resolution drops.
int32_t ChooseTextureLevel(Mesh& mesh, const InstanceMetaData* instance, const double* transform, uint64_t key,
                           const Material* material, const OctNodeCulling* record, double pointSize,
                           TextureStreaming* streaming)
{
    const DebugSettings& settings = DebugSettings::Get();
    if (!settings.textureLevelEnabled || record == nullptr)
        return -1;
    // The record carries two ways to the screen: its culling matrix, when
    // its flag says it has one, else the camera's whole matrix (post-projection
    // included).
    const double* toScreen = record->fPerspective != 0 ? record->fViewProjection : record->fMatrixB;
    // The bounds start inverted so that the first corner sets both of them.
    double low[2] = {DBL_MAX, DBL_MAX}, high[2] = {-DBL_MAX, -DBL_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {mesh.fCenter[0] + ((corner & 1) ? mesh.fHalfSize[0] : -mesh.fHalfSize[0]),
                             mesh.fCenter[1] + ((corner & 2) ? mesh.fHalfSize[1] : -mesh.fHalfSize[1]),
                             mesh.fCenter[2] + ((corner & 4) ? mesh.fHalfSize[2] : -mesh.fHalfSize[2])};
        double q[3];
        Project(toScreen, transform, p, q);
        const double screen[2] = {(q[0] * 0.5 + 0.5) * record->fViewportWidth,
                                  (q[1] * 0.5 + 0.5) * record->fViewportHeight};
        for (int a = 0; a < 2; ++a) {
            low[a] = std::min(low[a], screen[a]);
            high[a] = std::max(high[a], screen[a]);
        }
    }
    const double extent = std::max(high[0] - low[0], high[1] - low[1]);
    // The limits scale with the point size: at 1.5 and the fallback of 5, medium starts above 7.5
    // pixels and high above 72.
    const double threshold = settings.textGreekThresholds.empty() ? 5.0 : settings.textGreekThresholds.back();
    enum { kLow, kMedium, kHigh } outcome = kLow;
    bool raised = false;
    // When the query answers false, the size rules below decide instead.
    if (settings.newGreeking && streaming != nullptr && streaming->Query(key, instance, &raised)) {
        // The streaming object knows this texture: it says when to drop to
        // the low resolution, and otherwise only high and medium remain.
        if (raised)
            outcome = kLow;
        else
            outcome = extent > 48.0 * pointSize ? kHigh : kMedium;
    } else if (extent > 48.0 * pointSize) {
        outcome = kHigh;
    } else if (extent > threshold * pointSize) {
        outcome = kMedium;
    }
    switch (outcome) {
    case kHigh:
        mesh.fTextureHighCounter = 1;
        mesh.fTextureMediumCounter = 0;
        mesh.fTextureLevelTime = SteadyNanoseconds();
        break;
    case kMedium:
        if (mesh.fTextureHighCounter > 0)
            --mesh.fTextureHighCounter;
        // A high counter of 1 has just dropped to 0, so medium takes over in the first call after
        // high.
        if (mesh.fTextureHighCounter == 0)
            mesh.fTextureMediumCounter = 5;
        mesh.fTextureLevelTime = SteadyNanoseconds();
        break;
    case kLow:
        if (mesh.fTextureHighCounter > 0)
            --mesh.fTextureHighCounter;
        // The medium counter delays the drop: from 5, four low calls in a row still leave medium
        // in force and the fifth brings it to 0. Straight after high it is already 0, so one low
        // call is enough.
        if (mesh.fTextureMediumCounter > 0)
            --mesh.fTextureMediumCounter;
        break;
    }
    ImageTexture* texture = material != nullptr ? material->fColorTexture.get() : nullptr;
    const int32_t current = texture != nullptr ? texture->requestedSize : 0;
    int32_t level = -1;
    // Sizes count by range, not exact value: a texture made at 48 satisfies medium, but high asks
    // for 96 and low for 0.
    if (mesh.fTextureHighCounter >= 1)
        level = current > 95 ? -1 : 96;
    else if (mesh.fTextureMediumCounter < 1)
        level = current == 0 ? -1 : 0;
    else
        level = (current != 0 && current < 96) ? -1 : 24;
    // Level 0 is a real request, and only -1 means nothing to do. The mesh's own texture key, when
    // set, replaces the caller's key. The chosen level is returned even when there is no texture
    // or streaming object to ask.
    if (level >= 0 && streaming != nullptr && texture != nullptr)
        streaming->RequestResolution(texture, level, mesh.fTextureKey != 0 ? mesh.fTextureKey : key,
                                     level != 0 ? streaming : nullptr);
    return level;
}

}  // namespace Quorv
