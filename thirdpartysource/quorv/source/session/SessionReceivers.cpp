/*
 * Presents an object held by a peer through the provider interfaces the local engine reads, asking
 * for each answer when a getter first needs it and keeping the reply for later calls. An object
 * receiver hands out one mesh provider per kind; the provider pulls the meshes, and their getters
 * send requests of their own on the same connection while the access is being called. All of them
 * share one link, so a failure or a Detach stops the asking everywhere, and getters then answer
 * from what they kept or with defaults. Replies carry no tag, so each must be read completely
 * before the next request goes out.
 */
#include "session/SessionReceivers.h"

#include "common/IMeshAccess.h"
#include "session/WireBlocks.h"
#include "syncengine/MeshAccessSupplier.h"

#include <algorithm>
#include <cstring>

namespace Quorv {

namespace {

// A count from the peer; one beyond the bound fails the exchange (the peer
// would have the receiver grow without end).
bool BoundedCount(ReceiverLink& link, uint32_t count, uint32_t& kept)
{
    // A count equal to kMaxMeshElements still passes; one more leaves `kept` at 0, so that loops
    // over the count do nothing even for a caller that ignores the result.
    if (count > SessionLimits::kMaxMeshElements) {
        kept = 0;
        return link.Fail();
    }
    kept = count;
    return true;
}

// The planar attributes' block in the order they travel.
bool ReadPlanar(IConnection& c, WirePlanarAttributes& a)
{
    // This flag is read and dropped, but it has to be taken off the connection, or useColours
    // would be read from the wrong place. The chain stops at the first failed read and leaves the
    // rest of `a` as it was, so callers must discard `a` on false.
    bool alwaysOne = false;
    return GetFlag(c, a.result) && c.Read(sizeof a.frameColour, a.frameColour) && GetBlock(c, a.lineWeight) &&
           GetBlock(c, a.materialID) && GetBlock(c, a.materialType) && c.Read(sizeof a.origin, a.origin) &&
           c.Read(sizeof a.iAxis, a.iAxis) && c.Read(sizeof a.jAxis, a.jAxis) && GetFlag(c, a.repeated) &&
           GetFlag(c, a.mirrored) && GetFlag(c, a.flipped) && GetFlag(c, a.uvFlow[0]) && GetFlag(c, a.uvFlow[1]) &&
           c.Read(sizeof a.pattern, a.pattern) && c.Read(sizeof a.background, a.background) &&
           GetBlock(c, a.textWorldHeight) && GetFlag(c, alwaysOne) && GetFlag(c, a.useColours);
}

}  // namespace

// ---- MeshDataReceiver ----

MeshDataReceiver::MeshDataReceiver(std::shared_ptr<ReceiverLink> link, uint64_t position)
    : fLink(std::move(link)), fPosition(position)
{
}

// Writes a request that has no argument. True means the reply comes next on the connection, and
// the caller must read it before sending anything else. With nobody to ask it returns false and
// counts nothing; a write that fails is counted and fails the link.
bool MeshDataReceiver::Send(int32_t request)
{
    IConnection* c = fLink->Ask();
    if (!c)
        return false;
    ++fRequests;
    return PutBlock(*c, request) || fLink->Fail();
}

// The code and the index go out as two blocks. If the second fails, the peer is left in the middle
// of a request, so the link is failed rather than the request repeated.
bool MeshDataReceiver::SendIndexed(int32_t request, uint32_t i)
{
    IConnection* c = fLink->Ask();
    if (!c)
        return false;
    ++fRequests;
    return (PutBlock(*c, request) && PutBlock(*c, i)) || fLink->Fail();
}

// Answers from the cache, or asks once and fills it. The default is stored as well when there was
// nobody to ask, so the answer does not change between calls. The cache's type picks the read at
// compile time: GetFlag for bool, GetBlock for the rest.
template <typename T>
T MeshDataReceiver::Scalar(std::optional<T>& cache, int32_t request)
{
    if (cache)
        return *cache;
    T value{};
    if (Send(request)) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!GetFlag(*fLink->connection, value))
                fLink->Fail();
        } else if (!GetBlock(*fLink->connection, value)) {
            fLink->Fail();
        }
    }
    // A failed read may have left part of a value behind, so it is replaced before it reaches the
    // cache.
    if (fLink->failed)
        value = T{};
    cache = value;
    return value;
}

