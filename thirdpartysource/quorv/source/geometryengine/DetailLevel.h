#pragma once
// The detail level a camera needs of a mesh, from the size in pixels its box
// projects to against the mesh's level thresholds.

#include <cstdint>

namespace Quorv {

struct Camera;
class InstanceMetaData;
class Material;
class Mesh;
class TextureStreaming;
struct OctNodeCulling;

struct DetailChoice {
    bool fCulled = false;
    uint64_t fLevel = 0;
};

// `record` holds the camera's projection x view and viewport as the culling
// pass stored them; `transform` is the instance's (null: identity).
DetailChoice ChooseDetailLevel(const Camera& camera, const OctNodeCulling& record, const double center[3],
                               const double halfSize[3], const double* transform, const Mesh& mesh);

// The resolution a textured mesh's texture needs for the camera record: the
// mesh's counters move (high past 48 pixels per point, medium past the last
// text greeking threshold, else both count down) and the resolution the
// counters say, 96, 24 or 0, is requested for the material's colour texture
// from `streaming` unless the texture's resolution level (the size it was
// made at, 0 for none) already is that. With the newer greeking the
// streaming object's answer for (key, instance) comes first: a raised answer
// gives low, any other high past 48 pixels per point and medium below. The
// size on screen is the larger side of the rectangle the mesh box's corners
// project to, through the record's culling matrix when its flag is set and
// the camera's whole matrix otherwise. Answers the level requested, or -1
// when none was.
int32_t ChooseTextureLevel(Mesh& mesh, const InstanceMetaData* instance, const double* transform, uint64_t key,
                           const Material* material, const OctNodeCulling* record, double pointSize,
                           TextureStreaming* streaming);

}  // namespace Quorv
