#pragma once
// A linked GL program with its table of uniform slots: one slot per uniform
// registered with the module, indexed by the uniform's slot number, holding
// the uniform's location in this program (-1 when the program lacks it) and
// how many values were set through it. The shader code links the program
// and fills the table; the setters here check a slot and set the uniform of
// the program in use.

#include "gl/GLHeaders.h"

#include <cstdint>
#include <vector>

namespace Quorv {

struct UniformSlot {
    GLint location = -1;
    uint64_t useCount = 0;
};

class ShaderProgram {
public:
    GLuint fProgram = 0;
    std::vector<UniformSlot> fSlots;

    // False, with no GL call and no count, for slot -1, a slot beyond the
    // table or a slot without a location; else sets the value and counts it.
    bool Uniform1f(int slot, GLfloat value);
    bool Uniform1i(int slot, GLint value);

private:
    UniformSlot* Slot(int slot);
};

}  // namespace Quorv
