#pragma once
// The sync engine's mesh access: for one listener it merges an object's solid
// meshes into one tessellation of subparts, one per distinct material list,
// and turns every host material or plain colour it meets into a material of
// the event model, announcing each new one to the listener before the
// tessellation that uses it. Lives for one tessellation request on the
// engine's worker thread.

#include "common/IMeshAccess.h"
#include "common/TessellationSettings.h"
#include "syncengine/SyncEngine.h"

namespace Quorv {

class IMaterialProvider;

// The key of a plain fill colour (channels 0 to 1).
uint64_t ColourKey(const float rgba[4]);
// "RGBA_" and the four channels times 255.
std::string ColourMaterialName(const float rgba[4]);

class SolidMeshAccess : public IMeshAccess {
public:
    SolidMeshAccess(SyncEngine* engine, TessellationPayload& tessellation, IMaterialProvider* materials,
                    SyncMaterialTables& tables, MaterialLists& materialLists, const ListenerEntry& listener);

    int32_t AddMesh(IMeshData* mesh) override;
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override;
    void GetTargetMesh(uint64_t& meshID, int32_t& displayMode) override;
    bool GetTessellationSettings(TessellationSettings& settings) override;

    bool Ok() const { return fOk; }
    int32_t MeshFlags() const { return fMeshFlags; }
    // Starts the tessellation over for a second delivery.
    void Reset();

private:
    enum class Known { None = 0, Variant = 1, Found = 2 };
    IdPair MaterialStep(IMeshData& mesh);
    void CreateMaterial(uint64_t hostID, const float color[4], bool repeatH, bool repeatV, Known state, IdPair& key,
                        KnownMaterial& named, IMeshData& mesh);
    TessSubpart& GetOrCreateTessSubpart(const std::vector<IdPair>& keys);
    void AddToSubpart(uint32_t layer, IMeshData& mesh, TessSubpart& subpart);
    void Deliver(int32_t kind, const void* payload);

    SyncEngine* fEngine;
    TessellationPayload& fTessellation;
    IMaterialProvider* fMaterials;
    SyncMaterialTables& fTables;
    MaterialLists& fMaterialLists;
    int32_t fMeshFlags = 0;
    ListenerEntry fListener;
    TessellationSettings fSettings;
    uint64_t fTargetMeshID = ~uint64_t(0);
    int32_t fTargetDisplayMode = -1;
    bool fOk = true;
};

}  // namespace Quorv
