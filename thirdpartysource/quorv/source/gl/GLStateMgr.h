#pragma once
// The render engine's shadow copy of the GL state it changes most. Every state
// lives in a stack whose top equals what the context holds; a push or a
// setter makes a GL call only when the value changes, and a pop re-applies the
// value below. LoadState re-reads GL at the start of each frame (the host may
// have changed the context), VerifyInitialState reports unbalanced stacks at
// its end. Used on the render thread only.

#include "gl/GLEnums.h"
#include "gl/GLHeaders.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

namespace Quorv {

class ImageTexture;

struct StencilFuncState {
    GL::CompareFunc func = GL::CompareFunc::NEVER;
    int32_t ref = 0;
    uint32_t mask = 0;
    bool operator==(const StencilFuncState&) const = default;
};

struct StencilOpState {
    GL::StencilAction sfail = GL::StencilAction::KEEP;
    GL::StencilAction dpfail = GL::StencilAction::KEEP;
    GL::StencilAction dppass = GL::StencilAction::KEEP;
    bool operator==(const StencilOpState&) const = default;
};

struct BlendFuncState {
    GL::BlendFactor srcRGB = GL::BlendFactor::ONE;
    GL::BlendFactor dstRGB = GL::BlendFactor::ONE;
    GL::BlendFactor srcAlpha = GL::BlendFactor::ONE;
    GL::BlendFactor dstAlpha = GL::BlendFactor::ONE;
    bool operator==(const BlendFuncState&) const = default;
};

struct ColorMaskState {
    bool red = false;
    bool green = false;
    bool blue = false;
    bool alpha = false;
    bool operator==(const ColorMaskState&) const = default;
};

// Compared with IEEE equality, so a NaN coefficient never equals anything.
struct ClipPlaneState {
    bool enabled = false;
    double equation[4] = {0, 0, 0, 0};
    bool SameEquation(const ClipPlaneState& other) const
    {
        return equation[0] == other.equation[0] && equation[1] == other.equation[1] &&
               equation[2] == other.equation[2] && equation[3] == other.equation[3];
    }
    bool operator==(const ClipPlaneState& other) const { return enabled == other.enabled && SameEquation(other); }
};

struct ViewportState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ViewportState&) const = default;
};

// Two bytes, ordered by the first then the second; callers pass one 16-bit
// value whose low byte is the first.
struct SnapshotKey {
    uint8_t first = 0;
    uint8_t second = 0;
    SnapshotKey() = default;
    SnapshotKey(uint16_t packed) : first(static_cast<uint8_t>(packed & 0xFF)), second(static_cast<uint8_t>(packed >> 8)) {}
    bool operator<(const SnapshotKey& other) const
    {
        return first != other.first ? first < other.first : second < other.second;
    }
};

// The values LoadState read, in reading order.
struct GLStateSnapshot {
    GLStateSnapshot(uint32_t textureUnitCount, uint32_t clipPlaneCount);

    bool lineSmooth;
    bool blend;
    bool depthTest;
    bool stencilTest;
    StencilFuncState stencilFunc;
    StencilOpState stencilOp;
    bool cullFace;
    BlendFuncState blendFunc;
    GL::CompareFunc depthFunc;
    GL::Face cullMode;
    bool depthMask;
    ColorMaskState colorMask;
    float lineWidth;
    std::vector<ClipPlaneState> clipPlanes;
    std::vector<uint32_t> textureNames;
    uint32_t activeTextureUnit;
    uint32_t vertexArray;
    ViewportState viewport;
};

class GLStateMgr {
public:
    // Reads the texture-unit and clip-plane counts; needs the GL context current.
    GLStateMgr();

    // Re-reads the GL state, stores it as the snapshot of the key and resets
    // every stack to exactly one entry.
    void LoadState(SnapshotKey key);
    // Reports every stack that does not hold exactly one entry.
    void VerifyInitialState() const;

