#pragma once
// The render engine's shader library: a fixed table of numbered entries, each
// holding a shader or a program. Every pass picks its program by entry number
// or by a small program identifier. Programs are created deferred and linked
// at their first bind; three release groups let one family be rebuilt without
// the others: the base effect and utility programs, the default-lighting half
// of the forward family and its lit (light-dependent) half.

#include "gl/ShaderProgram.h"
#include "renderengine/LightSet.h"
#include "renderengine/Shader.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Quorv {

class Systems;
struct RenderingCapabilities;

class ShaderMgr {
public:
    static constexpr int32_t kEntryCount = 495;
    static constexpr int32_t kProgramIdCount = 31;
    // Entries that more than one pass draws with.
    static constexpr int32_t kDeEmphasizedEntry = 435;
    static constexpr int32_t kLineEntry = 459;
    static constexpr int32_t kGroundShadowEntry = 488;

    // Entry of forward-lighting pair i (0..9) with normals output s (0..1),
    // shadows h (0..2), clip mode v (0..2) and cage adornments c (0..1).
    static constexpr int32_t LightingEntry(int32_t i, int32_t s, int32_t h, int32_t v, int32_t c)
    {
        return 36 * (i + 1) + 18 * s + 6 * h + 2 * v + c;
    }
    // The entry a program identifier names, or -1.
    static int32_t ProgramEntry(int32_t id);

    explicit ShaderMgr(Systems* systems);
    ~ShaderMgr();
    ShaderMgr(const ShaderMgr&) = delete;
    ShaderMgr& operator=(const ShaderMgr&) = delete;

    void BuildBasePrograms();
    void BuildDefaultLightingPrograms();
    // Creates the light-dependent shaders from the three sets (null = no
    // lights of that kind) and links the lit half of the family.
    void RebuildLightPrograms(const LightSet* spot, const LightSet* directional, const LightSet* point,
                              int32_t viewFrustums, int32_t casters, bool final);
    void RebuildLightPrograms(const LightSet* spot, const LightSet* directional, const LightSet* point,
                              int32_t viewFrustums, int32_t casters)
    {
        RebuildLightPrograms(spot, directional, point, viewFrustums, casters, false);
    }
    // Creates the programs of one half whose entries are still empty.
    void LinkLightingPrograms(bool defaultLighting);
    std::shared_ptr<ShaderProgram> GetProgram(int32_t id) const;
    // Finds the light count the compiler accepts for the lit programs and
    // writes it, and the allow flags it rules out, into the module's
    // capability record.
    bool TestShaderCapabilities();

    void ReleaseBasePrograms();
    void ReleaseDefaultLightingPrograms();
    void ReleaseLightPrograms();

    // Everything recreated from the current sources but the lit half, which
    // the next frame's light check builds (the engine marks it).
    void ReloadPrograms();

    std::shared_ptr<Shader> ShaderAt(int32_t entry) const;
    std::shared_ptr<ShaderProgram> ProgramAt(int32_t entry) const;

    bool ShadowDataInTexture() const { return fShadowDataInTexture; }
    void SetShadowDataInTexture(bool inTexture) { fShadowDataInTexture = inTexture; }

    int32_t fCreationMode = 0;  // GLSL version handed to every shader and program
    Systems* fSystems = nullptr;

private:
    // One slot of the table. The table's own description has every slot
    // hold a program, the first 36 one named program each; the loaders'
    // description, which fixes what goes into which slot, puts the shaders
    // the programs are linked from into slots of the same table (the forward
    // family's in the first 36, others among the further slots): settled by
    // the loaders', as they define the slots' contents. A slot holds one or
    // the other.
    struct Entry {
        std::shared_ptr<Shader> shader;
        std::shared_ptr<ShaderProgram> program;
        void Reset()
        {
            shader.reset();
            program.reset();
        }
    };

    void CreateShader(int32_t entry, const char* name, ShaderStage stage, const DefineMap& defines);
    void CreateProgram(int32_t entry, std::initializer_list<int32_t> vertex, std::initializer_list<int32_t> fragment);
    void Release(std::initializer_list<int32_t> entries);
    void ReleaseFamilies(int32_t parity);

    std::array<Entry, kEntryCount> fEntries;
    // Whether the shadow shaders read their records from textures: set by
    // their failure hook, cleared when the lighting programs are made again.
    // The table's own description lists only the creation mode and the
    // systems object after the table; the shadow shaders' hook and the
    // library's description, which define this flag, keep it in the
    // manager: settled by those.
    bool fShadowDataInTexture = false;
};

// The pre-compile hook of the shadow-receiving shaders: writes the light
// counts and shadow configuration current at the rebuild into the defines.
struct ShadowDefinesHook {
    bool fFinal = false;  // set: all light counts 0
    LightSet fSpot, fDirectional, fPoint;
    int32_t fAtlases = 0;
    int32_t fViewFrustums = 1;

    void operator()(Shader* shader) const;
};

// The failure hook: moves the shadow records from uniform arrays into
// textures once, and tells the library to upload them so.
struct ShadowDataFallbackHook {
    ShaderMgr* fManager = nullptr;

    bool operator()(Shader* shader) const;
};

}  // namespace Quorv