// Fetches one element of N doubles on first use and copies it into `out`, which must have room for
// N and is also what is returned; callers thus get no pointer into the table. The count is an
// argument, so the exchange that may fetch it is over before this one starts.
template <size_t N>
const double* MeshDataReceiver::Indexed(KeyTable<std::array<double, N>>& cache, int32_t request, uint32_t i,
                                        uint32_t count, double* out)
{
    std::fill(out, out + N, 0.0);
    // An index the mesh does not have is answered here, never asked.
    if (i >= count)
        return out;
    // The table about doubles as it grows. With a count of 5 and an empty table, i = 0 gives size
    // 1, i = 1 gives 3, and i = 3 would give 7 but is cut to 5. Since i is below the count, the
    // new size is always above i.
    if (!cache.Contains(i)) {
        // Nobody to ask (failed or detached): zeros, and the cache stays as it is.
        if (!fLink->Ask())
            return out;
        // The table grows no further than the mesh's own count.
        if (i >= cache.Size())
            cache.Resize(std::min<uint64_t>(2 * uint64_t(i) + 1, count));
        std::array<double, N> value{};
        if (SendIndexed(request, i) && !fLink->connection->Read(sizeof value, value.data()))
            fLink->Fail();
        if (fLink->failed)
            value = {};
        cache[i] = value;
    }
    std::memcpy(out, cache[i].data(), N * sizeof(double));
    return out;
}

int32_t MeshDataReceiver::GetMeshType() { return Scalar(fMeshType, kMeshType); }

void* MeshDataReceiver::GetHostData() { return nullptr; }

// Scalar caches the number as the peer sent it, so `asked` is noted beforehand to recognise the
// first call. BoundedCount then writes the checked count over the cached one, and later calls
// return that without another check.
uint32_t MeshDataReceiver::GetVertexCount()
{
    const bool asked = fVertexCount.has_value();
    uint32_t count = Scalar(fVertexCount, kMeshVertexCount);
    if (!asked)
        BoundedCount(*fLink, count, *fVertexCount);
    return *fVertexCount;
}

uint32_t MeshDataReceiver::GetPrimitiveCount()
{
    const bool asked = fPrimitiveCount.has_value();
    const uint32_t count = Scalar(fPrimitiveCount, kMeshPrimitiveCount);
    // Three indices per primitive at most: the indices are bounded too.
    if (!asked && count > SessionLimits::kMaxMeshElements / 3) {
        fLink->Fail();
        fPrimitiveCount = 0;
    }
    return *fPrimitiveCount;
}

uint32_t MeshDataReceiver::GetNormalCount()
{
    const bool asked = fNormalCount.has_value();
    uint32_t count = Scalar(fNormalCount, kMeshNormalCount);
    if (!asked)
        BoundedCount(*fLink, count, *fNormalCount);
    return *fNormalCount;
}

uint32_t MeshDataReceiver::GetUVCount()
{
    const bool asked = fUVCount.has_value();
    uint32_t count = Scalar(fUVCount, kMeshUVCount);
    if (!asked)
        BoundedCount(*fLink, count, *fUVCount);
    return *fUVCount;
}

const double* MeshDataReceiver::GetVertex(uint32_t i, double out[3])
{
    return Indexed(fVertices, kMeshVertex, i, GetVertexCount(), out);
}

const double* MeshDataReceiver::GetNormal(uint32_t i, double out[3])
{
    return Indexed(fNormals, kMeshNormal, i, GetNormalCount(), out);
}

const double* MeshDataReceiver::GetUV(uint32_t i, double out[2])
{
    return Indexed(fUVs, kMeshUV, i, GetUVCount(), out);
}

