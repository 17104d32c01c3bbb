#pragma once
// The engine's mesh access: bound to one graphic object, it copies the meshes
// a provider hands it into engine-owned mesh parts and their detail levels,
// files new parts in the object's class lists and tells the host the mesh
// identifier of each part. Short-lived; it owns nothing.

#include "common/IMeshAccess.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorv {

class GraphicObject;
class ICageAttributes;
class IMaterialProvider;
class MaterialMgr;
class IObjectProvider;
class Mesh;
class Systems;
struct DetailLevel;

class CMeshAccess : public IMeshAccess {
public:
    CMeshAccess(GraphicObject* object, IMaterialProvider* materials, void* engine, IObjectProvider* objectProvider,
                Systems* systems);

    int32_t AddMesh(IMeshData* mesh) override;
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override;
    void GetTargetMesh(uint64_t& meshID, int32_t& displayMode) override;
    bool GetTessellationSettings(TessellationSettings& settings) override;

    // Rebuilds the parts of an existing object one after another (-1: none).
    void SetTargetMesh(uint64_t meshID, int32_t displayMode);

private:
    enum class Build { Solid, Wire, Planar, Point };
    int32_t UpdateMesh(Build build, uint32_t meshClass, const std::vector<IMeshData*>& lods,
                       const std::vector<uint32_t>& thresholds);
    void FillHeader(Build build, Mesh& part, IMeshData& source);
    void AddSolidMesh(Mesh& part, IMeshData& source);
    void AddWireMesh(Mesh& part, IMeshData& source);
    void AddPlanarMesh(Mesh& part, IMeshData& source);
    void FillLevel(Build build, Mesh& part, size_t index, IMeshData& source);
    void FillPlanarUVs(Mesh& part, size_t index, IMeshData& source);
    // The engine's material manager, when the engine is the graphics engine.
    MaterialMgr* EngineMaterials() const;
    // Gives the part a cage record from the host's settings, with both ramps uploaded.
    void AttachCage(Mesh& part, ICageAttributes& cage);
    // In-place patches of an interactive object's filled parts: only the
    // changed ranges are copied and recorded as pending for the next upload.
    int32_t UpdatePointMesh(const std::vector<IMeshData*>& lods);
    int32_t UpdatePlanarMesh(const std::vector<IMeshData*>& lods);
    int32_t UpdateSolidMesh(const std::vector<IMeshData*>& lods);

    uint64_t fNextPart = 0;
    GraphicObject* fObject;
    IMaterialProvider* fMaterials;
    void* fEngine;
    IObjectProvider* fObjectProvider;
    uint64_t fTargetMeshID = ~uint64_t(0);
    int32_t fTargetDisplayMode = -1;
    Systems* fSystems;
};

}  // namespace Quorv
