#pragma once
// The pulling side of an engine session's object exchange: providers whose
// answers come from a peer over a connection. Each answer is asked once and
// cached; a later call answers from the cache. What the peer sends is held to
// the session's bounds: a count beyond them, a key beyond them or a message
// the exchange does not have makes the receiver fail, after which it asks
// nothing more and answers defaults, and the caller drops the connection.

#include "common/KeyTable.h"
#include "common/SceneProviders.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quorv {

class IConnection;

// The connection a receiver and its mesh receivers ask over, shared by them,
// and whether the exchange has failed.
struct ReceiverLink {
    std::shared_ptr<IConnection> connection;  // null once detached: nothing more is asked
    bool failed = false;

    // The connection to ask over, or null when there is none to ask.
    IConnection* Ask() const { return failed ? nullptr : connection.get(); }
    // Marks the exchange failed; answers false for the caller to pass on.
    bool Fail()
    {
        failed = true;
        return false;
    }
};

struct WireSolidAttributes {
    bool result = false;
    float colour[4] = {0, 0, 0, 0};
    uint64_t materialID = 0;
    bool repeatH = false;
    bool repeatV = false;
};

struct WireLineAttributes {
    bool result = false;
    float colour[4] = {0, 0, 0, 0};
    float lineWeight = 0;
};

struct WirePlanarAttributes {
    bool result = false;
    float frameColour[4] = {0, 0, 0, 0};
    float lineWeight = 0;
    uint64_t materialID = 0;
    int32_t materialType = 0;
    double origin[2] = {0, 0};
    double iAxis[2] = {0, 0};
    double jAxis[2] = {0, 0};
    bool repeated = false;
    bool mirrored = false;
    bool flipped = false;
    bool uvFlow[2] = {false, false};
    int32_t pattern[4] = {0, 0, 0, 0};
    float background[4] = {0, 0, 0, 0};
    double textWorldHeight = 0;
    bool useColours = false;
};

class MeshDataReceiver : public IMeshData {
public:
    MeshDataReceiver(std::shared_ptr<ReceiverLink> link, uint64_t position);

    int32_t GetMeshType() override;
    // The peer's host data is an address of its own process: always null here.
    void* GetHostData() override;
    uint32_t GetVertexCount() override;
    uint32_t GetPrimitiveCount() override;
    uint32_t GetNormalCount() override;
    uint32_t GetUVCount() override;
    // Past the counts the answer is zeros, and nothing is asked.
    const double* GetVertex(uint32_t i, double out[3]) override;
    uint32_t GetIndex(uint32_t i) override;
    const double* GetNormal(uint32_t i, double out[3]) override;
    const double* GetUV(uint32_t i, double out[2]) override;
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) override;
    bool GetLineAttributes(float rgba[4], float& lineWeight) override;
    bool GetPlanarAttributes(float objFrameColor[4], float& lineWeight, uint64_t& materialIDPlanar,
                             int32_t& materialType, double origin[2], double iAxisPt[2], double jAxisPt[2],
                             bool& isRepeated, bool& isMirrored, bool& isFlipped, bool consistentUVFlow[2],
                             int32_t pattern[4], float backgroundColor[4], double& textWorldHeight,
                             bool useMaterialColor, bool& bUseColors) override;
    bool IsFilled() override;
    bool IsClosed() override;
    int32_t GetFlags() override;
    int32_t GetNormalValue() override;

    // Asks everything not asked yet, so the mesh can be served on from the
    // cache alone; false when the exchange failed.
    bool FetchAll();
    uint64_t Position() const { return fPosition; }
    // Requests sent for this mesh (each answer is asked once).
    uint64_t RequestsSent() const { return fRequests; }