uint32_t MeshDataReceiver::GetIndex(uint32_t i)
{
    // Four primitives give indices 0 to 11; index 12 is answered with 0 and not asked. The product
    // is formed in 64 bits, as is the table size below.
    const uint64_t count = 3 * uint64_t(GetPrimitiveCount());
    if (i >= count)
        return 0;
    if (!fIndices.Contains(i)) {
        if (!fLink->Ask())
            return 0;
        if (i >= fIndices.Size())
            fIndices.Resize(std::min<uint64_t>(2 * uint64_t(i) + 1, count));
        uint32_t value = 0;
        if (SendIndexed(kMeshIndex, i) && !GetBlock(*fLink->connection, value))
            fLink->Fail();
        fIndices[i] = fLink->failed ? 0 : value;
    }
    return fIndices[i];
}

// The whole block is fetched in one exchange on the first call. The bool returned is the one that
// came with the block, not a sign that the exchange worked; after a failure the defaults of
// WireSolidAttributes replace whatever was half read.
bool MeshDataReceiver::GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV)
{
    if (!fSolid) {
        WireSolidAttributes a;
        if (Send(kMeshSolidAttributes)) {
            IConnection& c = *fLink->connection;
            if (!(GetFlag(c, a.result) && c.Read(sizeof a.colour, a.colour) && GetBlock(c, a.materialID) &&
                  GetFlag(c, a.repeatH) && GetFlag(c, a.repeatV)))
                fLink->Fail();
        }
        fSolid = fLink->failed ? WireSolidAttributes{} : a;
    }
    std::memcpy(rgba, fSolid->colour, sizeof fSolid->colour);
    materialID = fSolid->materialID;
    repeatH = fSolid->repeatH;
    repeatV = fSolid->repeatV;
    return fSolid->result;
}

bool MeshDataReceiver::GetLineAttributes(float rgba[4], float& lineWeight)
{
    if (!fLine) {
        WireLineAttributes a;
        if (Send(kMeshLineAttributes)) {
            IConnection& c = *fLink->connection;
            if (!(GetFlag(c, a.result) && c.Read(sizeof a.colour, a.colour) && GetBlock(c, a.lineWeight)))
                fLink->Fail();
        }
        fLine = fLink->failed ? WireLineAttributes{} : a;
    }
    std::memcpy(rgba, fLine->colour, sizeof fLine->colour);
    lineWeight = fLine->lineWeight;
    return fLine->result;
}

bool MeshDataReceiver::GetPlanarAttributes(float objFrameColor[4], float& lineWeight, uint64_t& materialIDPlanar,
                                           int32_t& materialType, double origin[2], double iAxisPt[2],
                                           double jAxisPt[2], bool& isRepeated, bool& isMirrored, bool& isFlipped,
                                           bool consistentUVFlow[2], int32_t pattern[4], float backgroundColor[4],
                                           double& textWorldHeight, bool useMaterialColor, bool& bUseColors)
{
    (void)useMaterialColor;
    // useMaterialColor is not part of the request, so the block cached by the first call serves
    // both of its values.
    if (!fPlanar) {
        WirePlanarAttributes a;
        if (Send(kMeshPlanarAttributes) && !ReadPlanar(*fLink->connection, a))
            fLink->Fail();
        fPlanar = fLink->failed ? WirePlanarAttributes{} : a;
    }
    const WirePlanarAttributes& a = *fPlanar;
    std::memcpy(objFrameColor, a.frameColour, sizeof a.frameColour);
    lineWeight = a.lineWeight;
    materialIDPlanar = a.materialID;
    materialType = a.materialType;
    std::memcpy(origin, a.origin, sizeof a.origin);
    std::memcpy(iAxisPt, a.iAxis, sizeof a.iAxis);
    std::memcpy(jAxisPt, a.jAxis, sizeof a.jAxis);
    isRepeated = a.repeated;
    isMirrored = a.mirrored;
    isFlipped = a.flipped;
    consistentUVFlow[0] = a.uvFlow[0];
    consistentUVFlow[1] = a.uvFlow[1];
    std::memcpy(pattern, a.pattern, sizeof a.pattern);
    std::memcpy(backgroundColor, a.background, sizeof a.background);
    textWorldHeight = a.textWorldHeight;
    bUseColors = a.useColours;
    return a.result;
}

