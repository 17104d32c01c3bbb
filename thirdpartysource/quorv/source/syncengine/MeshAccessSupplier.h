#pragma once
// The serving side of an engine session: where the host's providers are, the
// peer asks for an object and its meshes over a connection, and these answer.
// `ServeObjectProvider` answers the questions about one object;
// `MeshAccessSupplier` is the mesh access its mesh providers push their
// meshes into, and turns each mesh into a message whose values the peer then
// asks for one by one. Everything travels as fixed-size little-endian blocks.
//
// The peer's questions are outside input: an index it asks for is checked
// against the mesh's counts before the mesh is asked (an index out of range
// is answered with zeros), and placements go out without the serving side's
// pointer values.

#include "common/IMeshAccess.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorv {

class IConnection;
class IObjectProvider;

// Message and request codes of the object and mesh exchanges.
enum SessionCode : int32_t {
    kSessionEnd = 0,
    kObjectGetId = 1,
    kObjectIsOccluder = 2,
    kObjectAutoScaleSize = 3,
    kObjectIsDirty = 4,
    kObjectInstances = 5,
    kObjectHasMeshProvider = 6,
    kObjectProvideMeshes = 7,
    kMeshType = 8,
    kMeshHostData = 9,
    kMeshVertexCount = 10,
    kMeshPrimitiveCount = 11,
    kMeshNormalCount = 12,
    kMeshUVCount = 13,
    kMeshVertex = 14,
    kMeshIndex = 15,
    kMeshNormal = 16,
    kMeshUV = 17,
    kMeshSolidAttributes = 18,
    kMeshLineAttributes = 19,
    kMeshPlanarAttributes = 20,
    kMeshIsFilled = 21,
    kMeshIsClosed = 22,
    kMeshFlags = 23,
    kMeshNormalValue = 24,
    kSessionMesh = 25,
    kSessionObject = 4,
};

class MeshAccessSupplier : public IMeshAccess {
public:
    explicit MeshAccessSupplier(std::shared_ptr<IConnection> connection);
    ~MeshAccessSupplier() override;

    // Sends the mesh, answers the peer's requests about it until it ends
    // them, and answers the result the peer sends back (1 when the
    // connection fails).
    int32_t AddMesh(IMeshData* mesh) override;
    // Counted; nothing is sent.
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override;
    // GetTargetMesh leaves its outputs alone and GetTessellationSettings
    // answers false: the access's defaults.

    uint64_t MeshesSent() const { return fMeshesSent; }
    uint64_t LevelLists() const { return fLevelLists; }

private:
    bool Answer(IMeshData& mesh, int32_t request);

    uint64_t fMeshesSent = 0;
    uint64_t fLevelLists = 0;
    std::shared_ptr<IConnection> fConnection;
};

// Announces an object on the connection and answers the peer's questions
// about it until the peer ends them: 0 then, 1 when the connection failed.
int32_t ServeObjectProvider(const std::shared_ptr<IConnection>& connection, IObjectProvider& object);

}  // namespace Quorv
