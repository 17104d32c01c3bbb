/*
 * Answers a peer's questions about a host object and its meshes over one connection, so the peer
 * can pull the data it wants value by value. ServeObjectProvider announces the object and then
 * obeys commands until the peer ends the session. A request for meshes runs the host's provider
 * with a MeshAccessSupplier, whose AddMesh announces one mesh and serves requests about it through
 * Answer before it returns to the provider. Both loops read the same stream, nested one inside the
 * other, so the two sides must agree exactly on the number, order and width of the blocks.
 */
#include "syncengine/MeshAccessSupplier.h"

#include "common/SceneProviders.h"
#include "session/Network.h"
#include "session/WireBlocks.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Quorv {

namespace {

// T is deduced from the argument and decides what is sent, which is why callers cast the session
// constants to int32_t: the reading side takes codes as int32_t.
template <typename T>
bool Put(IConnection& connection, const T& value)
{
    return PutBlock(connection, value);
}

template <typename T>
bool Get(IConnection& connection, T& value)
{
    return GetBlock(connection, value);
}

bool PutBool(IConnection& connection, bool value) { return PutFlag(connection, value); }

// A vector answer: the mesh's values when the index is one it has, zeros
// otherwise (the peer still gets the block it waits for).
template <size_t N, typename Fetch>
bool PutValues(IConnection& connection, bool inRange, Fetch fetch)
{
    // Three values make a 24-byte block and two a 16-byte one. The size is the same for a good
    // index, a bad one and a failed fetch, so the peer can read it without a status flag.
    double values[N] = {};
    if (inRange) {
        // The fetch may fill scratch or return a pointer to other storage, so only the returned
        // pointer is read. Null leaves the zeros in place.
        double scratch[N] = {};
        if (const double* answered = fetch(scratch))
            std::memcpy(values, answered, sizeof values);
    }
    return connection.Write(static_cast<int32_t>(sizeof values), values);
}

// A placement's 96-byte memory image with its padding zeroed and without the
// matrix pointer, which is an address of this process: the peer places the
// instance with the identity and never sees it.
void InstanceImage(const ObjectInstance& instance, unsigned char image[sizeof(ObjectInstance)])
{
    // Clearing the whole image first means that whatever is not copied below goes out as zero. A
    // field added to ObjectInstance therefore needs its own copy line here, or the peer receives
    // zero for it.
    std::memset(image, 0, sizeof(ObjectInstance));
    const auto copy = [&](size_t offset, const void* value, size_t size) { std::memcpy(image + offset, value, size); };
    copy(offsetof(ObjectInstance, visID), &instance.visID, sizeof instance.visID);
    copy(offsetof(ObjectInstance, sceneGroupID), &instance.sceneGroupID, sizeof instance.sceneGroupID);
    copy(offsetof(ObjectInstance, layerID), &instance.layerID, sizeof instance.layerID);
    copy(offsetof(ObjectInstance, refID), &instance.refID, sizeof instance.refID);
    copy(offsetof(ObjectInstance, scenePathID), &instance.scenePathID, sizeof instance.scenePathID);
    copy(offsetof(ObjectInstance, vis), &instance.vis, sizeof instance.vis);
    copy(offsetof(ObjectInstance, visOverride), &instance.visOverride, sizeof instance.visOverride);
    copy(offsetof(ObjectInstance, instanceWords), instance.instanceWords, sizeof instance.instanceWords);
    copy(offsetof(ObjectInstance, flags), &instance.flags, sizeof instance.flags);
    copy(offsetof(ObjectInstance, flags2), &instance.flags2, sizeof instance.flags2);
    copy(offsetof(ObjectInstance, reserved), instance.reserved, sizeof instance.reserved);
    copy(offsetof(ObjectInstance, scale), &instance.scale, sizeof instance.scale);
}

}  // namespace

// A null connection is accepted here; AddMesh refuses it before anything is written.
MeshAccessSupplier::MeshAccessSupplier(std::shared_ptr<IConnection> connection) : fConnection(std::move(connection))
{
}

MeshAccessSupplier::~MeshAccessSupplier() = default;

int32_t MeshAccessSupplier::AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds)
{
    (void)lods;
    (void)thresholds;
    ++fLevelLists;
    return kMeshAccessOK;
}

