/*
 * Wraps a GL framebuffer name and keeps stacks that record its draw buffers and its colour, depth
 * and stencil textures. Attaching and detaching act on whichever draw framebuffer is bound, so the
 * caller must bind this object first, and then update the top entries. PushAttachments and
 * PopAttachments send a changed draw buffer list to GL, while PushAllAttachments and
 * DropAllAttachments touch only the records, which ApplyAttachments can send again. The clear
 * functions at the end change GL's clear values for one clear and then put them back.
 */
#include "gl/FrameBuffer.h"

#include "common/Verify.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"

#include <cstdio>

namespace Quorv {

using namespace GL;

namespace {
// Null gives name 0, which GL takes as a detach, so null entries in the stacks can be applied like
// the others.
GLuint NameOf(const ImageTexture* texture)
{
    return texture ? texture->fGLName : 0;
}

// Whether an attach or detach answer means the framebuffer took it (done,
// or nothing to do), so that the stacks must record it.
bool Recorded(FramebufferTexture2DError answer)
{
    return answer == FramebufferTexture2DError::SUCCESS || answer == FramebufferTexture2DError::NO_OP;
}

// GL refuses any attachment to the window's framebuffer, and the wrapper
// answers success whatever is bound: the record asks the binding itself and
// answers the default-framebuffer code without calling GL.
FramebufferTexture2DError Attach(GLenum attachment, GLuint texture)
{
    GLint bound = 0;
    GetIntegerv(GetParameter::DRAW_FRAMEBUFFER_BINDING, &bound);
    if (bound == 0)
        return FramebufferTexture2DError::DEFAULT_FRAMEBUFFER_BOUND;
    return FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, attachment, TextureTarget::TEXTURE_2D, texture);
}
}  // namespace

FrameBuffer::FrameBuffer()
{
    // The member's default goes in as the starting value, so a query that writes nothing leaves it
    // in force.
    GLint value = fMaxDrawBuffers;
    GetIntegerv(GetParameter::MAX_DRAW_BUFFERS, &value);
    fMaxDrawBuffers = value;
    value = fMaxColorAttachments;
    GetIntegerv(GetParameter::MAX_COLOR_ATTACHMENTS, &value);
    fMaxColorAttachments = value;
    // These base entries make back() valid from the start. In a draw buffer list, place i holds
    // either i itself or -1 for off.
    fDrawBuffers.emplace_back(static_cast<size_t>(fMaxDrawBuffers), -1);
    fColorAttachments.emplace_back(static_cast<size_t>(fMaxColorAttachments), nullptr);
    fDepthAttachments.push_back(nullptr);
    fStencilAttachments.push_back(nullptr);
}

// The framebuffer layer deletes the name here; the render engine's account
// of its targets leaves that to the owner before destruction. The class is
// the framebuffer layer's, so its destructor holds.
FrameBuffer::~FrameBuffer()
{
    if (fFBOID != 0)
        DeleteFramebuffers(1, &fFBOID);
}

bool FrameBuffer::GenerateFBOID()
{
    GenFramebuffers(1, &fFBOID);
    return VERIFYMSG("Quorv::FrameBuffer::GenerateFBOID", 402, fFBOID != 0, "OpenGL failed to allocate framebuffer");
}

void FrameBuffer::DeleteFBO()
{
    if (fFBOID != 0)
        DeleteFramebuffers(1, &fFBOID);
}

// Changes only the record; GL sees it when the list is next applied. The answer tells whether the
// buffer was on before the call, not whether the call succeeded.
bool FrameBuffer::EnableAttachment(uint32_t index, bool enable)
{
    if (!VERIFYMSG("Quorv::FrameBuffer::EnableAttachment", 294, index < static_cast<uint32_t>(fMaxDrawBuffers),
                   "FrameBuffer attachment out of range."))
        return false;
    std::vector<int>& top = fDrawBuffers.back();
    int previous = top[index];
    top[index] = enable ? static_cast<int>(index) : -1;
    return previous != -1;
}

// The new entry turns on exactly the listed buffers and does not add to the old ones. With four
// draw buffers, {0, 2} gives 0, -1, 2, -1. Duplicates make no difference, and indices outside the
// range are ignored.
void FrameBuffer::PushAttachments(const std::vector<int>& attachments)
{
    std::vector<int> next = fDrawBuffers.back();
    bool changed = false;
    for (int j = 0; j < fMaxDrawBuffers; ++j) {
        bool listed = false;
        for (int a : attachments)
            listed = listed || a == j;
        int value = listed ? j : -1;
        changed = changed || next[static_cast<size_t>(j)] != value;
        next[static_cast<size_t>(j)] = value;
    }
    // The entry is pushed even when nothing changed, so that each push has its own pop.
    fDrawBuffers.push_back(std::move(next));
    if (changed)
        ApplyDrawBuffers();
}