bool MeshDataReceiver::IsFilled() { return Scalar(fFilled, kMeshIsFilled); }
bool MeshDataReceiver::IsClosed() { return Scalar(fClosed, kMeshIsClosed); }
int32_t MeshDataReceiver::GetFlags() { return Scalar(fFlags, kMeshFlags); }
int32_t MeshDataReceiver::GetNormalValue() { return Scalar(fNormalValue, kMeshNormalValue); }

// Calls the getters for the caches they fill; the values themselves land in scratch variables. The
// loops test `failed` at each step, so a broken link ends a large mesh at once instead of running
// through elements nobody can be asked for.
bool MeshDataReceiver::FetchAll()
{
    GetMeshType();
    double scratch[3];
    for (uint32_t i = 0, n = GetVertexCount(); i < n && !fLink->failed; ++i)
        GetVertex(i, scratch);
    // GetPrimitiveCount answers at most kMaxMeshElements / 3, so this product stays within
    // kMaxMeshElements.
    for (uint32_t i = 0, n = 3 * GetPrimitiveCount(); i < n && !fLink->failed; ++i)
        GetIndex(i);
    for (uint32_t i = 0, n = GetNormalCount(); i < n && !fLink->failed; ++i)
        GetNormal(i, scratch);
    for (uint32_t i = 0, n = GetUVCount(); i < n && !fLink->failed; ++i)
        GetUV(i, scratch);
    float colour[4];
    uint64_t material = 0;
    bool b1 = false, b2 = false, b3 = false, b4 = false, flow[2];
    float weight = 0;
    int32_t type = 0, pattern[4];
    double o[2], ia[2], ja[2], height = 0;
    GetSolidAttributes(colour, material, b1, b2);
    GetLineAttributes(colour, weight);
    GetPlanarAttributes(colour, weight, material, type, o, ia, ja, b1, b2, b3, flow, pattern, colour, height, true,
                        b4);
    IsFilled();
    IsClosed();
    GetFlags();
    GetNormalValue();
    return !fLink->failed;
}

// ---- MeshDataProviderReceiver ----

MeshDataProviderReceiver::MeshDataProviderReceiver(int32_t kind, ObjectProviderReceiver& owner)
    : fKind(kind), fOwner(owner)
{
}

// The first call with an access runs the exchange, and later ones replay the kept meshes. A null
// access returns before fDelivered is set, so it does not use up the exchange.
int32_t MeshDataProviderReceiver::ProvideMeshes(IMeshAccess* access)
{
    if (!access)
        return 1;
    if (!fDelivered) {
        // Set before the pull, so that a failed exchange is not started again, and a call made
        // from inside the access replays what has arrived instead of opening a second exchange
        // within the first.
        fDelivered = true;
        fResult = Pull(access);
        return fResult;
    }
    // Keyed meshes come before unkeyed ones, whatever order they arrived in. The result stays that
    // of the pull; what these AddMesh calls return is not looked at.
    for (auto& entry : fMeshes)
        access->AddMesh(entry.value.get());
    for (auto& mesh : fUnkeyed)
        access->AddMesh(mesh.get());
    return fResult;
}

