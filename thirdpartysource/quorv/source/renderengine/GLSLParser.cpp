/*
 * Rewrites shader text in one forward pass, line by line, appending to a single output string.
 * Each line is either copied, replaced by a define from the caller's map, or replaced by the text
 * of the include it names, which goes through the same pass with the same map. The matchers only
 * look at a position, while the copy and skip helpers answer where the next line starts, so every
 * branch moves the position on.
 */
#include "renderengine/GLSLParser.h"

#include "common/IResourceMgr.h"
#include "common/Verify.h"

#include <cstdio>
#include <vector>

namespace Quorv {

namespace {

constexpr char kParseName[] = "Quorv::GLSLParser::ParseGLSL";

// The terminator counts as a line end, but SkipLine never steps over it, so the parse loop has to
// stop there itself.
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t p)
{
    while (p < text.size() && IsBlank(text[p]))
        ++p;
    return p;
}

}  // namespace

std::string_view GLSLParser::MatchDefine(std::string_view text, size_t position)
{
    constexpr std::string_view kDefine = "#define";
    // The position may equal the text's size but not exceed it, or substr throws.
    if (text.substr(position, kDefine.size()) != kDefine)
        return {};
    size_t start = SkipBlanks(text, position + kDefine.size());
    size_t end = start;
    while (end < text.size() && !IsBlank(text[end]) && !IsLineEnd(text[end]))
        ++end;
    return text.substr(start, end - start);
}

std::string_view GLSLParser::MatchInclude(std::string_view text, size_t position)
{
    constexpr std::string_view kInclude = "#include";
    if (text.substr(position, kInclude.size()) != kInclude)
        return {};
    size_t open = SkipBlanks(text, position + kInclude.size());
    if (open >= text.size() || text[open] != '"')
        return {};
    size_t close = open + 1;
    while (close < text.size() && text[close] != '"' && !IsLineEnd(text[close]))
        ++close;
    if (close >= text.size() || text[close] != '"')
        return {};
    // For #include "a.h" at position 0, open is 9 and close is 13, giving the three characters
    // from 10.
    return text.substr(open + 1, close - open - 1);
}

size_t GLSLParser::SkipLine(std::string_view text, size_t position)
{
    size_t p = position;
    while (p < text.size() && !IsLineEnd(text[p]))
        ++p;
    while (p < text.size() && (text[p] == '\n' || text[p] == '\r'))
        ++p;
    return p;
}

size_t GLSLParser::CopyLine(std::string_view text, size_t position, std::string& output)
{
    size_t end = SkipLine(text, position);
    size_t content = position;
    // In "a\r\n\nb" the content ends at 1 and the answer is 4, so blank lines are kept in the
    // output.
    while (content < end && !IsLineEnd(text[content]))
        ++content;
    output.append(text.substr(position, content - position));
    output.append(text.substr(content, end - content));
    return end;
}

bool GLSLParser::ParseGLSL(std::string_view input, const DefineMap& defines, IResourceMgr* resources,
                           std::string& output)
{
    return Parse(input, defines, resources, output, 0);
}

bool GLSLParser::Parse(std::string_view input, const DefineMap& defines, IResourceMgr* resources,
                       std::string& output, int depth)
{
    output.reserve(output.size() + input.size());
    size_t p = 0;
    while (p < input.size()) {
        // Indentation is dropped here, which lets the matchers test for their directive at the
        // exact position.
        p = SkipBlanks(input, p);
        if (p >= input.size() || input[p] == '\0')
            break;
        if (input.substr(p, 2) == "//") {
            p = CopyLine(input, p, output);
            continue;
        }
        std::string_view name = MatchDefine(input, p);
        if (!name.empty()) {
            auto it = defines.find(std::string(name));
            if (it == defines.end()) {
                p = CopyLine(input, p, output);
                continue;
            }
            char line[kDefineLineSize];
            int n = std::snprintf(line, sizeof line, "#define %s %s\n", it->first.c_str(), it->second.c_str());
            // snprintf answers the untruncated length. The fixed parts take 10 characters, so name
            // and value together may have 244.
            if (n < 0 || static_cast<size_t>(n) >= sizeof line) {
                VERIFYMSG(kParseName, __LINE__, false, "define line for %s longer than %zu characters",
                          it->first.c_str(), kDefineLineSize - 1);
                return false;
            }
            output.append(line, static_cast<size_t>(n));
            p = SkipLine(input, p);
            continue;
        }
        std::string_view path = MatchInclude(input, p);
        // Tests the data pointer, not emptiness, because an empty quoted path is still an include.
        if (path.data() != nullptr) {
            // The outermost text has depth 0. A resource that includes itself ends here, with the
            // output already appended left in place.
            if (depth >= kMaxIncludeDepth) {
                VERIFYMSG(kParseName, __LINE__, false, "includes nested deeper than %d at \"%.*s\"",
                          kMaxIncludeDepth, static_cast<int>(path.size()), path.data());
                return false;
            }
            std::vector<char> bytes;
            std::string key = "/GLSL/" + std::string(path);
            bool found = resources != nullptr && resources->GetResource(key, bytes);
            VERIFYMSG(kParseName, 87, found, "failed to laod resource");
            if (!found)
                bytes.clear();
            // The resource is read only up to its first zero byte, or whole if it has none.
            size_t length = 0;
            while (length < bytes.size() && bytes[length] != '\0')
                ++length;
            if (!Parse(std::string_view(bytes.data(), length), defines, resources, output, depth + 1))
                return false;
            p = SkipLine(input, p);
            continue;
        }
        p = CopyLine(input, p, output);
    }
    return true;
}

}  // namespace Quorv