// Blocks the provider until the peer has finished with this mesh, so the mesh has to stay valid
// only for the duration of the call. The value returned is the peer's own verdict, or
// kMeshAccessBadInput when there is no mesh or connection or the exchange breaks off.
int32_t MeshAccessSupplier::AddMesh(IMeshData* mesh)
{
    if (!mesh || !fConnection)
        return kMeshAccessBadInput;
    IConnection& connection = *fConnection;
    // The key is the counter's value before the increment, so successive meshes of one supplier
    // get successive keys. A number is used up even when the writes that follow fail.
    const int64_t key = static_cast<int64_t>(fMeshesSent++);
    if (!Put(connection, int32_t(kSessionMesh)) || !Put(connection, key))
        return kMeshAccessBadInput;
    // From here the peer leads: it may ask in any order and as often as it likes, and kSessionEnd
    // is what stops the questions.
    for (;;) {
        int32_t request = 0;
        if (!Get(connection, request))
            return kMeshAccessBadInput;
        if (request == kSessionEnd)
            break;
        if (!Answer(*mesh, request))
            return kMeshAccessBadInput;
    }
    // After its kSessionEnd the peer sends one more int32_t, the result of taking the mesh. It
    // must be read here even if the caller ignores it, or the next read would take it for a
    // command.
    int32_t result = kMeshAccessBadInput;
    return Get(connection, result) ? result : kMeshAccessBadInput;
}

// One request about the mesh; false when the connection failed. A code the
// exchange does not know gets no answer: the peer does not wait for one.
bool MeshAccessSupplier::Answer(IMeshData& mesh, int32_t request)
{
    // Dereferenced without a check: AddMesh has already turned away a null connection.
    IConnection& c = *fConnection;
    switch (request) {
    case kMeshType: return Put(c, mesh.GetMeshType());
    // Host data is an address of this process: it means nothing to the peer
    // and is not given away.
    case kMeshHostData: return Put(c, uint64_t(0));
    case kMeshVertexCount: return Put(c, mesh.GetVertexCount());
    case kMeshPrimitiveCount: return Put(c, mesh.GetPrimitiveCount());
    case kMeshNormalCount: return Put(c, mesh.GetNormalCount());
    case kMeshUVCount: return Put(c, mesh.GetUVCount());
    case kMeshVertex:
    case kMeshIndex:
    case kMeshNormal:
    case kMeshUV: {
        // These four requests carry an index after the code. It is read before any range check, so
        // a bad index still leaves the stream at the next request.
        uint32_t i = 0;
        if (!Get(c, i))
            return false;
        if (request == kMeshVertex)
            return PutValues<3>(c, i < mesh.GetVertexCount(), [&](double* out) { return mesh.GetVertex(i, out); });
        if (request == kMeshNormal)
            return PutValues<3>(c, i < mesh.GetNormalCount(), [&](double* out) { return mesh.GetNormal(i, out); });
        if (request == kMeshUV)
            return PutValues<2>(c, i < mesh.GetUVCount(), [&](double* out) { return mesh.GetUV(i, out); });
        // Three indices per primitive at most, whatever the mesh type.
        const bool inRange = uint64_t(i) < 3 * uint64_t(mesh.GetPrimitiveCount());
        return Put(c, inRange ? mesh.GetIndex(i) : uint32_t(0));
    }
    // The found flag goes first, but the values follow even when it is false, so the peer reads
    // the same blocks either way. The zero initialisers give defined content to whatever the mesh
    // leaves unset.
    case kMeshSolidAttributes: {
        float colour[4] = {0, 0, 0, 0};
        uint64_t material = 0;
        bool repeatH = false, repeatV = false;
        const bool found = mesh.GetSolidAttributes(colour, material, repeatH, repeatV);
        return PutBool(c, found) && c.Write(sizeof colour, colour) && Put(c, material) && PutBool(c, repeatH) &&
               PutBool(c, repeatV);
    }
    case kMeshLineAttributes: {
        float colour[4] = {0, 0, 0, 0};
        float weight = 0;
        const bool found = mesh.GetLineAttributes(colour, weight);
        return PutBool(c, found) && c.Write(sizeof colour, colour) && Put(c, weight);
    }
    case kMeshPlanarAttributes: {
        float frame[4] = {0, 0, 0, 0}, background[4] = {0, 0, 0, 0};
        float weight = 0;
        uint64_t material = 0;
        int32_t materialType = 0, pattern[4] = {0, 0, 0, 0};
        double origin[2] = {0, 0}, iAxis[2] = {0, 0}, jAxis[2] = {0, 0}, textHeight = 0;
        bool repeated = false, mirrored = false, flipped = false, useColours = false;
        bool uvFlow[2] = {false, false};
        // An input to the mesh rather than an answer from it, yet it is sent along with the
        // answers below.
        const bool useMaterialColour = true;
        const bool found = mesh.GetPlanarAttributes(frame, weight, material, materialType, origin, iAxis, jAxis,
                                                    repeated, mirrored, flipped, uvFlow, pattern, background,
                                                    textHeight, useMaterialColour, useColours);
        // The && chain fixes the order of the blocks and stops at the first failed write.
        // Reordering or dropping a term shifts what the peer reads into every later field.
        return PutBool(c, found) && c.Write(sizeof frame, frame) && Put(c, weight) && Put(c, material) &&
               Put(c, materialType) && c.Write(sizeof origin, origin) && c.Write(sizeof iAxis, iAxis) &&
               c.Write(sizeof jAxis, jAxis) && PutBool(c, repeated) && PutBool(c, mirrored) &&
               PutBool(c, flipped) && PutBool(c, uvFlow[0]) && PutBool(c, uvFlow[1]) &&
               c.Write(sizeof pattern, pattern) && c.Write(sizeof background, background) && Put(c, textHeight) &&
               PutBool(c, useMaterialColour) && PutBool(c, useColours);
    }
    case kMeshIsFilled: return PutBool(c, mesh.IsFilled());
    case kMeshIsClosed: return PutBool(c, mesh.IsClosed());
    case kMeshFlags: return Put(c, mesh.GetFlags());
    case kMeshNormalValue: return Put(c, mesh.GetNormalValue());
    default: return true;
    }
}