// After the request the peer leads: each message is a mesh, a set of levels, or the end with its
// result. While the access holds a mesh the roles turn round, the mesh's getters asking and the
// peer answering, until `finish` hands the lead back. Returns 1 when the exchange breaks,
// otherwise the result the peer sent.
int32_t MeshDataProviderReceiver::Pull(IMeshAccess* access)
{
    ReceiverLink& link = fOwner.Link();
    IConnection* c = link.Ask();
    if (!c)
        return 1;
    if (!PutBlock(*c, int32_t(kObjectProvideMeshes)) || !PutBlock(*c, fKind))
        return link.Fail(), 1;
    // The meshes end the requests of each of them with the access's result.
    const auto finish = [&](int32_t result) {
        return (PutBlock(*c, int32_t(kSessionEnd)) && PutBlock(*c, result)) || link.Fail();
    };
    for (;;) {
        int32_t message = 0;
        if (!GetBlock(*c, message))
            return link.Fail(), 1;
        if (message == kSessionEnd) {
            int32_t result = 1;
            if (!GetBlock(*c, result))
                return link.Fail(), 1;
            return result;
        }
        if (message == kSessionMesh) {
            int64_t key = 0;
            if (!GetBlock(*c, key))
                return link.Fail(), 1;
            std::shared_ptr<MeshDataReceiver> mesh;
            // Each unkeyed mesh gets its own receiver, while a key seen before gets its earlier
            // one, caches included: key 7 sent twice leaves one entry, and what was read the first
            // time is not asked again. Both kinds are stored, which keeps them alive for the
            // replay.
            if (key == -1) {
                mesh = std::make_shared<MeshDataReceiver>(fOwner.SharedLink(), 0);
                fUnkeyed.push_back(mesh);
            } else if (key >= 0 && uint64_t(key) < SessionLimits::kMaxMeshKey) {
                std::shared_ptr<MeshDataReceiver>& slot = fMeshes[uint64_t(key)];
                if (!slot)
                    slot = std::make_shared<MeshDataReceiver>(fOwner.SharedLink(), uint64_t(key));
                mesh = slot;
            } else {
                return link.Fail(), 1;  // a key the bounds do not allow
            }
            const int32_t result = access->AddMesh(mesh.get());
            // Has to come before `finish`, which tells the peer that the requests for this mesh
            // are over. What the access already read comes from the caches, so only the rest is
            // asked.
            if (fOwner.FetchMeshesInFull())
                mesh->FetchAll();
            if (link.failed || !finish(result))
                return 1;
            continue;
        }
        if (message == kSessionMesh + 1) {
            uint64_t count = 0;
            // Checked before the vector is sized and before the byte count is narrowed to int32_t
            // for Read. An empty set of levels fails the exchange too.
            if (!GetBlock(*c, count) || count == 0 || count > SessionLimits::kMaxLevels)
                return link.Fail(), 1;
            std::vector<uint32_t> values(count);
            if (!c->Read(static_cast<int32_t>(count * sizeof(uint32_t)), values.data()))
                return link.Fail(), 1;
            // Level i belongs with values[i]. The receivers end with this block, so the access
            // must take what it needs during AddMeshWithLOD and keep none of the pointers.
            std::vector<std::unique_ptr<MeshDataReceiver>> levels;
            std::vector<IMeshData*> lods;
            for (uint64_t i = 0; i < count; ++i) {
                levels.push_back(std::make_unique<MeshDataReceiver>(fOwner.SharedLink(), i));
                lods.push_back(levels.back().get());
            }
            const int32_t result = access->AddMeshWithLOD(lods, values);
            if (link.failed || !finish(result))
                return 1;
            continue;
        }
        return link.Fail(), 1;  // a message the exchange does not have
    }
}

// ---- ObjectProviderReceiver ----

ObjectProviderReceiver::ObjectProviderReceiver(std::shared_ptr<IConnection> connection)
    : fLink(std::make_shared<ReceiverLink>())
{
    fLink->connection = std::move(connection);
}

ObjectProviderReceiver::~ObjectProviderReceiver() = default;

// The link is shared, so this cuts off the meshes made from it as well. Answers already cached
// stay readable.
void ObjectProviderReceiver::Detach() { fLink->connection.reset(); }

namespace {

// Does for the object's values what Scalar does for a mesh's. A value first asked for after Detach
// is cached as its default.
template <typename T>
T AskScalar(ReceiverLink& link, std::optional<T>& cache, int32_t request)
{
    if (cache)
        return *cache;
    T value{};
    if (IConnection* c = link.Ask()) {
        bool ok = PutBlock(*c, request);
        if constexpr (std::is_same_v<T, bool>)
            ok = ok && GetFlag(*c, value);
        else
            ok = ok && GetBlock(*c, value);
        if (!ok) {
            link.Fail();
            value = T{};
        }
    }
    cache = value;
    return value;
}

}  // namespace

// The pointer is made from a number the peer sent, so it serves as an identifier only and must not
// be dereferenced.
void* ObjectProviderReceiver::GetObjectId()
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(AskScalar(*fLink, fId, kObjectGetId)));
}

