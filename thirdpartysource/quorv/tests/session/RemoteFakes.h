/*
 * Turns what a remote engine delivers into plain records that a test can inspect after the
 * delivering call has ended. The callback from Sync copies ids, instance data and solid meshes out
 * of the provider into a ReceivedObject, then appends it to a shared list and wakes waiters. The
 * test thread takes copies of the lists under the same lock, so deliveries may come from another
 * thread meanwhile. The callbacks hold the recording engine by address, so it must outlive
 * whatever keeps them.
 */
#pragma once
// A recording engine for session tests: what a remote engine hands to its
// local engine, each object read through as an engine would read it.

#include "SupplierFakes.h"

#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"
#include "session/RemoteEngine.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace RemoteFakes {

using namespace Quorv;

struct ReceivedObject {
    uint64_t id = 0;
    bool occluder = false;
    size_t instances = 0;
    // Stays true when there are no instances; a single instance with a matrix makes it false.
    bool transformsNull = true;
    // Taken from the first instance; 0 if there is none.
    uint64_t sceneGroup = 0;
    std::vector<std::vector<double>> meshes;  // the vertices of each solid mesh, flat
    std::vector<uint32_t> indices;            // of the first mesh
};

// Reads every mesh it is handed: counts, vertices and indices.
class ReadingAccess : public IMeshAccess {
public:
    explicit ReadingAccess(ReceivedObject& object) : fObject(object) {}
    int32_t AddMesh(IMeshData* mesh) override
    {
        std::vector<double> flat;
        double v[3];
        for (uint32_t i = 0, n = mesh->GetVertexCount(); i < n; ++i) {
            // Coordinates come from the returned pointer, not from v, so a mesh that answers with
            // its own storage is read correctly too.
            const double* p = mesh->GetVertex(i, v);
            flat.insert(flat.end(), p, p + 3);
        }
        // Must run before the push_back below, while an empty list still means the first mesh. Two
        // triangles give 3 * 2 = 6 indices.
        if (fObject.meshes.empty())
            for (uint32_t i = 0, n = 3 * mesh->GetPrimitiveCount(); i < n; ++i)
                fObject.indices.push_back(mesh->GetIndex(i));
        fObject.meshes.push_back(flat);
        return kMeshAccessOK;
    }
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override
    {
        return kMeshAccessOK;
    }

private:
    ReceivedObject& fObject;
};

class RecordingEngine {
public:
    RemoteEngine::LocalSync Sync()
    {
        return [this](IObjectProvider* provider) {
            ReceivedObject got;
            got.id = reinterpret_cast<uintptr_t>(provider->GetObjectId());
            got.occluder = provider->IsOccluder();
            if (const std::vector<ObjectInstance>* instances = provider->GetInstances()) {
                got.instances = instances->size();
                for (const ObjectInstance& instance : *instances)
                    got.transformsNull = got.transformsNull && instance.transform == nullptr;
                if (!instances->empty())
                    got.sceneGroup = (*instances)[0].sceneGroupID;
            }
            if (IMeshDataProvider* meshes = provider->GetMeshDataProvider(kMeshSolid)) {
                ReadingAccess access(got);
                meshes->ProvideMeshes(&access);
            }
            // Locked only now, so the provider calls above don't hold up a waiting test.
            std::lock_guard<std::mutex> guard(fLock);
            fObjects.push_back(got);
            fChanged.notify_all();
            return 0;
        };
    }
    RemoteEngine::LocalDelete Delete()
    {
        return [this](uint64_t id) {
            std::lock_guard<std::mutex> guard(fLock);
            fDeleted.push_back(id);
        };
    }
    std::vector<uint64_t> Deleted()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fDeleted;
    }
    // Waits until `count` objects arrived (ten seconds at most); the objects.
    std::vector<ReceivedObject> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(fLock);
        // Objects that came earlier count as well. After a timeout the list is shorter than
        // `count`, so callers check its size.
        fChanged.wait_for(guard, std::chrono::seconds(10), [&] { return fObjects.size() >= count; });
        return fObjects;
    }
    std::vector<ReceivedObject> Objects()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fObjects;
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<ReceivedObject> fObjects;
    std::vector<uint64_t> fDeleted;
};

// Polls until the condition holds (ten seconds at most).
inline bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check, for a change during the final sleep.
    return condition();
}

}  // namespace RemoteFakes
