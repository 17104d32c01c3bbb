/*
 * Records labelled timing sections in whole seconds of a clock that starts at its first use.
 * Sections are only ever appended, so an index from BeginSection stays valid until EndSection
 * takes it.
 */
#include "common/DebugEngine.h"

#include <chrono>

namespace Quorv {

double ModuleClock()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now() - start).count()) / 1000.0;
}

uint64_t DebugEngine::BeginSection(const char* label)
{
    std::lock_guard<std::mutex> lock(fLock);
    // The cast drops the fraction, so 2.9 seconds is stored as 2. The end stays 0 while the
    // section is open.
    fSections.push_back({label, static_cast<int32_t>(ModuleClock()), 0});
    return fSections.size() - 1;
}

int32_t DebugEngine::EndSection(int64_t* index)
{
    if (index == nullptr)
        return 0;
    const int32_t now = static_cast<int32_t>(ModuleClock());
    std::lock_guard<std::mutex> lock(fLock);
    // An index that names no section ends nothing (it is never written past).
    if (*index < 0 || static_cast<uint64_t>(*index) >= fSections.size())
        return 0;
    fSections[static_cast<size_t>(*index)].fEnd = now;
    *index = -1;
    return now;
}

std::vector<DebugEngine::Section> DebugEngine::Sections() const
{
    std::lock_guard<std::mutex> lock(fLock);
    // The copy is made under the lock, so the caller can walk it while other threads add sections.
    return fSections;
}

}  // namespace Quorv