bool ObjectProviderReceiver::IsOccluder() { return AskScalar(*fLink, fOccluder, kObjectIsOccluder); }
double ObjectProviderReceiver::GetAutoScaleSize() { return AskScalar(*fLink, fAutoScaleSize, kObjectAutoScaleSize); }
bool ObjectProviderReceiver::IsDirty() { return AskScalar(*fLink, fDirty, kObjectIsDirty); }

const std::vector<ObjectInstance>* ObjectProviderReceiver::GetInstances()
{
    if (fInstances)
        return &*fInstances;
    // An empty list is stored first, so that every early return has a valid list to point to and a
    // second call does not ask again.
    fInstances.emplace();
    IConnection* c = fLink->Ask();
    if (!c)
        return &*fInstances;
    uint64_t count = 0;
    if (!PutBlock(*c, int32_t(kObjectInstances)) || !GetBlock(*c, count) || count > SessionLimits::kMaxInstances) {
        fLink->Fail();
        return &*fInstances;
    }
    fInstances->resize(count);
    // Instances are read as raw bytes, so both ends must agree on the layout of ObjectInstance.
    // One failed read drops the whole list, and the break has to follow the clear directly,
    // because clearing invalidates the loop's iterators.
    for (ObjectInstance& instance : *fInstances) {
        if (!c->Read(sizeof(ObjectInstance), &instance)) {
            fLink->Fail();
            fInstances->clear();
            break;
        }
        // The word is an address in the peer's process: the placement here
        // is the identity.
        instance.transform = nullptr;
    }
    return &*fInstances;
}

// Kinds run from 0 to kMaxMeshKind inclusive, and each is asked about once; a "no" is remembered
// as a null provider. The provider keeps a reference to this receiver, so it must not be used
// after the receiver is gone.
IMeshDataProvider* ObjectProviderReceiver::GetMeshDataProvider(int32_t kind)
{
    if (kind < 0 || kind > SessionLimits::kMaxMeshKind)
        return nullptr;
    Request& request = fRequests[uint64_t(kind)];
    if (!request.asked) {
        request.asked = true;
        if (IConnection* c = fLink->Ask()) {
            bool exists = false;
            if (PutBlock(*c, int32_t(kObjectHasMeshProvider)) && PutBlock(*c, kind) && GetFlag(*c, exists))
                request.exists = exists;
            else
                fLink->Fail();
        }
        if (request.exists)
            request.provider = std::make_shared<MeshDataProviderReceiver>(kind, *this);
    }
    return request.provider.get();
}

namespace {

// Takes the meshes only to have them asked in full.
class FetchingAccess : public IMeshAccess {
public:
    // Nothing is fetched here, because Pull does it right after this returns while the in-full
    // flag is set.
    int32_t AddMesh(IMeshData* mesh) override
    {
        (void)mesh;
        return kMeshAccessOK;
    }
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override
    {
        // Pull does not fetch levels itself and releases them after this call, so they are read
        // here. The cast holds because Pull fills the list with MeshDataReceiver objects only.
        for (IMeshData* level : lods)
            static_cast<MeshDataReceiver*>(level)->FetchAll();
        (void)thresholds;
        return kMeshAccessOK;
    }
};

}  // namespace

bool ObjectProviderReceiver::FetchAll()
{
    // The flag makes Pull read each single mesh completely. Its earlier value is put back at the
    // end, so this call does not change how later pulls behave.
    const bool full = fFetchInFull;
    fFetchInFull = true;
    GetObjectId();
    IsOccluder();
    GetAutoScaleSize();
    IsDirty();
    GetInstances();
    FetchingAccess access;
    for (int32_t kind = 0; kind <= SessionLimits::kMaxMeshKind && !fLink->failed; ++kind) {
        auto* provider = static_cast<MeshDataProviderReceiver*>(GetMeshDataProvider(kind));
        // A provider that has delivered would only replay its meshes without a new exchange, so it
        // is passed over.
        if (provider && !provider->Delivered())
            provider->ProvideMeshes(&access);
    }
    fFetchInFull = full;
    return !fLink->failed;
}

}  // namespace Quorv
