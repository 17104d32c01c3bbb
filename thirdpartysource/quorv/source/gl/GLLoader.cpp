/*
 * Runs GLEW's initialization on the current context and reports both its raw answer and whether a
 * set of later entry points came out non-null.
 */
#include "gl/GLLoader.h"

#include "gl/GLHeaders.h"
#include "platform/GLContext.h"

namespace Quorv::GL {

namespace {
bool CoreEntryPointsPresent()
{
    return glGenFramebuffers != nullptr && glCreateProgram != nullptr && glGenVertexArrays != nullptr &&
           glBindBuffer != nullptr && glActiveTexture != nullptr && glDrawBuffers != nullptr &&
           glBlendFuncSeparate != nullptr && glMapBufferRange != nullptr;
}
}  // namespace

EntryPointLoad LoadEntryPoints()
{
    EntryPointLoad result;
    if (Platform::GetCurrentContext() == nullptr)
        return result;
    // Must be set before glewInit, so that GLEW also looks up entry points whose extension the
    // driver does not list.
    glewExperimental = GL_TRUE;
    GLenum answer = glewInit();
    result.glewAnswer = answer;
    glGetError();  // glewInit may leave an error from probing extension queries
    if (answer == GLEW_OK)
        result.loaded = CoreEntryPointsPresent();
    else if (answer == GLEW_ERROR_NO_GLX_DISPLAY)
        result.loaded = CoreEntryPointsPresent();
    return result;
}

}  // namespace Quorv::GL
