/*
 * Supplies scene data with fixed, known values and a small client for the object exchange. A
 * QuadObject holds two Quad meshes and the QuadProvider that hands them out, so a walk through
 * GetMeshDataProvider and ProvideMeshes offers both to an IMeshAccess in turn. Most values differ
 * from their neighbours, so a swapped or dropped field shows in a comparison. Pair and Puller
 * cover the other side, moving typed values over a connection as raw bytes.
 */
#pragma once
// An object with one solid and one planar mesh, and the pulling side of the
// object exchange over a connected socket pair.

#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"
#include "session/Network.h"

#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace SupplierFakes {

using namespace Quorv;

// Vertex i at (i, 2i, 3i), normal (0, 0, 1), UV (i, 0.5); triangles (0 1 2), (2 1 3).
struct Quad : IMeshData {
    int32_t type = kMeshSolid;
    // Also the normal and UV count. It is independent of `indices`: raising it alone adds vertices
    // that no triangle uses.
    uint32_t vertices = 4;
    std::vector<uint32_t> indices{0, 1, 2, 2, 1, 3};
    // Not the address of an object: it may be compared, but not dereferenced.
    void* hostData = reinterpret_cast<void*>(uintptr_t(0x1234));
    // GetVertex adds each index it is asked for, repeats included, so a test can see which
    // vertices were read and in what order.
    mutable std::vector<uint32_t> askedVertices;
    int32_t GetMeshType() override { return type; }
    void* GetHostData() override { return hostData; }
    uint32_t GetVertexCount() override { return vertices; }
    // Integer division ignores an incomplete last triangle: 6 or 7 indices both give 2.
    uint32_t GetPrimitiveCount() override { return static_cast<uint32_t>(indices.size() / 3); }
    uint32_t GetNormalCount() override { return vertices; }
    uint32_t GetUVCount() override { return vertices; }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        askedVertices.push_back(i);
        out[0] = i, out[1] = 2.0 * i, out[2] = 3.0 * i;
        return out;
    }
    // at() throws on an index past the end instead of reading beyond the vector.
    uint32_t GetIndex(uint32_t i) override { return indices.at(i); }
    const double* GetNormal(uint32_t, double out[3]) override
    {
        out[0] = 0, out[1] = 0, out[2] = 1;
        return out;
    }
    const double* GetUV(uint32_t i, double out[2]) override
    {
        out[0] = i, out[1] = 0.5;
        return out;
    }
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) override
    {
        rgba[0] = 0.25f, rgba[1] = 0.5f, rgba[2] = 0.75f, rgba[3] = 1.0f;
        materialID = 77;
        repeatH = true;
        repeatV = false;
        return true;
    }
    bool GetLineAttributes(float rgba[4], float& lineWeight) override
    {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0.125f;
        lineWeight = 2.5f;
        // False although the outputs are filled, so a caller that ignores the result is noticed by
        // its 0.125 values.
        return false;
    }
    bool GetPlanarAttributes(float frame[4], float& weight, uint64_t& material, int32_t& materialType,
                             double origin[2], double iAxis[2], double jAxis[2], bool& repeated, bool& mirrored,
                             bool& flipped, bool uvFlow[2], int32_t pattern[4], float background[4],
                             double& textHeight, bool useMaterialColor, bool& useColours) override
    {
        // Gives frame 0.1, 0.2, 0.3, 0.4 and pattern 10, 11, 12, 13.
        for (int k = 0; k < 4; ++k)
            frame[k] = 0.1f * float(k + 1), pattern[k] = 10 + k, background[k] = 0.5f;
        weight = 0.35f;
        material = 99;
        materialType = 3;
        origin[0] = 1, origin[1] = 2, iAxis[0] = 3, iAxis[1] = 4, jAxis[0] = 5, jAxis[1] = 6;
        repeated = true, mirrored = false, flipped = true;
        uvFlow[0] = false, uvFlow[1] = true;
        textHeight = 12.5;
        // Echoes the argument, so a test can tell which value the caller passed in.
        useColours = useMaterialColor;
        return true;
    }
    bool IsFilled() override { return false; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return 0x400; }
    int32_t GetNormalValue() override { return -3; }
};

