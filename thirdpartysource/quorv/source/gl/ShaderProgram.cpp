#include "gl/ShaderProgram.h"

#include "gl/GLWrappers.h"

namespace Quorv {

UniformSlot* ShaderProgram::Slot(int slot)
{
    if (slot == -1 || static_cast<size_t>(static_cast<unsigned>(slot)) >= fSlots.size())
        return nullptr;
    UniformSlot& s = fSlots[static_cast<size_t>(slot)];
    return s.location == -1 ? nullptr : &s;
}

bool ShaderProgram::Uniform1f(int slot, GLfloat value)
{
    UniformSlot* s = Slot(slot);
    if (s == nullptr)
        return false;
    GL::Uniform1f(s->location, value);
    ++s->useCount;
    return true;
}

bool ShaderProgram::Uniform1i(int slot, GLint value)
{
    UniformSlot* s = Slot(slot);
    if (s == nullptr)
        return false;
    GL::Uniform1i(s->location, value);
    ++s->useCount;
    return true;
}

}  // namespace Quorv
