// Lights, the camera of a scene and proxy objects in the sync engine.

#include "syncengine/SyncEngine.h"

#include "common/SceneProviders.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"

#include <cmath>
#include <cstring>

namespace Quorv {

namespace {

constexpr const char* kLightInstance =
    "Quorv::SyncEngine::SyncObject::<lambda_73a5b40af2bf8132cabfc3456737538b>::operator ()";

// m x (v, w), m column-major.
void Transform(const Matrix4& m, const double v[3], double w, double out[3])
{
    // Column-major layout puts the translation in elements 12 to 14, so w = 1 moves a point by it
    // and w = 0 leaves a direction unmoved. With a pure translation by (10, 0, 0), the vector (1,
    // 2, 3) becomes (11, 2, 3) for w = 1 and stays (1, 2, 3) for w = 0. The output must not
    // overlap v, which is still read after the first element is written.
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * w;
}

void Cross(const double a[3], const double b[3], double out[3])
{
    // Each element is written while later ones still read a and b, so the output must be a
    // separate array.
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// v turned about the axis by `degrees` (Rodrigues).
void Rotate(const double v[3], const double axis[3], double degrees, double out[3])
{
    // The axis may have any length except zero, since it is normalised here. Turning (1, 0, 0) by
    // 90 degrees about (0, 0, 2) gives k = (0, 0, 1), k x v = (0, 1, 0) and k.v = 0, so the result
    // is (0, 1, 0) up to rounding.
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A zero axis defines no turn and would divide by zero below, so the vector is handed back
    // unchanged.
    if (length == 0) {
        std::memcpy(out, v, sizeof(double) * 3);
        return;
    }
    const double k[3] = {axis[0] / length, axis[1] / length, axis[2] / length};
    const double angle = degrees * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    double kxv[3];
    Cross(k, v, kxv);
    const double kdotv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] * c + kxv[i] * s + k[i] * kdotv * (1 - c);
}

// Column-major product a x b, which applies b first and a second. The result has to start at zero
// because the inner loop adds into it.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                out[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return out;
}

// The provider's block of four doubles holds the colour in its first three elements and the
// brightness in the fourth. The template lets the unrelated light record types share this, as long
// as they have these three members.
template <typename Record>
void TakeColour(Record& record, const double block[4])
{
    std::memcpy(record.color, block, sizeof(double) * 3);
    record.brightnessValue = block[3];
    record.brightnessUnit = 0;
}

}  // namespace

