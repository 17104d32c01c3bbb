#pragma once
// The named-resource service: shader texts and other module resources by
// path-like key ("/GLSL/" and a file name).

#include <string>
#include <vector>

namespace Quorv {

class IResourceMgr {
public:
    virtual ~IResourceMgr() = default;
    // Copies the bytes and stores them under the key, replacing or adding the entry.
    virtual void NewResource(const std::string& key, const std::vector<char>& bytes) = 0;
    // On a hit `bytes` receives a copy of the entry and the answer is true; on a
    // miss `bytes` is emptied and the answer is false.
    virtual bool GetResource(const std::string& key, std::vector<char>& bytes) = 0;
};

}  // namespace Quorv
