#pragma once
// The module's framebuffer object: one GL framebuffer with stacks recording,
// for the passes that render into it, which colour attachments receive
// drawing (the draw-buffer list) and which image textures are attached as
// colour, depth and stencil targets. A pass pushes, attaches, draws, detaches
// and pops, so the pass around it finds the framebuffer as it left it. The
// attach and detach operations act on whatever framebuffer is bound to the
// draw target; the owner binds it first. Used on the render thread only.

#include "gl/GLErrorCodes.h"
#include "gl/GLHeaders.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace Quorv {

class ImageTexture;

class FrameBuffer {
public:
    // Queries the draw-buffer and colour-attachment limits (needs a current
    // context) and builds the base entries; makes no framebuffer object.
    FrameBuffer();
    // Deletes the framebuffer object; no texture is deleted or detached.
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Obtains a framebuffer object name (an earlier one is overwritten, not deleted).
    bool GenerateFBOID();
    void DeleteFBO();

    // Entry `index` of the top draw-buffer list becomes index (true) or -1;
    // answers whether it was enabled before. Not applied to GL here.
    bool EnableAttachment(uint32_t index, bool enable);
    // Pushes a copy of the top draw-buffer list with exactly the listed
    // attachments enabled; applies it when it changed.
    void PushAttachments(const std::vector<int>& attachments);
    // Pops the draw-buffer list and applies the one below when it differs.
    void PopAttachments();
    void PushAllAttachments();
    void DropAllAttachments();

    // Each attach answers 0, or (1 for depth, 2 for colour and stencil)
    // when the default framebuffer is bound; the stacks record an attach
    // or detach only when the framebuffer took it.
    int AttachColor(ImageTexture* texture, uint32_t index);
    int AttachDepth(ImageTexture* texture);
    int AttachStencil(ImageTexture* texture);
    void DetachColor(uint32_t index);
    void DetachDepth();
    void DetachStencil();
    // Depth, stencil, then every colour attachment from 0 upward; a default
    // framebuffer bound meanwhile is reported, once for depth, once for stencil.
    void DetachAll();

    bool IsComplete() const;
    // Bind the framebuffer (0: the default one) for drawing, for both, or for reading.
    void BindDraw() const;
    void Bind() const;
    void BindRead() const;
    void ApplyDrawBuffers() const;
    // Attaches the top depth, stencil and colour entries to the bound draw
    // framebuffer (null entries attach nothing), then applies the draw buffers.
    void ApplyAttachments() const;
    // The colour attachments of the top entry that hold a texture.
    int32_t AttachedColorCount() const;

    const std::vector<int>& TopDrawBuffers() const { return fDrawBuffers.back(); }
    const std::vector<ImageTexture*>& TopColorAttachments() const { return fColorAttachments.back(); }

    // The render engine's account of its targets calls this field fID; the
    // class, its fields and its destructor (which deletes this name) belong
    // to the framebuffer layer, whose account names it fFBOID.
    GLuint fFBOID = 0;
    int32_t fMaxColorAttachments = 4;
    int32_t fMaxDrawBuffers = 1;
    std::deque<std::vector<int>> fDrawBuffers;
    std::deque<std::vector<ImageTexture*>> fColorAttachments;
    std::deque<ImageTexture*> fDepthAttachments;
    std::deque<ImageTexture*> fStencilAttachments;
};

namespace GL {
// Clears of single attachments of a framebuffer; each restores the clear value it changed.
void ClearColor(const FrameBuffer& framebuffer, uint32_t index, float red, float green, float blue, float alpha);
void ClearDepth(const FrameBuffer& framebuffer, const float& depth);
void ClearStencil(const FrameBuffer& framebuffer, const float& value);
}  // namespace GL

}  // namespace Quorv