// Announces one light instance: an add operation, then a modify operation carrying the light's
// data in scene coordinates. The kind of light is found by asking the provider for one kind after
// another and taking the first that answers. A light has no shared primary id as an object has
// with its tessellation, so the instance's own id fills both id fields.
void SyncEngine::SyncLightInstance(ObjectRecord& record, ILightProvider& light, const InstanceRecord& instance,
                                   const IdPair& scene)
{
    // An instance hidden by its proxy object queues nothing at all.
    if (!fProxies.Lookup(instance.uuid).showInstance)
        return;
    QueuedOperationPtr add = NewObjectOperation(Event_LightAdd, record, scene);
    add->objectId = instance.objectId;
    add->primaryId = instance.objectId;
    QueuePending(record, add);

    // Filled in by whichever branch matches and attached to an operation only at the end, once a
    // kind has been found.
    auto args = std::make_shared<Sketa::LightModifyArgs>();
    args->lightId = instance.objectId;
    const Matrix4& m = instance.transform;
    double position[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, block[4] = {0, 0, 0, 0};
    int32_t attenuation = 0;
    bool active = false, shadows = false, geometry = false;
    bool found = false;
    double cutoffs[2] = {0, 0}, angle = 0;
    std::string ies;
    // Each kind query counts only when it answers an active light.
    auto answers = [&active](bool described) { return described && active; };

    // Directions are transformed with w = 0 and positions with w = 1, so moving the instance
    // shifts where a light stands but not where it points.
    if (answers(light.GetDirectionalLight(direction, block, active, shadows))) {
        Sketa::DirectionalLight record3;
        Transform(m, direction, 0, record3.direction);
        TakeColour(record3, block);
        args->lightType = Sketa::kDirectional;
        args->record = record3;
        found = true;
    } else if (active = false; answers(light.GetPointLight(position, attenuation, block, active, shadows))) {
        Sketa::PointLight point;
        Transform(m, position, 1, point.position);
        TakeColour(point, block);
        args->lightType = Sketa::kPoint;
        args->record = point;
        found = true;
    } else if (active = false;
               answers(light.GetConeLight(position, direction, cutoffs, attenuation, block, active, shadows))) {
        Sketa::SpotLight spot;
        Transform(m, position, 1, spot.position);
        Transform(m, direction, 0, spot.direction);
        TakeColour(spot, block);
        spot.innerAngle = cutoffs[0];
        spot.outerAngle = cutoffs[1];
        args->lightType = Sketa::kSpot;
        args->record = spot;
        found = true;
    } else if (active = false;
               answers(light.GetIESLight(position, direction, angle, attenuation, block, active, shadows, ies))) {
        // A frame around the light's own direction, turned about it by the angle.
        Sketa::IESLight record4;
        const double first[3] = {-direction[1], direction[0], 0};
        double second[3], turnedFirst[3], turnedSecond[3], moved[3];
        Cross(direction, first, second);
        Rotate(first, direction, angle, turnedFirst);
        Rotate(second, direction, angle, turnedSecond);
        Transform(m, position, 1, moved);
        // The first three columns hold the axes and the fourth the position. The entries set after
        // the loop complete the bottom row to 0, 0, 0, 1.
        for (int i = 0; i < 3; ++i) {
            record4.frame[i] = turnedFirst[i];
            record4.frame[4 + i] = turnedSecond[i];
            record4.frame[8 + i] = direction[i];
            record4.frame[12 + i] = moved[i];
        }
        record4.frame[3] = record4.frame[7] = record4.frame[11] = 0;
        record4.frame[15] = 1;
        TakeColour(record4, block);
        record4.iesData = std::move(ies);
        args->lightType = Sketa::kIES;
        args->record = std::move(record4);
        found = true;
    } else {
        // The last kind has two queries. The first yields a position, which is folded into the
        // transform; the second yields none, so the instance transform is used as it is.
        Sketa::MeshLight mesh;
        active = false;
        bool answered = answers(light.GetMeshLightAt(position, attenuation, block, active, shadows, geometry));
        if (answered) {
            // The offset is applied before the instance transform because it is given in the
            // light's own space. If m scales by 2 and the position is (1, 0, 0), the mesh ends up
            // at (2, 0, 0).
            Matrix4 moveBy = kIdentity;
            std::memcpy(&moveBy[12], position, sizeof(double) * 3);
            mesh.transform = Multiply(m, moveBy);
        } else {
            active = false;
            geometry = false;
            answered = answers(light.GetMeshLight(direction, attenuation, block, active, shadows, geometry));
            mesh.transform = m;
        }
        if (answered) {
            TakeColour(mesh, block);
            if (geometry) {
                // The tessellation id belongs to the record, not to the instance, so it is
                // allocated once and further instances of the same light reuse it. DeleteObject
                // reads this flag to decide whether there is a tessellation to remove.
                if (!record.hasTessellation) {
                    record.hasTessellation = true;
                    record.tessellationId = IdPair{0, AllocateId()};
                    mesh.tessellationId = record.tessellationId;
                }
                // The tessellation is queued before the modify operation of the light that uses
                // it.
                QueuedOperationPtr tessellation = NewObjectOperation(Event_TessellationAdd, record, scene);
                tessellation->primaryId = record.tessellationId;
                QueuePending(record, tessellation);
                QueueTessellationModify(record, scene);
            }
            args->lightType = Sketa::kMesh;
            args->record = std::move(mesh);
            found = true;
        }
    }
    if (!VERIFYMSG(kLightInstance, __LINE__, found, "SyncEngine not handling deprecated light API"))
        return;
    QueuedOperationPtr modify = NewObjectOperation(Event_LightModify, record, scene);
    modify->primaryId = instance.objectId;
    modify->objectId = instance.objectId;
    modify->lightData = args;
    QueuePending(record, modify);
}

// Queues a camera operation only when the camera differs from the one stored for the scene, then
// turns the auto-rotating objects towards it. Returns 0 on every path.
int32_t SyncEngine::SyncCamera(ICameraProvider* camera, ViewKey view, uint64_t sceneId, bool remove)
{
    (void)view;
    (void)remove;
    // The counter is remembered when a camera change is queued, so further calls do nothing until
    // it has moved on.
    if (!camera || fChangeCounter == fLastCameraChange)
        return 0;
    // The scene tables, as in SyncObject.
    std::lock_guard<std::recursive_mutex> scenes(fListenerMutex);
    CameraRecord record;
    double eye[3], target[3], up[3], bounds[4], nearFar[2];
    // The values are read through the returned pointers, not from the local arrays passed in.
    const double* e = camera->GetEyeLocation(eye);
    const double* t = camera->GetControlLocation(target);
    const double* u = camera->GetUpVector(up);
    std::memcpy(record.position, e, sizeof record.position);
    const double d[3] = {t[0] - e[0], t[1] - e[1], t[2] - e[2]};
    // When eye and target coincide there is no direction, and the forward vector becomes zero
    // instead of the result of a division by zero.
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i)
        record.forward[i] = length > 0 ? d[i] / length : 0.0;
    std::memcpy(record.up, u, sizeof record.up);
    const double* b = camera->GetFrustumBounds(bounds);
    // Width and height of the view plane: bounds of -2, 2, -1, 1 give 4 and 2.
    record.viewPlane[0] = b[1] - b[0];
    record.viewPlane[1] = b[3] - b[2];
    if (camera->GetProjectionKind() != 0)
        record.viewPlaneDistance = camera->GetNearFar(nearFar)[0];

    const IdPair scene{0, sceneId};
    {
        std::lock_guard<std::mutex> cameras(fCameraLock);
        CameraRecord& stored = fCameras[scene];
        // The comparison is bytewise, so it covers every field of the record, and the stored copy
        // is replaced only on a difference.
        if (std::memcmp(&stored, &record, sizeof record) != 0) {
            BeginChangeBlock(scene);
            stored = record;
            QueuedOperationPtr op = NewQueuedOperation();
            op->kind = Event_CameraModify;
            op->sceneId = scene;
            Queue(op);
            fLastCameraChange = fChangeCounter;
        }
    }
    AutoRotate(*camera, scene);
    EndChangeBlock(scene);
    return 0;
}