void FrameBuffer::PopAttachments()
{
    // The base entry stays: popping it would leave no list to compare with.
    if (!VERIFYMSG("Quorv::FrameBuffer::PopAttachments", 342, fDrawBuffers.size() >= 2, "fDrawBuffers pop underflow"))
        return;
    std::vector<int> popped = fDrawBuffers.back();
    fDrawBuffers.pop_back();
    const std::vector<int>& top = fDrawBuffers.back();
    for (int i = 0; i < fMaxDrawBuffers; ++i) {
        if (top[static_cast<size_t>(i)] != popped[static_cast<size_t>(i)]) {
            // One difference is enough, because the whole list is sent at once.
            ApplyDrawBuffers();
            break;
        }
    }
}

// Copies the tops so that later attaches write into the copies and the saved state stays below.
// GL's state is the same before and after, so no call is needed.
void FrameBuffer::PushAllAttachments()
{
    fDrawBuffers.push_back(fDrawBuffers.back());
    fColorAttachments.push_back(fColorAttachments.back());
    fDepthAttachments.push_back(fDepthAttachments.back());
    fStencilAttachments.push_back(fStencilAttachments.back());
}

void FrameBuffer::DropAllAttachments()
{
    // A drop beyond the pushes would leave a stack empty and every later read of
    // its top would run past the end: the base entries stay.
    if (fDrawBuffers.size() > 1)
        fDrawBuffers.pop_back();
    if (fColorAttachments.size() > 1)
        fColorAttachments.pop_back();
    if (fDepthAttachments.size() > 1)
        fDepthAttachments.pop_back();
    if (fStencilAttachments.size() > 1)
        fStencilAttachments.pop_back();
}

int FrameBuffer::AttachColor(ImageTexture* texture, uint32_t index)
{
    const FramebufferTexture2DError answer = Attach(GL_COLOR_ATTACHMENT0 + index, NameOf(texture));
    if (answer == FramebufferTexture2DError::DEFAULT_FRAMEBUFFER_BOUND)
        return 2;
    if (!Recorded(answer))
        return 0;
    // Only indices within the limits read at construction are recorded: the
    // two lists are as long as those limits, which may differ.
    if (index < fColorAttachments.back().size())
        fColorAttachments.back()[index] = texture;
    // Attaching also switches the draw buffer on in the record, but DrawBuffers is not called
    // here.
    if (index < fDrawBuffers.back().size())
        fDrawBuffers.back()[index] = static_cast<int>(index);
    return 0;
}

int FrameBuffer::AttachDepth(ImageTexture* texture)
{
    const FramebufferTexture2DError answer = Attach(GL_DEPTH_ATTACHMENT, NameOf(texture));
    if (answer == FramebufferTexture2DError::DEFAULT_FRAMEBUFFER_BOUND)
        return 1;
    if (Recorded(answer))
        fDepthAttachments.back() = texture;
    return 0;
}

int FrameBuffer::AttachStencil(ImageTexture* texture)
{
    const FramebufferTexture2DError answer = Attach(GL_STENCIL_ATTACHMENT, NameOf(texture));
    if (answer == FramebufferTexture2DError::DEFAULT_FRAMEBUFFER_BOUND)
        return 2;
    if (Recorded(answer))
        fStencilAttachments.back() = texture;
    return 0;
}

void FrameBuffer::DetachColor(uint32_t index)
{
    // The records are cleared only if the detach was taken, so they go on naming a texture that
    // may still be attached.
    if (!Recorded(Attach(GL_COLOR_ATTACHMENT0 + index, 0)))
        return;
    if (index < fColorAttachments.back().size())
        fColorAttachments.back()[index] = nullptr;
    if (index < fDrawBuffers.back().size())
        fDrawBuffers.back()[index] = -1;
}

// The call is made whatever is bound, and the entry cleared regardless.
void FrameBuffer::DetachDepth()
{
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, TextureTarget::TEXTURE_2D, 0);
    fDepthAttachments.back() = nullptr;
}

void FrameBuffer::DetachStencil()
{
    FramebufferTexture2D(FramebufferTarget::DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, TextureTarget::TEXTURE_2D, 0);
    fStencilAttachments.back() = nullptr;
}

void FrameBuffer::DetachAll()
{
    static constexpr const char* kDefaultBound = "Default framebuffer was bound while trying to detach ";
    const FramebufferTexture2DError depth = Attach(GL_DEPTH_ATTACHMENT, 0);
    if (Recorded(depth))
        fDepthAttachments.back() = nullptr;
    else if (depth == FramebufferTexture2DError::DEFAULT_FRAMEBUFFER_BOUND)
        std::fprintf(stderr, "%s%s\n", kDefaultBound, "the depth texture.");
    if (Recorded(Attach(GL_STENCIL_ATTACHMENT, 0)))
        fStencilAttachments.back() = nullptr;
    else
        std::fprintf(stderr, "%s%s\n", kDefaultBound, "the stencil texture.");
    // DetachColor clears entries without shortening the list, so the loop bound holds.
    for (uint32_t i = 0; i < fColorAttachments.back().size(); ++i)
        DetachColor(i);
}

