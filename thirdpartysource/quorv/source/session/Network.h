#pragma once
// The transport of engine sessions: TCP over IPv4. `Network` opens listening
// and connecting sockets; a `Connection` moves fixed-size blocks of bytes over
// one connected socket. Every session message is a sequence of such blocks;
// the transport knows nothing about the messages.
//
// Listeners bind the loopback address unless the settings name another one,
// connects and receives give up after the settings' time-outs, and a read
// takes exactly the block the caller asks for, never more. The loopback
// default and the 30 s receive time-out are safety choices: a session is
// not reachable from other machines unless asked for, and a peer that stops
// sending cannot hold a handler thread forever.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quorv {

// Set once when the network is made.
struct NetworkSettings {
    std::string listenAddress = "127.0.0.1";  // dotted IPv4 that listeners bind
    int32_t connectTimeoutMs = 5000;           // 0 or less: the system's own time-out
    int32_t receiveTimeoutMs = 30000;          // a block not complete by then fails; 0 or less: wait
    // Connections one listener serves at a time (each on a thread of its
    // own); one more is closed as soon as it is accepted. Room for a full
    // session of 1,024 participants and the peers still joining.
    int32_t maxConnections = 1088;
    // A session host closes a connection that has not joined by then.
    int32_t joinTimeoutMs = 10000;
};

class IConnection {
public:
    virtual ~IConnection() = default;
    // One block of `size` bytes.
    virtual bool Write(int32_t size, const void* data) = 0;
    // Exactly `size` bytes into `buffer`; 0 answers true at once.
    virtual bool Read(int32_t size, void* buffer) = 0;
    // The peer's dotted IPv4 address.
    virtual std::string GetPeerAddress() = 0;
    // Waits, without a time-out, until a block starts to arrive or the
    // connection ends (false then): how a handler waits for the next message,
    // whose blocks are then read under the receive time-out.
    virtual bool WaitForData() { return true; }
    // The same within `timeoutMs` (false also when nothing came by then).
    virtual bool WaitForDataWithin(int32_t timeoutMs) { (void)timeoutMs; return WaitForData(); }
    // Ends every transfer on the connection, also one blocked in another
    // thread, which then fails.
    virtual void Shutdown() {}
};

using ConnectionCallback = std::function<void(std::shared_ptr<IConnection>)>;

class INetwork {
public:
    virtual ~INetwork() = default;
    virtual std::shared_ptr<IConnection> Connect(const char* address, int32_t port) = 0;
    virtual bool Listen(int32_t port, ConnectionCallback callback) = 0;
    virtual std::string GetIP() = 0;
};

class Connection : public IConnection {
public:
    static constexpr int64_t kInvalidSocket = -1;

    // Takes ownership of the socket (kInvalidSocket: a connection that fails
    // every transfer).
    Connection(int64_t socket, int32_t receiveTimeoutMs);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Write(int32_t size, const void* data) override;
    bool Read(int32_t size, void* buffer) override;
    std::string GetPeerAddress() override;
    bool WaitForData() override;
    bool WaitForDataWithin(int32_t timeoutMs) override;
    void Shutdown() override;

private:
    int64_t fSocket;
    int32_t fReceiveTimeoutMs;
};

class Network : public INetwork {
public:
    explicit Network(NetworkSettings settings = {});
    // Stops the listeners it started, ends the connections they accepted and
    // waits until the listener threads and the threads serving those
    // connections are gone (connections made by Connect live on with their
    // holders). Never called from a serving thread.
    ~Network() override;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // A connection to the address and port; null when no socket can be made,
    // a connection that fails every transfer when the peer cannot be reached.
    std::shared_ptr<IConnection> Connect(const char* address, int32_t port) override;
    // Listens on the port at the settings' address; every accepted connection
    // is served by the callback on a thread of its own, up to the settings'
    // number of connections at a time. A connection past that number, or one
    // whose thread cannot be started, is closed and the listener goes on; so
    // it does when the system has no descriptor left for the next one. False
    // when the port cannot be listened on or the listener's thread cannot
    // start.
    bool Listen(int32_t port, ConnectionCallback callback) override;
    std::string GetIP() override;

    const NetworkSettings& Settings() const { return fSettings; }

private:
    struct Listener;
    static void ListenerThread(std::shared_ptr<Listener> listener, ConnectionCallback callback,
                               NetworkSettings settings);

    NetworkSettings fSettings;
    std::mutex fListenersLock;
    std::vector<std::shared_ptr<Listener>> fListeners;
};

}  // namespace Quorv
