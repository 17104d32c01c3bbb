// The object service reads a peer's requests off the wire: any bytes as the
// peer's side of the exchange, with indices and kinds of any value, must be
// answered or end the exchange without reaching past a mesh's data (the test
// mesh's index list throws on an index it does not have).
#include "../SupplierFakes.h"

#include "syncengine/MeshAccessSupplier.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The peer's bytes in, the answers counted and dropped.
class ScriptedConnection : public Quorv::IConnection {
public:
    ScriptedConnection(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool Write(int32_t size, const void* data) override
    {
        fWritten += size > 0 && data ? size_t(size) : 0;
        return size >= 0;
    }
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
    size_t fWritten = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SupplierFakes::QuadObject object;
    auto connection = std::make_shared<ScriptedConnection>(data, size);
    Quorv::ServeObjectProvider(connection, object);
    return 0;
}
