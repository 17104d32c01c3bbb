#pragma once
// The engine's timing sections for the console, and the module's clock.

#include <cstdint>
#include <mutex>
#include <vector>

namespace Quorv {

class Systems;

// Seconds since the first call, in steps of one millisecond, from the
// steady clock; the start is taken once, thread-safely.
double ModuleClock();

class DebugEngine {
public:
    struct Section {
        uint64_t fLabel = 0;
        int32_t fStart = 0;  // whole seconds of the module clock
        int32_t fEnd = 0;
    };

    explicit DebugEngine(Systems* systems) : fSystems(systems) {}

    // Appends a section started now; answers its index.
    uint64_t BeginSection(uint64_t label);
    // Ends the section `*index` names now, sets the index to -1 and answers
    // the end time (0 for an index that names no section).
    int32_t EndSection(int64_t* index);
    void SetFlag() { fFlag = true; }
    bool GetFlag() const { return fFlag; }
    std::vector<Section> Sections() const;

private:
    mutable std::mutex fLock;
    std::vector<Section> fSections;
    Systems* fSystems;
    bool fFlag = false;
};

}  // namespace Quorv