    // Setters: when the value differs from the top, make the GL call and store
    // the value in the top.
    void SetLineSmooth(bool on);
    void SetBlendEnabled(bool on);
    void SetDepthTestEnabled(bool on);
    void SetStencilTest(bool on);
    void SetCullFace(bool on);
    void SetBlendFunc(const BlendFuncState& factors);
    void SetDepthFunc(const GL::CompareFunc& func);
    void SetDepthMask(bool on);
    void SetColorMask(const ColorMaskState& mask);
    void SetLineWidth(float width) { ApplyLineWidth(width); }
    // GL's line width and the top of the line-width state become `width`
    // when they differ from it; no GL call otherwise.
    void ApplyLineWidth(float width);
    void SetVertexArray(uint32_t vertexArray);
    void SetViewport(const ViewportState& viewport);

    // Texture units: bind without pushing, push and bind, pop and rebind. A
    // null texture stands for the name on top of the unit's stack.
    void BindTextureUnit(uint32_t unit, uint32_t texture);
    void BindTextureUnit(uint32_t unit, const ImageTexture* texture);
    bool PushTextureUnit(uint32_t unit, uint32_t texture);
    bool PushTextureUnit(uint32_t unit, const ImageTexture* texture);
    void PopTextureUnit(uint32_t unit);

    // The depth mask pushed as a copy of the top, then set to `on` (GL is
    // called only when it differs); PopState with SetDepthMask undoes it.
    void PushDepthMask(bool on);

    // Stencil stacks; their pushes append to fStencilFunc and fStencilOp directly.
    void PushStencilFunc(const StencilFuncState& state);
    void PushStencilOp(const StencilOpState& state);
    void PopStencilFunc();
    void PopStencilOp();

    // Clip planes are kept only on the advanced path.
    void PushClipping(uint32_t plane, bool enabled, const double equation[4]);
    void PopClipping(uint32_t plane);

    const GLStateSnapshot* Snapshot(SnapshotKey key) const;
    size_t SnapshotCount() const { return fSnapshots.size(); }

    std::vector<bool> fLineSmooth;
    std::vector<bool> fBlend;
    std::vector<bool> fDepthTest;
    std::vector<bool> fStencilTest;
    std::vector<StencilFuncState> fStencilFunc;
    std::vector<StencilOpState> fStencilOp;
    std::vector<bool> fCullFace;
    std::vector<BlendFuncState> fBlendFunc;
    std::vector<GL::CompareFunc> fDepthFunc;
    std::vector<GL::Face> fCullMode;
    std::vector<bool> fDepthMask;
    std::vector<ColorMaskState> fColorMask;
    std::vector<float> fLineWidth;
    std::vector<std::vector<ClipPlaneState>> fClipPlanes;
    std::vector<std::vector<uint32_t>> fTextureUnits;
    uint32_t fActiveTextureUnit = 0;
    std::vector<uint32_t> fVAO;
    std::vector<ViewportState> fViewport;
    uint32_t fTextureUnitCount = 1;
    uint32_t fClipPlaneCount = 0;
    std::map<SnapshotKey, GLStateSnapshot> fSnapshots;

private:
    void MakeUnitCurrent(uint32_t unit);
};

// Pushes a copy of the top, then lets the setter apply the new value (it calls
// GL only when the value differs). A stack that LoadState has not filled is
// reported and left alone.
// Answers what the setter answers (a default value when nothing was pushed).
template <typename T, typename Setter>
std::invoke_result_t<Setter, GLStateMgr&, const T&> PushState(GLStateMgr& manager, std::vector<T>& stack,
                                                              const T& value, Setter setter);

// Removes the top and re-applies the entry below when it differs.
template <typename T, typename Setter>
void PopState(GLStateMgr& manager, std::vector<T>& stack, Setter setter);

// The deferred restore step of a pass that pushed several texture units for
// one draw: pops each listed unit once, first to last.
class TextureUnitRestore {
public:
    TextureUnitRestore(GLStateMgr& manager, std::vector<uint32_t> units) : fManager(&manager), fUnits(std::move(units)) {}
    void operator()() const
    {
        for (uint32_t unit : fUnits)
            fManager->PopTextureUnit(unit);
    }

private:
    GLStateMgr* fManager;
    std::vector<uint32_t> fUnits;
};

}  // namespace Quorv

#include "gl/GLStateMgr.inl"
