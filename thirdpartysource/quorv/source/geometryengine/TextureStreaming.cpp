/*
 * Keeps a map of answers per key and instance and a list of resolution requests with at most one
 * entry per texture, both under one lock.
 */
#include "geometryengine/TextureStreaming.h"

#include <algorithm>

namespace Quorv {

void TextureStreaming::SetAnswer(uint64_t key, const InstanceMetaData* instance, bool raised, bool known)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (known)
        fAnswers[{key, instance}] = raised;
    else
        fAnswers.erase({key, instance});
}

// `raised` is left untouched when no answer is known.
bool TextureStreaming::Query(uint64_t key, const InstanceMetaData* instance, bool* raised) const
{
    std::lock_guard<std::mutex> lock(fLock);
    const auto found = fAnswers.find({key, instance});
    if (found == fAnswers.end())
        return false;
    if (raised != nullptr)
        *raised = found->second;
    return true;
}

void TextureStreaming::RequestResolution(ImageTexture* texture, int32_t level, uint64_t key,
                                         const TextureStreaming* source)
{
    if (texture == nullptr)
        return;
    std::lock_guard<std::mutex> lock(fLock);
    // The new request goes to the back instead of taking the old one's place: A, B, then A again
    // leaves B, A.
    fRequests.erase(std::remove_if(fRequests.begin(), fRequests.end(),
                                   [texture](const Request& r) { return r.fTexture == texture; }),
                    fRequests.end());
    fRequests.push_back(Request{texture, level, key, source});
}

std::vector<TextureStreaming::Request> TextureStreaming::TakeRequests()
{
    std::lock_guard<std::mutex> lock(fLock);
    std::vector<Request> taken;
    // The swap empties the list under the lock, so requests made from now on belong to the next
    // batch.
    taken.swap(fRequests);
    return taken;
}

size_t TextureStreaming::PendingRequests() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fRequests.size();
}

}  // namespace Quorv
