/*
 * Builds object meshes on a pool of worker threads and keeps the waiting jobs in an order that
 * suits the view. AddJob enters a job with its object and in the pool; a worker then runs
 * ProcessJob, which gets mesh data from the host, has the host build, and hands whole-mesh results
 * over under the host's handoff lock. PrioritizeTessellation, called repeatedly, watches the
 * camera and the job count and posts an order based on JobPriority. Where fLock is taken together
 * with an object's or the pool's lock, fLock comes first.
 */
#include "geometryengine/TessellationMgr.h"

#include "common/EngineSettings.h"
#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Quorv {

TessellationView TessellationView::Of(const Camera& camera)
{
    TessellationView view;
    std::copy(camera.fViewDirection, camera.fViewDirection + 3, view.direction);
    std::copy(camera.fEye, camera.fEye + 3, view.eye);
    view.perspective = camera.fProjectionType == 1;
    return view;
}

TessellationMgr::TessellationMgr(Systems* systems, TessellationHost* host) : fSystems(systems), fHost(host)
{
    fGroup = std::make_shared<Group>([this](TessellationJob& job) { ProcessJob(job); },
                                     DebugSettings::Get().numTessellationThreads, [this] {
                                         if (fHost)
                                             fHost->SetupThread(false);
                                     });
}

TessellationMgr::~TessellationMgr()
{
    // No job may be added or the pool ordered while it drains and stops; the
    // workers take neither lock, so holding both cannot stall them.
    if (fGroup) {
        std::lock_guard<std::mutex> lock(fLock);
        std::lock_guard<std::mutex> api(fGroup->fAPILock);
        fGroup->Stop();
    }
    // Only now, with both guards gone: fAPILock lives inside the group, so it must be unlocked
    // before the group can be destroyed.
    fGroup.reset();
}

int32_t TessellationMgr::JobState()
{
    std::lock_guard<std::mutex> lock(fLock);
    if (!fGroup)
        return 0;
    uint64_t count = 0;
    if (!fGroup->TryPeekJobCount(count))
        return 2;
    return count != 0 ? 1 : 0;
}

double TessellationMgr::Now() const
{
    // Whole milliseconds, in seconds.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(ms.count()) / 1000.0;
}

void TessellationMgr::ProcessJob(TessellationJob& job)
{
    // This reference keeps the job alive to the end, since Detach erases the one its object holds.
    // Detach runs on every return, cancelled jobs included, and reads fObject only then, because a
    // cancellation may clear it meanwhile.
    TessellationJob keep = job;
    struct Detach {
        TessellationJob& job;
        ~Detach()
        {
            if (GraphicObject* object = job->fObject) {
                std::lock_guard<std::mutex> lock(object->fTessellationJobsLock);
                object->fTessellationJobs.erase(job.get());
            }
        }
    } detach{keep};

    if (keep->fCancelled || !fHost || !keep->fObject)
        return;
    GraphicObject& object = *keep->fObject;
    void* meshData = fHost->AcquireMeshData(object.fHostID);
    if (!meshData)
        return;
    struct Release {
        TessellationHost* host;
        void* data;
        ~Release() { host->ReleaseMeshData(data); }
    } release{fHost, meshData};
    const bool built =
        fHost->BuildGraphicObject(object, meshData, keep->fDisplayMode, keep->fMeshIndex, keep->fLevel, true);
    if (!built) {
        if (keep->fMeshIndex == -1)
            object.fTessellationFailed = 1;
        for (auto& [key, instance] : object.fInstances) {
            if (instance.fKind == 3)
                break;
            fHost->ReportFailedInstance(object.fHostID, instance.fSourcePtr);
        }
    }
    // fObject is read again under the lock, as a cancellation may have cleared it during the
    // build. The progress count advances even then, and after a failed build too.
    if (keep->fLevel == -1) {
        std::lock_guard<std::mutex> finished(fHost->fHandoffLock);
        if (keep->fObject) {
            bool queuedWhole = false;
            {
                std::lock_guard<std::mutex> states(object.fClassStateLock);
                for (int32_t state : object.fClassState)
                    queuedWhole = queuedWhole || state == 4;
            }
            if (!queuedWhole)
                fHost->fHandoffSet.insert(&object);
            // All of its meshes built anew: the change set gives it its new bounds.
            if (keep->fMeshIndex == -1)
                object.fRebuilt = 1;
        }
        ++fHost->fProgressAdvance;
    }
}

