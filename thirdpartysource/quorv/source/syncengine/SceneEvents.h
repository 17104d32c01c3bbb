#pragma once
// The records a listener of the sync engine receives: event kinds, ids and the
// payloads of the kinds that carry more than one id. A payload lives for the
// duration of the listener call only.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Quorv {

struct IdPair {
    uint64_t first = 0;
    uint64_t second = 0;
    bool operator<(const IdPair& o) const { return first != o.first ? first < o.first : second < o.second; }
    bool operator==(const IdPair& o) const { return first == o.first && second == o.second; }
    bool operator!=(const IdPair& o) const { return !(*this == o); }
};
// Stands for every scene.
inline constexpr IdPair kAllScenes{0, ~uint64_t(0)};

struct IdPairHash {
    size_t operator()(const IdPair& id) const { return static_cast<size_t>(id.first ^ id.second); }
};

enum SceneEventKind : int32_t {
    Event_ChangeBlockBegin = 1,
    Event_ChangeBlockEnd = 2,
    Event_ListenerSetup = 3,
    Event_ListenerSetdown = 4,
    Event_TessellationAdd = 5,
    Event_TessellationRemove = 6,
    Event_TessellationModify = 7,
    Event_ObjectAdd = 8,
    Event_ObjectRemove = 9,
    Event_ObjectModifyTransform = 10,
    Event_ObjectModifyMaterial = 11,
    Event_MaterialAdd = 12,
    Event_MaterialRemove = 13,
    Event_MaterialModify = 14,
    Event_CameraModify = 15,
    Event_LightAdd = 16,
    Event_LightRemove = 17,
    Event_LightModify = 18,
    Event_ProxyObjectAdd = 19,
    Event_ProxyObjectModify = 20,
    Event_ProxyObjectRemove = 21,
};

struct SceneEvent {
    int32_t kind = 0;
    IdPair sceneId;
    uint64_t reserved = 0;
    const void* payload = nullptr;  // lives for the call only
};

using Matrix4 = std::array<double, 16>;  // column-major
inline constexpr Matrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Payloads of the kinds that carry more than one id.
struct ObjectAddPayload {
    IdPair objectId;
    IdPair tessellationId;
};
struct ObjectTransformPayload {
    IdPair objectId;
    double transform[16];
};
struct MaterialAddPayload {
    IdPair materialId;
    std::string name;
    IdPair proxyId;  // zero in the events the engine makes
};
struct ProxyModifyPayload {
    IdPair proxyId;
    std::vector<uint8_t> parameters;
};

using MaterialLists = std::vector<std::vector<IdPair>>;  // one list per tessellated part

struct ObjectMaterialPayload {
    IdPair objectId;
    MaterialLists materialLists;
};

// One subpart of a tessellation: the host's solid meshes of one material list.
struct TessSubpart {
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<double, 3>> normals;
    std::vector<std::vector<std::array<double, 2>>> uvSets;  // one per material layer
    std::vector<std::array<uint32_t, 3>> triangles;
};

struct TessellationPayload {
    IdPair tessellationId;
    std::vector<TessSubpart> subparts;
    bool isVolumetric = true;
};

// The camera of one scene as listeners see it.
struct CameraRecord {
    double position[3] = {0, 0, 0};
    double forward[3] = {0, 0, 0};  // unit vector from the eye towards the target
    double up[3] = {0, 0, 0};
    double viewPlane[2] = {0, 0};   // width and height of the frustum at the near plane
    double viewPlaneDistance = 0;   // near distance of a perspective camera, else 0
};

namespace Sketa {

// Pixels rows back to back; each channel is four bytes when `wideChannels` is set.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    int32_t wideChannels = 0;
    std::vector<uint8_t> pixels;
    bool Present() const { return !pixels.empty(); }
};

struct MaterialModifyArgs {
    IdPair materialId;
    double color[4] = {0, 0, 0, 0};
    uint8_t repeatHorizontal = 0;
    uint8_t repeatVertical = 0;
    Image diffuseImage;
    Image maskImage;
    Image bumpImage;
    double bumpAmplitude = 0;
    Image reflectionImage;
    double reflectionAmplitude = 0;
    double reflectionRoughness = 0;
};

struct DirectionalLight {
    double direction[3] = {0, 0, 0};
    double color[3] = {0, 0, 0};
    double brightnessValue = 0;
    int32_t brightnessUnit = 0;
};
struct PointLight {
    double position[3] = {0, 0, 0};
    double color[3] = {0, 0, 0};
    double brightnessValue = 0;
    int32_t brightnessUnit = 0;
};
struct SpotLight {
    double position[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    double color[3] = {0, 0, 0};
    double innerAngle = 0;
    double outerAngle = 0;
    double brightnessValue = 0;
    int32_t brightnessUnit = 0;
};
struct MeshLight {
    double color[3] = {0, 0, 0};
    IdPair tessellationId;
    Matrix4 transform = kIdentity;
    MaterialLists materialLists;  // filled by the worker
    double brightnessValue = 0;
    int32_t brightnessUnit = 0;
};
struct IESLight {
    double color[3] = {0, 0, 0};
    Matrix4 frame = kIdentity;
    std::string iesData;
    double brightnessValue = 0;
    int32_t brightnessUnit = 0;
};

enum LightModifyType : int32_t { kDirectional = 0, kPoint = 1, kSpot = 2, kMesh = 3, kIES = 4 };

struct LightModifyArgs {
    IdPair lightId;  // the instance's object id
    int32_t lightType = 0;
    std::variant<std::monostate, DirectionalLight, PointLight, SpotLight, MeshLight, IESLight> record;
};

}  // namespace Sketa

struct ListenerSettings {
    int32_t tessellationQuality = 4;
    bool autoRotateObjects = false;
    bool flipNormals = false;
    bool flipTriangleWinding = false;
    int64_t hostDataIdentifier = -1;
    uint64_t hostDataSize = 0;
};

}  // namespace Quorv