struct QuadProvider : IMeshDataProvider {
    // Not owned: the meshes must outlive the provider's use.
    std::vector<Quad*> meshes;
    int32_t result = 0;
    std::vector<int32_t> answers;  // what AddMesh answered
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        // Goes on after an error answer, so `answers` gains one entry per mesh. The return value
        // is `result`, whatever was answered.
        for (Quad* mesh : meshes)
            answers.push_back(access->AddMesh(mesh));
        return result;
    }
};

struct QuadObject : IObjectProvider {
    // Both start as kMeshSolid; a test can set `type` to get another kind.
    Quad solid, second;
    QuadProvider provider;
    std::vector<ObjectInstance> instances;
    // Identity except for elements 12 to 14, which hold 5, 6, 7.
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    QuadObject()
    {
        // These pointers, and `transform` below, lead into this very object. A copy would still
        // refer to the first one's meshes and matrix, so use it in place.
        provider.meshes = {&solid, &second};
        ObjectInstance one;
        one.visID = 11, one.sceneGroupID = 12, one.layerID = 13, one.refID = 14, one.scenePathID = 15;
        one.transform = matrix;
        one.vis = 2, one.visOverride = 1, one.instanceWords[1] = 4, one.flags = 0x80, one.flags2 = 6;
        one.reserved[1] = 21, one.scale = 1.5;
        // Two copies sharing one matrix; only the group differs, 12 and then 112, which shows
        // whether their order was kept.
        instances = {one, one};
        instances[1].sceneGroupID = 112;
    }
    void* GetObjectId() override { return reinterpret_cast<void*>(uintptr_t(501)); }
    bool IsOccluder() override { return true; }
    double GetAutoScaleSize() override { return 2.25; }
    bool IsDirty() override { return false; }
    const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
    // Both meshes come under kMeshSolid, whatever their own `type` says.
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override { return kind == kMeshSolid ? &provider : nullptr; }
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return nullptr; }
};

// Two connections over a connected socket pair.
inline std::pair<std::shared_ptr<IConnection>, std::shared_ptr<IConnection>> Pair(int32_t receiveTimeoutMs = 5000)
{
    int ends[2] = {-1, -1};
    // The ends are connected from the start, so no port or listener is needed.
    socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    return {std::make_shared<Connection>(ends[0], receiveTimeoutMs),
            std::make_shared<Connection>(ends[1], receiveTimeoutMs)};
}

// The pulling side's blocks.
class Puller {
public:
    explicit Puller(std::shared_ptr<IConnection> connection) : fConnection(std::move(connection)) {}
    template <typename T>
    bool Send(const T& value)
    {
        // Sends the bytes of T as they lie in memory, so T must be trivially copyable and the
        // reader must expect the same size.
        return fConnection->Write(static_cast<int32_t>(sizeof(T)), &value);
    }
    template <typename T>
    T Take()
    {
        T value{};
        // Read stands first, so it runs even after an earlier failure, while fOk stays false once
        // a read has failed. A test can take several values and check Ok() once.
        fOk = fConnection->Read(static_cast<int32_t>(sizeof(T)), &value) && fOk;
        return value;
    }
    // A request and its answer.
    template <typename T>
    T Ask(int32_t request)
    {
        Send(request);
        return Take<T>();
    }
    template <typename T>
    T AskAt(int32_t request, int32_t index)
    {
        // Two separate four-byte writes; the answering side must read the request before the
        // index.
        Send(request);
        Send(index);
        return Take<T>();
    }
    // Covers reads; the result of a Send inside Ask or AskAt isn't included.
    bool Ok() const { return fOk; }
    IConnection& Connection() { return *fConnection; }

private:
    std::shared_ptr<IConnection> fConnection;
    bool fOk = true;
};

}  // namespace SupplierFakes
