#pragma once
// Section caps: whether caps are drawn, the closed batches of the frame
// (opaque ones in one list, transparent ones in the list on top of a stack
// that follows the transparent queue levels), and the section box with the
// two cap meshes made from its faces: those facing the camera and the rest,
// rebuilt whenever the clip planes or the camera change.

#include "geometryengine/GraphicObject.h"
#include "renderengine/ClipGenerator.h"

#include <array>
#include <deque>
#include <list>
#include <vector>

namespace Quorv {

class Batch;
class Systems;
struct Camera;

class SectionCapMgr {
public:
    explicit SectionCapMgr(Systems* systems);
    ~SectionCapMgr();
    SectionCapMgr(const SectionCapMgr&) = delete;
    SectionCapMgr& operator=(const SectionCapMgr&) = delete;

    // Orders the section box's faces by how they face `camera` (front faces
    // first), takes the camera's six clip planes in that order and rebuilds
    // the front-face and back-face meshes. A box or camera without six
    // planes is reported and leaves the meshes as they were.
    void UpdateClipPlanes(const Camera& camera);
    // The face quads of the section box, as corner lists.
    static constexpr int32_t kFaceCorners[6][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3},
                                                   {1, 2, 6, 5}, {0, 1, 2, 3}, {4, 5, 6, 7}};

    // Draws the caps of one stage over the frame: 0 after the opaque passes
    // (front faces, opaque colour), 1 before the transparent passes (back
    // faces, where the near and far counts together are odd), 2 after them
    // (front faces, the cap colour with its own alpha). Every clip plane is
    // off while the caps draw; the count target is read on unit 0.
    void DrawCaps(int32_t stage);
    // The count pass on the top list of closed transparent batches while caps are on.
    bool CountTransparentFragments();
    // The count pass on the transparent batches collected for the caps, while
    // caps are on and there is a count target.
    bool CountCollectedTransparentFragments();
    // Counts the batches' fragments into the count target with the render
    // engine's forward batch renderer: red clipped by the section box's front
    // faces, green (with `secondPass`) under the ordinary clip state. Empties
    // the list; false when nothing was counted.
    bool CountCapFragments(std::vector<Batch*>& batches, bool secondPass);
    // Takes the cap meshes out of their batches and backings (the engine's
    // teardown does it before the backings go).
    void ReleaseCapMeshes();
    // The section box and the two cap colours; false (nothing stored) while
    // there is no count target.
    bool SetSectionCapData(const ClipPolyhedron& box, const std::array<float, 4>& first,
                           const std::array<float, 4>& second);

    bool fEnabled = false;
    std::vector<Batch*> fTransparentBatches;
    std::deque<std::vector<Batch*>> fTransparentBatchesClosed = std::deque<std::vector<Batch*>>(1);
    ClipPolyhedron fClipCube;
    std::array<float, 4> fCapColor{1.0f, 0.0f, 0.0f, 0.4f};
    std::array<float, 4> fSecondCapColor{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t fNumFrontFaces = 0;
    GraphicObject fClipCubeFrontFaces;
    InstanceMetaData* fFrontInstance = nullptr;
    // The batches the two cap meshes are queued in (front faces first),
    // handed back to the render engine's queue after every rebuild.
    std::vector<Batch*> fClipCubeBackings;
    GraphicObject fClipCubeBackFaces;
    InstanceMetaData* fBackInstance = nullptr;
    // The batch lists of the two cap objects: they stand in no octree node,
    // so the manager keeps them; the cap passes draw from them.
    std::list<Batch*> fFrontBatches;
    std::list<Batch*> fBackBatches;
    std::array<std::array<float, 4>, 6> fSortedPlanes{};
    // The faces in their sorted order (indices into the box's planes).
    std::array<int32_t, 6> fSortedFaces{0, 1, 2, 3, 4, 5};
    // Red: the transparent fragments the front faces leave; green: those the
    // ordinary clip state leaves (made by the render engine at frame size).
    class ImageTexture* fCountTexture = nullptr;
    Systems* fSystems;

private:
    // The one-batch list DrawCaps hands to the batch pass (kept: a frame
    // allocates nothing for it).
    std::vector<Batch*> fCapList;
    // Replaces the object's solid mesh by the faces `sorted[from, to)`;
    // answers the number of faces.
    int32_t RebuildFaces(GraphicObject& object, InstanceMetaData& instance, std::list<Batch*>& batches, size_t from,
                         size_t to);
    // Takes every level of the object's solid meshes out of the engine's batches.
    void RemoveQueued(GraphicObject& object, InstanceMetaData& instance);
};

}  // namespace Quorv
