#pragma once
// The module-wide dump depth: nested dumps raise it for their inner lines,
// and every dump line starts with as many tabs.

#include <string>

namespace Quorv {

int& DumpDepth();
inline std::string Indent() { return std::string(static_cast<size_t>(DumpDepth() > 0 ? DumpDepth() : 0), '\t'); }

// Raises the depth by one while it lives.
class DumpDepthScope {
public:
    DumpDepthScope() { ++DumpDepth(); }
    ~DumpDepthScope() { --DumpDepth(); }
    DumpDepthScope(const DumpDepthScope&) = delete;
    DumpDepthScope& operator=(const DumpDepthScope&) = delete;
};

}  // namespace Quorv
