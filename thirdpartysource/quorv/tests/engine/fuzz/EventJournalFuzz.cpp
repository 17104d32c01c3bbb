// A journal is read back from disk: any text as the journal, with counts,
// identifiers and side-file names of any kind, must be replayed or skipped
// without reading past a buffer, allocating by an unchecked count or opening
// a file outside the journal's folder.
#include "syncengine/EventJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_sync_journal_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    {
        std::ofstream journal(folder + "sketajLog.txt", std::ios::binary | std::ios::trunc);
        journal.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    size_t events = 0;
    Quorv::ReplayJournal(folder, [&events](const Quorv::SceneEvent& event) {
        events += event.payload != nullptr;
    });
    return 0;
}
