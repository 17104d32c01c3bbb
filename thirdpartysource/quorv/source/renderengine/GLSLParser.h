#pragma once
// The GLSL preprocessor of the shader library: expands quoted includes from
// the module's resources and replaces the define lines whose names the
// shader's define map holds. Nothing is put in front of the text, so the
// version line is whatever the named source starts with.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Quorv {

class IResourceMgr;

// Define name -> replacement text, in name order.
using DefineMap = std::map<std::string, std::string>;

class GLSLParser {
public:
    // Longest define line written (line feed and terminator included).
    static constexpr size_t kDefineLineSize = 255;
    // Deepest include nesting followed; deeper (a cycle in a replaced text)
    // is reported and fails the parse.
    static constexpr int kMaxIncludeDepth = 32;

    // Appends the processed text of `input` to `output`. False when an include
    // nests too deep or a define line would not fit its buffer; a missing
    // include is reported and contributes nothing.
    static bool ParseGLSL(std::string_view input, const DefineMap& defines, IResourceMgr* resources,
                          std::string& output);

    // The NAME of a "#define NAME ..." line at `position`, or empty.
    static std::string_view MatchDefine(std::string_view text, size_t position);
    // The path of a '#include "path"' line at `position`; a line that is no
    // include answers a view without data, '#include ""' an empty view into
    // the text (it names the resource "/GLSL/", which is reported missing).
    static std::string_view MatchInclude(std::string_view text, size_t position);
    // Appends the line at `position` (without its line break characters), then
    // the run of line feeds and carriage returns after it; answers the position after them.
    static size_t CopyLine(std::string_view text, size_t position, std::string& output);
    // The position after the line at `position` and the line breaks following it.
    static size_t SkipLine(std::string_view text, size_t position);

private:
    static bool Parse(std::string_view input, const DefineMap& defines, IResourceMgr* resources,
                      std::string& output, int depth);
};

}  // namespace Quorv