// Runs with the listener mutex already held by SyncCamera and locks it again, which works because
// the mutex is recursive.
void SyncEngine::AutoRotate(ICameraProvider& camera, const IdPair& scene)
{
    bool wanted = false;
    {
        std::lock_guard<std::recursive_mutex> lock(fListenerMutex);
        // Only unnamed listeners of this scene count. Where several match, the last one decides.
        for (const ListenerEntry& entry : fListeners) {
            if (entry.name.empty() && entry.sceneId == scene)
                wanted = entry.settings.autoRotateObjects;
        }
    }
    if (!wanted || !fBillboards || fAutoRotateSet.empty())
        return;
    for (auto& [objectId, entry] : fAutoRotateSet) {
        // The entry holds a plain pointer to the record. RemoveInstance and DeleteObject therefore
        // erase the entry along with its instance, before the record itself can go.
        ObjectRecord& record = *entry.record;
        Matrix4& stored = entry.transform;
        const Matrix4 turn = fBillboards->BillboardTransform(camera, &stored[12], (record.meshFlags & 0x400) != 0,
                                                             (record.meshFlags & 0x200) != 0, record.autoScaleSize);
        // The object keeps its own scale and place; only its turn changes.
        for (int column = 0; column < 3; ++column) {
            // The column length is the scale along that axis. A stored column (0, 2, 0) with a
            // turned column (0, 0, 1) becomes (0, 0, 2). Elements 12 to 14 are not touched, so the
            // place stays.
            const double scale = std::sqrt(stored[4 * column] * stored[4 * column] +
                                           stored[4 * column + 1] * stored[4 * column + 1] +
                                           stored[4 * column + 2] * stored[4 * column + 2]);
            for (int row = 0; row < 3; ++row)
                stored[4 * column + row] = turn[4 * column + row] * scale;
        }
        QueuedOperationPtr op = NewObjectOperation(Event_ObjectModifyTransform, record, scene);
        op->primaryId = record.tessellationId;
        op->objectId = objectId;
        // The operation gets its own copy, because the stored matrix is overwritten at the next
        // camera change, possibly while this operation still waits in the queue.
        op->transform = std::make_shared<Matrix4>(stored);
        QueuePending(record, op);
    }
}

// Widens the camera's 3 x 3 turn to a 4 x 4 matrix. The translation stays zero, so a caller has to
// keep the position itself, as AutoRotate does.
Matrix4 EngineCameraBillboards::BillboardTransform(ICameraProvider& camera, const double position[3],
                                                   bool verticalOnly, bool faceCamera, double autoScaleSize)
{
    const Matrix3 turn =
        CameraFromProvider(camera, 0).BillboardTransform(position, verticalOnly, faceCamera, autoScaleSize);
    Matrix4 out = kIdentity;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out[4 * column + row] = turn[3 * column + row];
    return out;
}

void SyncEngine::DefineProxyObject(const std::string& name, uint64_t sceneId, const IdPair& proxyId,
                                   const IdPair& uuid, std::vector<uint8_t> parameters, bool showInstance)
{
    fProxies.Define(ProxyObjectMgr::ListenerKey{name, IdPair{0, sceneId}}, proxyId, uuid, std::move(parameters),
                    showInstance);
}

// The untyped pointer must point to a byte vector, since the cast cannot check it. The bytes are
// copied, and null stands for no parameters.
void SyncEngine::DefineProxyObject(const std::string& name, uint64_t sceneId, UUID proxy, UUID object,
                                   const void* proxyData, bool flag)
{
    const auto* blob = static_cast<const std::vector<uint8_t>*>(proxyData);
    DefineProxyObject(name, sceneId, UUIDToIdPair(proxy.data()), UUIDToIdPair(object.data()),
                      blob ? *blob : std::vector<uint8_t>{}, flag);
}

void SyncEngine::DeleteProxyObject(const std::string& name, uint64_t sceneId, const IdPair& proxyId)
{
    const IdPair scene{0, sceneId};
    BeginChangeBlock(scene);
    fProxies.Delete(ProxyObjectMgr::ListenerKey{name, scene}, proxyId);
}

void SyncEngine::DeleteProxyObject(const std::string& name, uint64_t sceneId, UUID proxy)
{
    DeleteProxyObject(name, sceneId, UUIDToIdPair(proxy.data()));
}

}  // namespace Quorv
