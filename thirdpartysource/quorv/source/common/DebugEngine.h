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

// The timing sections as the engine's parts see them, in slot order: begin
// a section, end one, switch on, query the switch.
class IDebugEngine {
public:
    virtual uint64_t BeginSection(const char* label) = 0;
    virtual int32_t EndSection(int64_t* index) = 0;
    virtual void SetFlag() = 0;
    virtual bool GetFlag() const = 0;

protected:
    ~IDebugEngine() = default;
};

class DebugEngine : public IDebugEngine {
public:
    struct Section {
        const char* fLabel = nullptr;  // the caller's text, not owned
        int32_t fStart = 0;  // whole seconds of the module clock
        int32_t fEnd = 0;
    };

    explicit DebugEngine(Systems* systems) : fSystems(systems) {}

    // Appends a section started now; answers its index.
    uint64_t BeginSection(const char* label) override;
    // Ends the section `*index` names now, sets the index to -1 and answers
    // the end time (0 for an index that names no section).
    int32_t EndSection(int64_t* index) override;
    void SetFlag() override { fFlag = true; }
    bool GetFlag() const override { return fFlag; }
    std::vector<Section> Sections() const;

private:
    mutable std::mutex fLock;
    std::vector<Section> fSections;
    Systems* fSystems;
    bool fFlag = false;
};

}  // namespace Quorv
