// The pulling side of the object exchange reads a peer's answers off the
// wire: any bytes as the serving side's answers, with counts, keys and
// messages of any value, must be taken or fail the exchange without growing
// past the session's bounds.
#include "../RemoteFakes.h"

#include "session/SessionReceivers.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The peer's bytes in, the requests dropped.
class ScriptedConnection : public Quorv::IConnection {
public:
    ScriptedConnection(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool Write(int32_t size, const void* data) override { return size >= 0 && (size == 0 || data); }
    bool Read(int32_t size, void* buffer) override
    {
        if (size < 0 || fSize - fAt < size_t(size))
            return false;
        std::memcpy(buffer, fData + fAt, size_t(size));
        fAt += size_t(size);
        return true;
    }
    std::string GetPeerAddress() override { return "127.0.0.1"; }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fAt = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RemoteFakes::RecordingEngine engine;
    Quorv::ObjectProviderReceiver receiver(std::make_shared<ScriptedConnection>(data, size));
    receiver.SetFetchMeshesInFull(size > 0 && (data[0] & 1));
    engine.Sync()(&receiver);
    receiver.FetchAll();
    return 0;
}
