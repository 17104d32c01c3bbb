// Buffer, vertex-array and draw wrappers.
#include "gl/GLWrappers.h"

namespace Quorv::GL {

// The answer is a constant, here and in the other wrappers that return a status, so a caller
// cannot learn from it whether GL accepted the call.
BindBufferError BindBuffer(BufferTarget target, GLuint buffer)
{
    QUORV_GL_SCOPE("Quorv::GL::BindBuffer");
    glBindBuffer(ToGL(target), buffer);
    return BindBufferError::SUCCESS;
}

// Replaces the whole store of the bound buffer, so earlier contents are gone; null data reserves
// the size and leaves the contents undefined.
BufferDataError BufferData(BufferTarget target, GLsizeiptr size, const void* data, BufferUsage usage)
{
    QUORV_GL_SCOPE("Quorv::GL::BufferData");
    glBufferData(ToGL(target), size, data, ToGL(usage));
    return BufferDataError::SUCCESS;
}

// Writes into the existing store without resizing it: offset plus size must stay within what
// BufferData allocated.
BufferSubDataError BufferSubData(BufferTarget target, GLintptr offset, GLsizeiptr size, const void* data)
{
    QUORV_GL_SCOPE("Quorv::GL::BufferSubData");
    glBufferSubData(ToGL(target), offset, size, data);
    return BufferSubDataError::SUCCESS;
}

GetBufferSubDataError GetBufferSubData(BufferTarget target, GLintptr offset, GLsizeiptr size, void* data)
{
    QUORV_GL_SCOPE("Quorv::GL::GetBufferSubData");
    glGetBufferSubData(ToGL(target), offset, size, data);
    return GetBufferSubDataError::SUCCESS;
}

GetBufferParameterivError GetBufferParameteriv(BufferTarget target, BufferParameter pname, GLint* params)
{
    QUORV_GL_SCOPE("Quorv::GL::GetBufferParameteriv");
    glGetBufferParameteriv(ToGL(target), ToGL(pname), params);
    return GetBufferParameterivError::SUCCESS;
}

// Only reserves names. The object comes into being when a name is first bound, so IsBuffer answers
// false until then.
GenBuffersError GenBuffers(GLsizei n, GLuint* buffers)
{
    QUORV_GL_SCOPE("Quorv::GL::GenBuffers");
    glGenBuffers(n, buffers);
    return GenBuffersError::SUCCESS;
}

// GL skips 0 and unknown names, and a deleted buffer that is bound in the current context is
// unbound. The caller's variables are not written, so clearing them is up to the caller.
DeleteBuffersError DeleteBuffers(GLsizei n, const GLuint* buffers)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteBuffers");
    glDeleteBuffers(n, buffers);
    return DeleteBuffersError::SUCCESS;
}

// The error pointer is written before GL is asked and must not be null.
bool IsBuffer(GLuint buffer, IsBufferError* error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsBuffer");
    *error = IsBufferError::SUCCESS;
    return glIsBuffer(buffer) != GL_FALSE;
}

bool IsBuffer(GLuint buffer)
{
    IsBufferError error;
    return IsBuffer(buffer, &error);
}

// A null result is the only sign of failure, because the error is set to SUCCESS beforehand;
// FlushChangedRanges tests the pointer for that reason.
void* MapBuffer(BufferTarget target, BufferAccess access, MapBufferError* error)
{
    QUORV_GL_SCOPE("Quorv::GL::MapBuffer");
    *error = MapBufferError::SUCCESS;
    return glMapBuffer(ToGL(target), ToGL(access));
}

void* MapBuffer(BufferTarget target, BufferAccess access)
{
    MapBufferError error;
    return MapBuffer(target, access, &error);
}

// The error is a plain int here, set to 0. GL refuses a length of 0 and returns null.
void* MapBufferRange(BufferTarget target, GLintptr offset, GLsizeiptr length, MapBufferAccess access, int* error)
{
    QUORV_GL_SCOPE("Quorv::GL::MapBufferRange");
    *error = 0;
    return glMapBufferRange(ToGL(target), offset, length, ToGL(access));
}

void* MapBufferRange(BufferTarget target, GLintptr offset, GLsizeiptr length, MapBufferAccess access)
{
    int error;
    return MapBufferRange(target, offset, length, access, &error);
}

// Ends the mapping of the buffer bound to the target at this moment, so callers that unbound it
// after mapping bind it again. Pointers from the mapping are invalid afterwards.
UnmapBufferError UnmapBuffer(BufferTarget target)
{
    QUORV_GL_SCOPE("Quorv::GL::UnmapBuffer");
    glUnmapBuffer(ToGL(target));
    return UnmapBufferError::SUCCESS;
}

GenVertexArraysError GenVertexArrays(GLsizei n, GLuint* arrays)
{
    QUORV_GL_SCOPE("Quorv::GL::GenVertexArrays");
    glGenVertexArrays(n, arrays);
    return GenVertexArraysError::SUCCESS;
}

DeleteVertexArraysError DeleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteVertexArrays");
    glDeleteVertexArrays(n, arrays);
    return DeleteVertexArraysError::SUCCESS;
}

BindVertexArrayError BindVertexArray(GLuint array)
{
    QUORV_GL_SCOPE("Quorv::GL::BindVertexArray");
    glBindVertexArray(array);
    return BindVertexArrayError::SUCCESS;
}

bool IsVertexArray(GLuint array, IsVertexArrayError* error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsVertexArray");
    *error = IsVertexArrayError::SUCCESS;
    return glIsVertexArray(array) != GL_FALSE;
}

bool IsVertexArray(GLuint array)
{
    IsVertexArrayError error;
    return IsVertexArray(array, &error);
}

DrawArraysError DrawArrays(PrimitiveMode mode, GLint first, GLsizei count)
{
    QUORV_GL_SCOPE("Quorv::GL::DrawArrays");
    glDrawArrays(ToGL(mode), first, count);
    return DrawArraysError::SUCCESS;
}

// With an element buffer bound, the indices argument is a byte offset into it, so nullptr means
// its start.
DrawElementsError DrawElements(PrimitiveMode mode, GLsizei count, IndexType type, const void* indices)
{
    QUORV_GL_SCOPE("Quorv::GL::DrawElements");
    glDrawElements(ToGL(mode), count, ToGL(type), indices);
    return DrawElementsError::SUCCESS;
}

// The drawcount is the number of entries in both arrays, not a number of vertices.
int MultiDrawArrays(PrimitiveMode mode, const GLint* first, const GLsizei* count, GLsizei drawcount)
{
    QUORV_GL_SCOPE("Quorv::GL::MultiDrawArrays");
    glMultiDrawArrays(ToGL(mode), first, count, drawcount);
    return 0;
}

MultiDrawElementsError MultiDrawElements(PrimitiveMode mode, const GLsizei* count, IndexType type,
                                         const void* const* indices, GLsizei drawcount)
{
    QUORV_GL_SCOPE("Quorv::GL::MultiDrawElements");
    // Receives the same count array and drawcount as the draw, before GL runs it.
    RecordMultiDraw(count, drawcount);
    // The cast serves GL headers that declare the parameter without the inner const; GL only reads
    // the array.
    glMultiDrawElements(ToGL(mode), count, ToGL(type), const_cast<const void**>(indices), drawcount);
    return MultiDrawElementsError::SUCCESS;
}

}  // namespace Quorv::GL