// Works from the object's centre in world space, pushed half its diagonal s along the view
// direction: v is its depth from the eye, lat the summed axis distances from the line of sight.
// With s = 10, v = 5 and lat = 2 a perspective view gives 100 / (25 * 2) = 2, a parallel one 100 -
// 2 - 5 = 93.
double TessellationMgr::JobPriority(const TessellationView& view, const TessellateGeometryJob& job)
{
    double score = 0;
    if (const GraphicObject* object = job.fObject.load()) {
        const double* size = object->fSize;
        const double s = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
        const double* t = object->fTransform;
        const double* c = object->fCenter;
        double p[3];
        for (int a = 0; a < 3; ++a)
            p[a] = t[a] * c[0] + t[4 + a] * c[1] + t[8 + a] * c[2] + t[12 + a] + view.direction[a] * s / 2;
        double v = 0;
        for (int a = 0; a < 3; ++a)
            v += (p[a] - view.eye[a]) * view.direction[a];
        double lat = 0;
        for (int a = 0; a < 3; ++a)
            lat += std::abs(p[a] - (view.eye[a] + view.direction[a] * v));
        if (view.perspective) {
            // The product keeps the sign of v, so objects behind the eye score below zero: v = -5
            // in the same case gives -2.
            const double w = std::abs(v) * v;
            const double d = w * lat;
            if (std::abs(d) > 0.00001)
                score = s * s / d;
            else
                score = w < 0 ? s * s / (lat * -0.00001) : s * s / (lat * 0.00001);
        } else {
            score = s * s - lat - v;
        }
    }
    if (job.fLevel == -1 || job.fLevel == 0)
        score -= 1000000;
    return score;
}

void TessellationMgr::AddJob(const TessellationJob& job)
{
    std::lock_guard<std::mutex> lock(fLock);
    // Entered before it is queued: a worker may finish the job at once, and its erase must find
    // the entry or a finished job would stay in the set.
    if (GraphicObject* object = job->fObject) {
        std::lock_guard<std::mutex> jobs(object->fTessellationJobsLock);
        object->fTessellationJobs[job.get()] = job;
    }
    fGroup->AddJobAndWakeOne(job);
}

void TessellationMgr::Suspend()
{
    { std::lock_guard<std::mutex> api(fGroup->fAPILock); }
    fGroup->Suspend(false);
}

void TessellationMgr::Resume()
{
    std::lock_guard<std::mutex> lock(fLock);
    fGroup->Resume();
}

void TessellationMgr::CancelObjectJobs(GraphicObject& object, bool suspend, bool cancel)
{
    if (suspend)
        Suspend();
    if (cancel)
        object.CancelTessellation();
    // A pool paused from the debug console stays paused.
    if (suspend && !DebugSettings::Get().paused) {
        std::lock_guard<std::mutex> api(fGroup->fAPILock);
        fGroup->Resume();
    }
}

void TessellationMgr::PrioritizeTessellation(double interval)
{
    if (!DebugSettings::Get().prioritizetess)
        return;
    uint64_t count = 0;
    if (!fGroup->TryPeekJobCount(count))
        return;
    // Without a camera there is nothing to order by: only the count is kept.
    const Camera* camera = fHost ? fHost->FirstCamera() : nullptr;
    if (camera == nullptr) {
        fLastCount = static_cast<int32_t>(count);
        return;
    }
    const double now = Now();
    // fLastOrderTime is when the view last changed or the queue last jumped, not when an order was
    // posted. With interval 0.5 and a change at 10.0, a call at 10.6 posts once; fOrderPosted then
    // blocks further orders until the next change.
    bool due = false;
    if (now - fLastOrderTime > interval && !fOrderPosted) {
        due = true;
        fOrderPosted = true;
    }
    // Signed, because the queue can shrink: 5 jobs after 40 is -35, which unsigned arithmetic
    // would turn into a huge rise.
    if (!camera->SameView(fCamera) || static_cast<int64_t>(count) - fLastCount > 100) {
        fOrderPosted = false;
        fLastOrderTime = now;
        fCamera = *camera;
    }
    fLastCount = static_cast<int32_t>(count);
    if (due && count > 3) {
        // The order carries its own camera, since later calls overwrite fCamera.
        const Camera snapshot = fCamera;
        fGroup->PostJobOrder([snapshot](const TessellationJob& a, const TessellationJob& b) {
            const TessellationView view = TessellationView::Of(snapshot);
            return JobPriority(view, *a) > JobPriority(view, *b);
        });
    }
}

}  // namespace Quorv