private:
    template <typename T>
    T Scalar(std::optional<T>& cache, int32_t request);
    template <size_t N>
    const double* Indexed(KeyTable<std::array<double, N>>& cache, int32_t request, uint32_t i, uint32_t count,
                          double* out);
    bool Send(int32_t request);
    bool SendIndexed(int32_t request, uint32_t i);

    std::shared_ptr<ReceiverLink> fLink;
    uint64_t fPosition;
    uint64_t fRequests = 0;
    std::optional<int32_t> fMeshType;
    std::optional<uint32_t> fVertexCount, fPrimitiveCount, fNormalCount, fUVCount;
    std::optional<bool> fFilled, fClosed;
    std::optional<int32_t> fFlags, fNormalValue;
    std::optional<WireSolidAttributes> fSolid;
    std::optional<WireLineAttributes> fLine;
    std::optional<WirePlanarAttributes> fPlanar;
    KeyTable<std::array<double, 3>> fVertices;
    KeyTable<uint32_t> fIndices;
    KeyTable<std::array<double, 3>> fNormals;
    KeyTable<std::array<double, 2>> fUVs;
};

class ObjectProviderReceiver;

class MeshDataProviderReceiver : public IMeshDataProvider {
public:
    MeshDataProviderReceiver(int32_t kind, ObjectProviderReceiver& owner);

    // The first call pulls the provider's meshes from the peer and hands each
    // to the access; a later one hands the stored meshes, in key order,
    // without asking anything.
    int32_t ProvideMeshes(IMeshAccess* access) override;
    bool Delivered() const { return fDelivered; }
    uint64_t MeshCount() const { return fMeshes.Count() + fUnkeyed.size(); }

private:
    int32_t Pull(IMeshAccess* access);

    int32_t fKind;
    ObjectProviderReceiver& fOwner;
    bool fDelivered = false;
    int32_t fResult = 1;
    // Meshes by the key the peer numbered them with. Keys are the provider's
    // own (each provider numbers from 0), so they are kept per provider.
    KeyTable<std::shared_ptr<MeshDataReceiver>> fMeshes;
    std::vector<std::shared_ptr<MeshDataReceiver>> fUnkeyed;  // sent with key -1
};

class ObjectProviderReceiver : public IObjectProvider {
public:
    explicit ObjectProviderReceiver(std::shared_ptr<IConnection> connection);
    ~ObjectProviderReceiver() override;

    void* GetObjectId() override;
    bool IsOccluder() override;
    double GetAutoScaleSize() override;
    bool IsDirty() override;
    // Placements arrive without the peer's matrix pointers: identity.
    const std::vector<ObjectInstance>* GetInstances() override;
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override;
    IMaterialProvider* GetMaterialProvider() override { return nullptr; }
    ILightProvider* GetLightProvider() override { return nullptr; }

    // While set, every mesh is asked in full before its requests end, so the
    // object can later be served on from the cache.
    void SetFetchMeshesInFull(bool full) { fFetchInFull = full; }
    bool FetchMeshesInFull() const { return fFetchInFull; }
    // Asks whatever the local synchronisation left unasked (the scalars, the
    // placements, the kinds and their meshes); false when the exchange failed.
    bool FetchAll();
    // Nothing more is asked from here on; what was not asked answers defaults.
    void Detach();
    bool Failed() const { return fLink->failed; }
    // Whether the object's id has been received.
    bool IdKnown() const { return fId.has_value() && !(fLink->failed && *fId == 0); }
    ReceiverLink& Link() { return *fLink; }
    const std::shared_ptr<ReceiverLink>& SharedLink() const { return fLink; }

private:
    struct Request {
        std::shared_ptr<MeshDataProviderReceiver> provider;
        bool asked = false;
        bool exists = false;
    };

    std::shared_ptr<ReceiverLink> fLink;
    bool fFetchInFull = false;
    std::optional<uint64_t> fId;
    std::optional<bool> fOccluder, fDirty;
    std::optional<double> fAutoScaleSize;
    std::optional<std::vector<ObjectInstance>> fInstances;
    KeyTable<Request> fRequests;
};

}  // namespace Quorv
