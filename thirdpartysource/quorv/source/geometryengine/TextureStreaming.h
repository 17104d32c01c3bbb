#pragma once
// The render engine's texture streaming object: what the mesh visits learn
// and ask about the resolution a mesh's texture needs. A client that knows
// better (the newer greeking) records its answer for a texture key and an
// instance; the visits ask for a resolution, and the streaming step takes the
// requests in the order they came, the latest per texture only. Visits run
// on many threads at once, so every operation takes the object's lock.

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorv {

class ImageTexture;
class InstanceMetaData;

class TextureStreaming {
public:
    struct Request {
        ImageTexture* fTexture = nullptr;
        int32_t fLevel = 0;  // 96 high, 24 medium, 0 none
        uint64_t fKey = 0;
        // The object that asked on the texture's behalf (null for a release).
        const TextureStreaming* fSource = nullptr;
    };

    // Records (or, with `known` false, forgets) the answer for a key and an
    // instance; `raised` asks for the low resolution.
    void SetAnswer(uint64_t key, const InstanceMetaData* instance, bool raised, bool known = true);
    // Whether an answer is known for the pair; its flag goes to `raised`.
    bool Query(uint64_t key, const InstanceMetaData* instance, bool* raised) const;

    // A request replaces an earlier one for the same texture still waiting.
    void RequestResolution(ImageTexture* texture, int32_t level, uint64_t key, const TextureStreaming* source);
    // The waiting requests, oldest first; the list is emptied.
    std::vector<Request> TakeRequests();
    size_t PendingRequests() const;

private:
    mutable std::mutex fLock;
    std::map<std::pair<uint64_t, const InstanceMetaData*>, bool> fAnswers;
    std::vector<Request> fRequests;
};

}  // namespace Quorv
