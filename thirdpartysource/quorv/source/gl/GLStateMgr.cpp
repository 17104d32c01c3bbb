/*
 * Mirrors GL state in one stack per setting, so that repeated values can be skipped and a render
 * pass can put back what it found. LoadState comes first: it reads GL, files the result as a
 * snapshot under a key and gives each stack a single base entry. Setters replace the top entry,
 * pushes add one, and pops return to the entry beneath, calling GL where the two differ. The
 * comparison is made against the stack and not against GL, so a change made around this class goes
 * unnoticed until the next LoadState.
 */
#include "gl/GLStateMgr.h"

#include "common/Verify.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"

namespace Quorv {

using namespace GL;

namespace {
bool Advanced()
{
    // Read anew at each use. The answer decides whether unit switches, separate alpha blending and
    // clip-plane changes reach GL.
    return RenderingCapabilities::Instance().advancedRendering != 0;
}

template <typename T>
void ResetTo(std::vector<T>& stack, const T& value)
{
    // Drops whatever was pushed and leaves one entry, the base that the pops below refuse to
    // remove.
    stack.assign(1, value);
}

void EnableOrDisable(Capability cap, bool on)
{
    if (on)
        Enable(cap);
    else
        Disable(cap);
}
}  // namespace

// The two counts fix the sizes of the vectors here, because LoadState writes their entries by
// index.
GLStateSnapshot::GLStateSnapshot(uint32_t textureUnitCount, uint32_t clipPlaneCount)
    : clipPlanes(clipPlaneCount), textureNames(textureUnitCount, 0)
{
    blendFunc = BlendFuncState{BlendFactor::ONE, BlendFactor::ONE, BlendFactor::ONE, BlendFactor::ONE};
    colorMask = ColorMaskState{false, false, false, false};
    viewport = ViewportState{0, 0, 0, 0};
}

GLStateMgr::GLStateMgr()
{
    fTextureUnitCount = 1;
    // Holds the value to fall back on if the query writes nothing: one texture unit here, and no
    // clip planes further down.
    GLint units = 1;
    GetIntegerv(GetParameter::MAX_TEXTURE_IMAGE_UNITS, &units);
    fTextureUnitCount = static_cast<uint32_t>(units);
    fClipPlaneCount = 0;
    GLint planes = 0;
    GetIntegerv(GetParameter::MAX_CLIP_PLANES, &planes);
    fClipPlaneCount = static_cast<uint32_t>(planes);
}

void GLStateMgr::LoadState(SnapshotKey key)
{
    // The old snapshot goes first, so a pointer that Snapshot returned for this key is invalid
    // from here on.
    fSnapshots.erase(key);
    GLStateSnapshot s(fTextureUnitCount, fClipPlaneCount);
    s.lineSmooth = IsEnabled(IsEnabledCapability::LINE_SMOOTH);
    s.blend = IsEnabled(IsEnabledCapability::BLEND);
    s.depthTest = IsEnabled(IsEnabledCapability::DEPTH_TEST);
    s.stencilTest = IsEnabled(IsEnabledCapability::STENCIL_TEST);
    s.cullFace = IsEnabled(IsEnabledCapability::CULL_FACE);

    GLint value = 0;
    GetIntegerv(GetParameter::STENCIL_FUNC, &value);
    // The casts in this block take GL's number over unchanged, so the enumerators must carry the
    // values of the GL constants.
    s.stencilFunc.func = static_cast<CompareFunc>(value);
    GetIntegerv(GetParameter::STENCIL_REF, &value);
    s.stencilFunc.ref = value;
    GetIntegerv(GetParameter::STENCIL_VALUE_MASK, &value);
    // The mask arrives as a signed number; the cast turns -1 into 0xFFFFFFFF.
    s.stencilFunc.mask = static_cast<uint32_t>(value);
    GetIntegerv(GetParameter::STENCIL_FAIL, &value);
    s.stencilOp.sfail = static_cast<StencilAction>(value);
    GetIntegerv(GetParameter::STENCIL_PASS_DEPTH_FAIL, &value);
    s.stencilOp.dpfail = static_cast<StencilAction>(value);
    GetIntegerv(GetParameter::STENCIL_PASS_DEPTH_PASS, &value);
    s.stencilOp.dppass = static_cast<StencilAction>(value);
    GetIntegerv(GetParameter::BLEND_SRC_RGB, &value);
    s.blendFunc.srcRGB = static_cast<BlendFactor>(value);
    GetIntegerv(GetParameter::BLEND_DST_RGB, &value);
    s.blendFunc.dstRGB = static_cast<BlendFactor>(value);
    GetIntegerv(GetParameter::BLEND_SRC_ALPHA, &value);
    s.blendFunc.srcAlpha = static_cast<BlendFactor>(value);
    GetIntegerv(GetParameter::BLEND_DST_ALPHA, &value);
    s.blendFunc.dstAlpha = static_cast<BlendFactor>(value);
    GetIntegerv(GetParameter::DEPTH_FUNC, &value);
    s.depthFunc = static_cast<CompareFunc>(value);
    GetIntegerv(GetParameter::CULL_FACE_MODE, &value);
    s.cullMode = static_cast<Face>(value);
    GLboolean flag = GL_FALSE;
    GetBooleanv(GetParameter::DEPTH_WRITEMASK, &flag);
    s.depthMask = flag != GL_FALSE;
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    GetBooleanv(GetParameter::COLOR_WRITEMASK, mask);
    s.colorMask = ColorMaskState{mask[0] != GL_FALSE, mask[1] != GL_FALSE, mask[2] != GL_FALSE, mask[3] != GL_FALSE};
    GetIntegerv(GetParameter::VERTEX_ARRAY_BINDING, &value);
    s.vertexArray = static_cast<uint32_t>(value);
    GLint viewport[4] = {0, 0, 0, 0};
    GetIntegerv(GetParameter::VIEWPORT, viewport);
    s.viewport = ViewportState{viewport[0], viewport[1], viewport[2], viewport[3]};
    GLfloat width = 1.0f;
    GetFloatv(GetParameter::LINE_WIDTH, &width);
    s.lineWidth = width;

    for (uint32_t i = 0; i < fClipPlaneCount; ++i) {
        s.clipPlanes[i].enabled = IsClipPlaneEnabled(static_cast<int>(i));
        // Read for disabled planes too, because PushClipping compares a new equation with the one
        // on top to decide whether to send it.
        GetClipPlane(static_cast<enum ClipPlane>(i), s.clipPlanes[i].equation);
    }

    GLint active = 0;
    GetIntegerv(GetParameter::ACTIVE_TEXTURE, &active);
    s.activeTextureUnit = static_cast<uint32_t>(active);
    const bool advanced = Advanced();
    for (uint32_t i = 0; i < fTextureUnitCount; ++i) {
        // The 2D binding query answers for the active unit only, so the walk has to switch units.
        // While Advanced() is false no switch is made, and each slot receives the binding of the
        // same unit.
        if (advanced)
            ActiveTexture(static_cast<int>(i));
        GLint bound = 0;
        GetIntegerv(GetParameter::TEXTURE_BINDING_2D, &bound);
        s.textureNames[i] = static_cast<uint32_t>(bound);
    }
    if (advanced)
        ActiveTexture(active);

    const GLStateSnapshot& stored = fSnapshots.emplace(key, std::move(s)).first->second;

    ResetTo(fLineSmooth, stored.lineSmooth);
    ResetTo(fBlend, stored.blend);
    ResetTo(fDepthTest, stored.depthTest);
    ResetTo(fStencilTest, stored.stencilTest);
    ResetTo(fStencilFunc, stored.stencilFunc);
    ResetTo(fStencilOp, stored.stencilOp);
    ResetTo(fCullFace, stored.cullFace);
    ResetTo(fBlendFunc, stored.blendFunc);
    ResetTo(fDepthFunc, stored.depthFunc);
    ResetTo(fCullMode, stored.cullMode);
    ResetTo(fDepthMask, stored.depthMask);
    ResetTo(fColorMask, stored.colorMask);
    ResetTo(fLineWidth, stored.lineWidth);
    fClipPlanes.resize(fClipPlaneCount);
    for (uint32_t i = 0; i < fClipPlaneCount; ++i)
        ResetTo(fClipPlanes[i], stored.clipPlanes[i]);
    // The texture calls check a unit against this size as well as against fTextureUnitCount, which
    // the constructor already sets, so a unit without a stack is refused.
    fTextureUnits.resize(fTextureUnitCount);
    for (uint32_t i = 0; i < fTextureUnitCount; ++i)
        ResetTo(fTextureUnits[i], stored.textureNames[i]);
    ResetTo(fVAO, stored.vertexArray);
    ResetTo(fViewport, stored.viewport);
    fActiveTextureUnit = stored.activeTextureUnit;
}

// The pointer refers into this object and is good at most until LoadState runs again for the same
// key. Null means that nothing is stored under the key.
const GLStateSnapshot* GLStateMgr::Snapshot(SnapshotKey key) const
{
    auto it = fSnapshots.find(key);
    return it == fSnapshots.end() ? nullptr : &it->second;
}

// Size 1 is the base entry alone. A larger stack means a push without its pop, and an empty one is
// reported too. Only the depths are tested, not the values or GL itself.
void GLStateMgr::VerifyInitialState() const
{
    constexpr const char* kName = "Quorv::GLStateMgr::VerifyInitialState";
    VERIFYMSG(kName, 152, fBlend.size() == 1, "blending state push/pop unmatched");
    VERIFYMSG(kName, 153, fBlendFunc.size() == 1, "blending func state push/pop unmatched");
    VERIFYMSG(kName, 154, fDepthTest.size() == 1, "depth test push/pop unmatched");
    VERIFYMSG(kName, 155, fDepthFunc.size() == 1, "depth func push/pop unmatched");
    VERIFYMSG(kName, 156, fStencilTest.size() == 1, "stencil test push/pop unmatched");
    VERIFYMSG(kName, 157, fStencilFunc.size() == 1, "stencil func push/pop unmatched");
    VERIFYMSG(kName, 158, fStencilOp.size() == 1, "stencil op push/pop unmatched");
    VERIFYMSG(kName, 159, fCullFace.size() == 1, "cull face push/pop unmatched");
    VERIFYMSG(kName, 160, fCullMode.size() == 1, "cull mode push/pop unmatched");
    VERIFYMSG(kName, 161, fVAO.size() == 1, "vao push/pop unmatched");
    VERIFYMSG(kName, 162, fViewport.size() == 1, "viewport push/pop unmatched");
    VERIFYMSG(kName, 163, fDepthMask.size() == 1, "depth mask push/pop unmatched");
    VERIFYMSG(kName, 164, fColorMask.size() == 1, "color mask push/pop unmatched");
    VERIFYMSG(kName, 165, fLineWidth.size() == 1, "line width push/pop unmatched");
    for (uint32_t i = 0; i < fClipPlaneCount && i < fClipPlanes.size(); ++i)
        VERIFYMSG(kName, 167, fClipPlanes[i].size() == 1, "clip plane push/pop unmatched");
    for (uint32_t i = 0; i < fTextureUnitCount && i < fTextureUnits.size(); ++i)
        VERIFYMSG(kName, 170, fTextureUnits[i].size() == 1, "texture push/pop unmatched");
}

// An empty stack does not stop the GL call, but nothing is stored then. With false on top,
// SetBlendEnabled(true) calls Enable and turns the top to true; a second SetBlendEnabled(true)
// returns at once.
#define QUORV_ENABLE_SETTER(Setter, stack, cap)                \
    void GLStateMgr::Setter(bool on)                          \
    {                                                         \
        if (!stack.empty() && stack.back() == on)             \
            return;                                           \
        EnableOrDisable(cap, on);                             \
        if (!stack.empty())                                   \
            stack.back() = on;                                \
    }
QUORV_ENABLE_SETTER(SetLineSmooth, fLineSmooth, Capability::LINE_SMOOTH)
QUORV_ENABLE_SETTER(SetBlendEnabled, fBlend, Capability::BLEND)
QUORV_ENABLE_SETTER(SetDepthTestEnabled, fDepthTest, Capability::DEPTH_TEST)
QUORV_ENABLE_SETTER(SetStencilTest, fStencilTest, Capability::STENCIL_TEST)
QUORV_ENABLE_SETTER(SetCullFace, fCullFace, Capability::CULL_FACE)
#undef QUORV_ENABLE_SETTER

namespace {
// The common form of the value setters: skip an unchanged value, else call GL and store.
template <typename T, typename Apply>
void SetTop(std::vector<T>& stack, const T& value, Apply apply)
{
    if (!stack.empty() && stack.back() == value)
        return;
    apply();
    // An empty stack stays empty: GL has been changed, but there is no entry to keep the value in.
    if (!stack.empty())
        stack.back() = value;
}
}  // namespace

void GLStateMgr::SetBlendFunc(const BlendFuncState& f)
{
    SetTop(fBlendFunc, f, [&] {
        // BlendFunc takes one pair for color and alpha alike, so without Advanced() the two alpha
        // factors are kept in the stack but do not reach GL.
        if (Advanced())
            BlendFuncSeparate(f.srcRGB, f.dstRGB, f.srcAlpha, f.dstAlpha);
        else
            BlendFunc(f.srcRGB, f.dstRGB);
    });
}

void GLStateMgr::SetDepthFunc(const CompareFunc& func)
{
    SetTop(fDepthFunc, func, [&] { DepthFunc(func); });
}

void GLStateMgr::SetDepthMask(bool on)
{
    SetTop(fDepthMask, on, [&] { DepthMask(on); });
}

void GLStateMgr::PushDepthMask(bool on)
{
    PushState(*this, fDepthMask, on, &GLStateMgr::SetDepthMask);
}

void GLStateMgr::SetColorMask(const ColorMaskState& m)
{
    SetTop(fColorMask, m, [&] { ColorMask(m.red, m.green, m.blue, m.alpha); });
}

void GLStateMgr::ApplyLineWidth(float width)
{
    // Widths are compared exactly, so going from 1.0f to 1.001f counts as a change and calls GL.
    SetTop(fLineWidth, width, [&] { LineWidth(width); });
}

void GLStateMgr::SetVertexArray(uint32_t vertexArray)
{
    SetTop(fVAO, vertexArray, [&] { BindVertexArray(vertexArray); });
}

void GLStateMgr::SetViewport(const ViewportState& v)
{
    SetTop(fViewport, v, [&] { Viewport(v.x, v.y, v.width, v.height); });
}

void GLStateMgr::MakeUnitCurrent(uint32_t unit)
{
    if (unit == fActiveTextureUnit)
        return;
    fActiveTextureUnit = unit;
    if (Advanced())
        ActiveTexture(static_cast<int>(unit));
}

// Replaces the top entry without pushing and, unlike the setters above, binds even when the top
// already names this texture.
void GLStateMgr::BindTextureUnit(uint32_t unit, uint32_t texture)
{
    if (!VERIFYMSG("Quorv::GLStateMgr::BindTextureUnit", 466, unit < fTextureUnitCount && unit < fTextureUnits.size(),
                   "Texture unit choice out of range"))
        return;
    // glBindTexture acts on the active unit, so the unit has to be selected first.
    MakeUnitCurrent(unit);
    BindTexture(TextureTarget::TEXTURE_2D, texture);
    if (!fTextureUnits[unit].empty())
        fTextureUnits[unit].back() = texture;
}

void GLStateMgr::BindTextureUnit(uint32_t unit, const ImageTexture* texture)
{
    if (!VERIFYMSG("Quorv::GLStateMgr::BindTextureUnit", 457, unit < fTextureUnitCount && unit < fTextureUnits.size(),
                   "Texture unit choice out of range"))
        return;
    // Null stands for the texture already noted for this unit, so its name is bound again; 0 is
    // used only if the unit has no entry.
    uint32_t name = texture ? texture->fGLName
                            : (fTextureUnits[unit].empty() ? 0u : fTextureUnits[unit].back());
    BindTextureUnit(unit, name);
}

// False means that nothing was pushed, so the caller must not pop for it.
bool GLStateMgr::PushTextureUnit(uint32_t unit, uint32_t texture)
{
    if (!VERIFYMSG("Quorv::GLStateMgr::PushTextureUnit", 444, unit < fTextureUnitCount && unit < fTextureUnits.size(),
                   "Texture unit choice out of range"))
        return false;
    std::vector<uint32_t>& stack = fTextureUnits[unit];
    if (!VERIFYMSG("Quorv::PushState", 23, !stack.empty(), "Stack should initialize in LoadState"))
        return false;
    uint32_t top = stack.back();
    // The top is doubled and BindTextureUnit then overwrites the copy: pushing 7 on [5] gives [5,
    // 5] and then [5, 7]. Pushing 5 stops at [5, 5], with no GL call and no change of unit.
    stack.push_back(top);
    if (texture != top)
        BindTextureUnit(unit, texture);
    return true;
}

// Null pushes the current name once more, so a caller without a texture still gets an entry for
// its later pop to remove.
bool GLStateMgr::PushTextureUnit(uint32_t unit, const ImageTexture* texture)
{
    if (!VERIFYMSG("Quorv::GLStateMgr::PushTextureUnit", 435, unit < fTextureUnitCount && unit < fTextureUnits.size(),
                   "Texture unit choice out of range"))
        return false;
    uint32_t name = texture ? texture->fGLName
                            : (fTextureUnits[unit].empty() ? 0u : fTextureUnits[unit].back());
    return PushTextureUnit(unit, name);
}

void GLStateMgr::PopTextureUnit(uint32_t unit)
{
    constexpr const char* kName = "Quorv::GLStateMgr::PopTextureUnit";
    if (!VERIFYMSG(kName, 484, unit < fTextureUnitCount && unit < fTextureUnits.size(),
                   "Texture unit choice out of range"))
        return;
    std::vector<uint32_t>& stack = fTextureUnits[unit];
    // Two entries are needed, because the base entry from LoadState has to stay.
    if (!VERIFYMSG(kName, 489, stack.size() >= 2, "TextureUnit underflow"))
        return;
    // The unit is selected even if no bind follows: [5, 7] pops to 5 and binds it, [5, 5] pops
    // without a bind, and both leave this unit selected.
    MakeUnitCurrent(unit);
    uint32_t popped = stack.back();
    stack.pop_back();
    if (popped != stack.back())
        BindTexture(TextureTarget::TEXTURE_2D, stack.back());
}

void GLStateMgr::PushStencilFunc(const StencilFuncState& state)
{
    // Compared with the old top before the push. An entry is added even when the two are equal, so
    // the number of pops needed does not depend on the values.
    if (fStencilFunc.empty() || !(fStencilFunc.back() == state))
        StencilFunc(state.func, state.ref, state.mask);
    fStencilFunc.push_back(state);
}

void GLStateMgr::PushStencilOp(const StencilOpState& state)
{
    if (fStencilOp.empty() || !(fStencilOp.back() == state))
        StencilOp(state.sfail, state.dpfail, state.dppass);
    fStencilOp.push_back(state);
}

void GLStateMgr::PopStencilFunc()
{
    if (!VERIFYMSG("Quorv::GLStateMgr::PopStencilFunc", 310, fStencilFunc.size() >= 2, "StencilFunc underflow"))
        return;
    StencilFuncState popped = fStencilFunc.back();
    fStencilFunc.pop_back();
    const StencilFuncState& top = fStencilFunc.back();
    if (!(popped == top))
        StencilFunc(top.func, top.ref, top.mask);
}

void GLStateMgr::PopStencilOp()
{
    if (!VERIFYMSG("Quorv::GLStateMgr::PopStencilOp", 335, fStencilOp.size() >= 2, "StencilOp underflow"))
        return;
    // Copied and not referenced, because pop_back destroys the entry before the comparison.
    StencilOpState popped = fStencilOp.back();
    fStencilOp.pop_back();
    const StencilOpState& top = fStencilOp.back();
    if (!(popped == top))
        StencilOp(top.sfail, top.dpfail, top.dppass);
}

void GLStateMgr::PushClipping(uint32_t plane, bool enabled, const double equation[4])
{
    // Returns without a report and without an entry in each of these cases. While Advanced() is
    // false PopClipping returns early as well, so such a pair still matches.
    if (!Advanced() || plane >= fClipPlaneCount || plane >= fClipPlanes.size() || fClipPlanes[plane].empty())
        return;
    std::vector<ClipPlaneState>& stack = fClipPlanes[plane];
    const ClipPlaneState top = stack.back();
    if (enabled != top.enabled) {
        if (enabled) {
            if (plane < 6)
                glEnable(GL_CLIP_PLANE0 + plane);
        } else {
            glDisable(GL_CLIP_PLANE0 + plane);
        }
    }
    // A disabling push carries the old equation over and does not read the equation argument. GL
    // keeps a plane's equation while the plane is off, so the new entry still describes it.
    ClipPlaneState next = top;
    next.enabled = enabled;
    if (enabled) {
        for (int i = 0; i < 4; ++i)
            next.equation[i] = equation[i];
        if (!next.SameEquation(top))
            ClipPlane(static_cast<enum ClipPlane>(plane), next.equation);
    }
    stack.push_back(next);
}

void GLStateMgr::PopClipping(uint32_t plane)
{
    if (!Advanced())
        return;
    constexpr const char* kName = "Quorv::GLStateMgr::PopClipping";
    if (!VERIFYMSG(kName, 406, plane < fClipPlaneCount, "index out of range"))
        return;
    if (!VERIFYMSG(kName, 412, !fClipPlanes.empty() && plane < fClipPlanes.size(), "Clipping underflow"))
        return;
    std::vector<ClipPlaneState>& stack = fClipPlanes[plane];
    if (!VERIFYMSG(kName, 409, stack.size() >= 2, "clipping underflow"))
        return;
    ClipPlaneState popped = stack.back();
    stack.pop_back();
    const ClipPlaneState& top = stack.back();
    // The switch and the equation are restored separately. With {off, A} under {on, B}, the pop
    // disables the plane and also sends A again, so that a later push compares with the equation
    // GL holds.
    if (popped.enabled != top.enabled) {
        if (top.enabled)
            EnableClipPlane(plane);
        else
            glDisable(GL_CLIP_PLANE0 + plane);
    }
    if (!popped.SameEquation(top))
        ClipPlane(static_cast<enum ClipPlane>(plane), top.equation);
}

}  // namespace Quorv