bool FrameBuffer::IsComplete() const
{
    // The status belongs to the framebuffer that is bound, not to fFBOID, so Bind has to come
    // first. GL also denies that a generated name is a framebuffer until it has been bound once.
    return IsFramebuffer(fFBOID) && CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER) == FramebufferStatus::COMPLETE;
}

void FrameBuffer::BindDraw() const
{
    BindFramebuffer(FramebufferTarget::DRAW_FRAMEBUFFER, fFBOID);
}

void FrameBuffer::Bind() const
{
    // This target sets both the draw and the read binding, while BindDraw and BindRead leave the
    // other one alone.
    BindFramebuffer(FramebufferTarget::FRAMEBUFFER, fFBOID);
}

void FrameBuffer::BindRead() const
{
    BindFramebuffer(FramebufferTarget::READ_FRAMEBUFFER, fFBOID);
}

void FrameBuffer::ApplyDrawBuffers() const
{
    const std::vector<int>& top = fDrawBuffers.back();
    DrawBuffers(static_cast<int>(top.size()), top.data());
}

// Brings GL in line with the top records, for example after a drop. Empty entries are sent too,
// since textures attached in the meantime would otherwise remain.
void FrameBuffer::ApplyAttachments() const
{
    Attach(GL_DEPTH_ATTACHMENT, NameOf(fDepthAttachments.back()));
    Attach(GL_STENCIL_ATTACHMENT, NameOf(fStencilAttachments.back()));
    const std::vector<ImageTexture*>& colours = TopColorAttachments();
    for (size_t i = 0; i < colours.size(); ++i)
        Attach(static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i), NameOf(colours[i]));
    ApplyDrawBuffers();
}

// Counts textures, whether or not their draw buffers are on.
int32_t FrameBuffer::AttachedColorCount() const
{
    int32_t count = 0;
    for (const ImageTexture* texture : TopColorAttachments())
        count += texture != nullptr ? 1 : 0;
    return count;
}

namespace GL {

void ClearColor(const FrameBuffer& framebuffer, uint32_t index, float red, float green, float blue, float alpha)
{
    GLfloat saved[4] = {0, 0, 0, 0};
    // With a single draw buffer there is nothing to select, so the index and the records are not
    // consulted.
    if (framebuffer.fMaxDrawBuffers == 1) {
        GetFloatv(GetParameter::COLOR_CLEAR_VALUE, saved);
        ClearColor(red, green, blue, alpha);
        Clear(kClearColor);
        ClearColor(saved[0], saved[1], saved[2], saved[3]);
        return;
    }
    const std::vector<ImageTexture*>& colours = framebuffer.TopColorAttachments();
    if (index >= colours.size() || colours[index] == nullptr)
        return;
    GetFloatv(GetParameter::COLOR_CLEAR_VALUE, saved);
    ClearColor(red, green, blue, alpha);
    // A clear reaches every enabled draw buffer, so all but the wanted one are turned off: index 2
    // of four gives -1, -1, 2, -1.
    std::vector<int> only(static_cast<size_t>(framebuffer.fMaxDrawBuffers), -1);
    if (index < only.size())
        only[index] = static_cast<int>(index);
    DrawBuffers(static_cast<int>(only.size()), only.data());
    Clear(kClearColor);
    // The list is restored from the record, not from GL, so changes made by EnableAttachment and
    // not yet applied take effect here.
    const std::vector<int>& current = framebuffer.TopDrawBuffers();
    DrawBuffers(static_cast<int>(current.size()), current.data());
    ClearColor(saved[0], saved[1], saved[2], saved[3]);
}

void ClearDepth(const FrameBuffer&, const float& depth)
{
    GLfloat saved = 1.0f;
    GetFloatv(GetParameter::DEPTH_CLEAR_VALUE, &saved);
    ClearDepth(static_cast<double>(depth));
    Clear(kClearDepth);
    ClearDepth(static_cast<double>(saved));
}

void ClearStencil(const FrameBuffer&, const float& value)
{
    GLint saved = 0;
    GetIntegerv(GetParameter::STENCIL_CLEAR_VALUE, &saved);
    // The fraction is cut off, so 2.9 clears to 2.
    ClearStencil(static_cast<int32_t>(value));
    // An incomplete framebuffer is only reported; the clear is still issued and the old value
    // restored.
    if (CheckFramebufferStatus(FramebufferTarget::FRAMEBUFFER) != FramebufferStatus::COMPLETE)
        std::fprintf(stderr, "bad framebuffer while clearing stencil attachment\n");
    Clear(kClearStencil);
    ClearStencil(saved);
}

}  // namespace GL

}  // namespace Quorv