// Returns 0 only when the peer closes the session with kSessionEnd. A null connection or a failed
// read or write gives 1.
int32_t ServeObjectProvider(const std::shared_ptr<IConnection>& connection, IObjectProvider& object)
{
    if (!connection)
        return 1;
    IConnection& c = *connection;
    if (!Put(c, int32_t(kSessionObject)))
        return 1;
    for (;;) {
        int32_t command = 0;
        if (!Get(c, command))
            return 1;
        // Commands without an answer leave this true, so the loop goes on to the next command.
        bool ok = true;
        switch (command) {
        case kSessionEnd: return 0;
        case kObjectGetId: ok = Put(c, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object.GetObjectId()))); break;
        case kObjectIsOccluder: ok = PutBool(c, object.IsOccluder()); break;
        case kObjectAutoScaleSize: ok = Put(c, object.GetAutoScaleSize()); break;
        case kObjectIsDirty: ok = PutBool(c, object.IsDirty()); break;
        case kObjectInstances: {
            const std::vector<ObjectInstance>* instances = object.GetInstances();
            // A null list is sent as a count of 0, the same as an empty one. For two placements
            // the peer reads the count and then two 96-byte images; a failed write ends the loop
            // early.
            const uint64_t count = instances ? instances->size() : 0;
            ok = Put(c, count);
            for (uint64_t i = 0; ok && i < count; ++i) {
                unsigned char image[sizeof(ObjectInstance)];
                InstanceImage((*instances)[i], image);
                ok = c.Write(sizeof image, image);
            }
            break;
        }
        case kObjectHasMeshProvider:
        case kObjectProvideMeshes: {
            // Both commands are followed by a provider kind, which has to be read even if no
            // provider exists for it.
            int32_t kind = 0;
            if (!Get(c, kind))
                return 1;
            IMeshDataProvider* provider = object.GetMeshDataProvider(kind);
            if (command == kObjectHasMeshProvider) {
                ok = PutBool(c, provider != nullptr);
                break;
            }
            int32_t result = 1;  // no provider of that kind: nothing delivered
            if (provider) {
                // The supplier lives for this one call and shares the connection. While
                // ProvideMeshes runs, its AddMesh calls do the reading, and this loop takes no
                // command until the provider returns.
                MeshAccessSupplier supplier(connection);
                result = provider->ProvideMeshes(&supplier);
            }
            // kSessionEnd arrives where the peer would otherwise see the next kSessionMesh, which
            // tells it that no more meshes follow. The result comes after it, and a missing
            // provider produces the same two blocks with result 1.
            ok = Put(c, int32_t(kSessionEnd)) && Put(c, result);
            break;
        }
        default: break;  // not a command of the exchange: skipped, unanswered
        }
        if (!ok)
            return 1;
    }
}

}  // namespace Quorv
