#include "session/Network.h"

#include "common/Verify.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <system_error>
#include <thread>

namespace Quorv {

namespace {

constexpr const char* kConnect = "Quorv::Network::Connect";
constexpr const char* kListen = "Quorv::Network::Listen";
constexpr const char* kListenerThread = "Quorv::Network::ListenerThread";
constexpr const char* kGetIP = "Quorv::Network::GetIP";
constexpr const char* kRead = "Quorv::Connection::Read";
constexpr const char* kWrite = "Quorv::Connection::Write";
// After the system had no descriptor (or memory) for an accept, the next try.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

bool ParseAddress(const char* text, int32_t port, sockaddr_in& address)
{
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    return text && port >= 0 && port <= 65535 && inet_pton(AF_INET, text, &address.sin_addr) == 1;
}

std::string DottedText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) ? std::string(text) : std::string();
}

// Waits until the socket is ready for `events`; false on time-out or error.
bool WaitFor(int socket, short events, int32_t timeoutMs)
{
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, timeoutMs > 0 ? timeoutMs : -1);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A connect that gives up after the time-out: the socket is non-blocking
// only while the connection is being made.
bool ConnectWithin(int socket, const sockaddr_in& address, int32_t timeoutMs)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EINPROGRESS || errno == EINTR) && WaitFor(socket, POLLOUT, timeoutMs)) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    return fcntl(socket, F_SETFL, flags) == 0 && connected;
}

}  // namespace

// ---- Connection ----

Connection::Connection(int64_t socket, int32_t receiveTimeoutMs)
    : fSocket(socket), fReceiveTimeoutMs(receiveTimeoutMs)
{
    // A peer that stops reading makes a send fail after the same time, so a
    // writer is never stalled by one peer.
    if (fSocket != kInvalidSocket && receiveTimeoutMs > 0) {
        timeval limit{};
        limit.tv_sec = receiveTimeoutMs / 1000;
        limit.tv_usec = (receiveTimeoutMs % 1000) * 1000;
        setsockopt(static_cast<int>(fSocket), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    }
}

Connection::~Connection()
{
    if (fSocket != kInvalidSocket)
        close(static_cast<int>(fSocket));
}

bool Connection::Write(int32_t size, const void* data)
{
    if (!VERIFYMSG(kWrite, __LINE__, fSocket != kInvalidSocket, "bad socket"))
        return false;
    if (size < 0 || (size > 0 && !data))
        return false;
    // A send may take only part of the block; the rest follows until all of
    // it is out. A peer that has gone makes the send fail, never the process.
    const char* at = static_cast<const char*>(data);
    for (int32_t left = size; left > 0;) {
        const ssize_t sent = send(static_cast<int>(fSocket), at, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (!VERIFYMSG(kWrite, __LINE__, sent > 0, "socket send fail"))
            return false;
        at += sent;
        left -= static_cast<int32_t>(sent);
    }
    return true;
}

bool Connection::Read(int32_t size, void* buffer)
{
    if (size == 0)
        return true;
    if (!VERIFYMSG(kRead, __LINE__, fSocket != kInvalidSocket, "bad socket"))
        return false;
    if (size < 0 || !buffer)
        return false;
    char* at = static_cast<char*>(buffer);
    for (int32_t left = size; left > 0;) {
        // A block that stops arriving fails after the receive time-out.
        if (!WaitFor(static_cast<int>(fSocket), POLLIN, fReceiveTimeoutMs))
            return false;
        const ssize_t received = recv(static_cast<int>(fSocket), at, static_cast<size_t>(left), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return false;  // the peer closed the connection, or an error
        at += received;
        left -= static_cast<int32_t>(received);
    }
    return true;
}

bool Connection::WaitForData()
{
    return fSocket != kInvalidSocket && WaitFor(static_cast<int>(fSocket), POLLIN, 0);
}

bool Connection::WaitForDataWithin(int32_t timeoutMs)
{
    return fSocket != kInvalidSocket && WaitFor(static_cast<int>(fSocket), POLLIN, timeoutMs > 0 ? timeoutMs : 1);
}

void Connection::Shutdown()
{
    if (fSocket != kInvalidSocket)
        shutdown(static_cast<int>(fSocket), SHUT_RDWR);
}

std::string Connection::GetPeerAddress()
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (fSocket == kInvalidSocket ||
        getpeername(static_cast<int>(fSocket), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET)
        return {};
    return DottedText(peer.sin_addr);
}

// ---- Network ----

// One listening socket, whether its thread still runs, and the threads that
// serve its accepted connections (kept to be joined, never detached: a
// serving thread uses what its callback captured).
struct Network::Listener {
    struct Served {
        std::thread thread;
        std::weak_ptr<IConnection> connection;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex lock;
    std::condition_variable ended;
    int socket = -1;
    bool running = true;
    bool stopping = false;
    std::vector<Served> served;
};

Network::Network(NetworkSettings settings) : fSettings(std::move(settings)) {}

Network::~Network()
{
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard<std::mutex> guard(fListenersLock);
        listeners.swap(fListeners);
    }
    // A shut-down socket makes the blocked accept fail, which ends the thread.
    for (const std::shared_ptr<Listener>& listener : listeners) {
        std::unique_lock<std::mutex> guard(listener->lock);
        listener->stopping = true;
        if (listener->socket >= 0)
            shutdown(listener->socket, SHUT_RDWR);
        listener->ended.wait(guard, [&] { return !listener->running; });
    }
    // The listener threads are gone: nobody adds a served thread any more.
    for (const std::shared_ptr<Listener>& listener : listeners) {
        for (Listener::Served& served : listener->served)
            if (std::shared_ptr<IConnection> connection = served.connection.lock())
                connection->Shutdown();
        for (Listener::Served& served : listener->served)
            if (served.thread.joinable())
                served.thread.join();
    }
}

std::shared_ptr<IConnection> Network::Connect(const char* address, int32_t port)
{
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (!VERIFYMSG(kConnect, __LINE__, handle >= 0, "Win socket fail"))
        return nullptr;
    sockaddr_in target{};
    const bool reached = ParseAddress(address, port, target) && ConnectWithin(handle, target, fSettings.connectTimeoutMs);
    if (!VERIFYMSG(kConnect, __LINE__, reached, "Win socket fail")) {
        // A connect that timed out could still complete later: the socket
        // goes, and the connection fails every transfer.
        close(handle);
        return std::make_shared<Connection>(Connection::kInvalidSocket, fSettings.receiveTimeoutMs);
    }
    return std::make_shared<Connection>(handle, fSettings.receiveTimeoutMs);
}

bool Network::Listen(int32_t port, ConnectionCallback callback)
{
    sockaddr_in local{};
    const bool address = ParseAddress(fSettings.listenAddress.c_str(), port, local);
    const int handle = address ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP) : -1;
    // Connections of an earlier listener on the port, still open or closing,
    // do not keep a new one from binding it (as on Windows); another
    // listener on it still does.
    const int reuse = 1;
    if (handle >= 0)
        setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const bool ready = handle >= 0 && bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
                       listen(handle, 10) == 0;
    if (!VERIFYMSG(kListen, __LINE__, ready, "Win socket fail")) {
        if (handle >= 0)
            close(handle);
        return false;
    }
    auto listener = std::make_shared<Listener>();
    listener->socket = handle;
    {
        std::lock_guard<std::mutex> guard(fListenersLock);
        fListeners.push_back(listener);
    }
    try {
        std::thread(&Network::ListenerThread, listener, std::move(callback), fSettings).detach();
    } catch (const std::system_error&) {
        // No thread: no listener (and nothing for the destructor to wait for).
        {
            std::lock_guard<std::mutex> guard(fListenersLock);
            std::erase(fListeners, listener);
        }
        close(handle);
        return VERIFYMSG(kListen, __LINE__, false, "listener thread fail");
    }
    return true;
}

void Network::ListenerThread(std::shared_ptr<Listener> listener, ConnectionCallback callback,
                             NetworkSettings settings)
{
    const size_t most = settings.maxConnections > 0 ? size_t(settings.maxConnections) : 1;
    for (;;) {
        const int accepted = accept4(listener->socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) {
            const int error = errno;
            // A peer that gave up before it was accepted, or a signal, does
            // not stop the listener.
            const bool stopping = [&] {
                std::lock_guard<std::mutex> guard(listener->lock);
                return listener->stopping;
            }();
            if (!stopping && (error == EINTR || error == ECONNABORTED))
                continue;
            // Out of descriptors or memory: the connections that end give
            // them back, and the listener tries again.
            if (!stopping && (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)) {
                std::this_thread::sleep_for(kAcceptRetry);
                continue;
            }
            if (!stopping)
                VERIFYMSG(kListenerThread, __LINE__, false, "Win socket fail");
            break;
        }
        auto connection = std::make_shared<Connection>(accepted, settings.receiveTimeoutMs);
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard<std::mutex> guard(listener->lock);
        // Threads that have finished are joined here, so a long-lived
        // listener keeps only the ones still serving.
        std::erase_if(listener->served, [](Listener::Served& served) {
            if (!served.done->load())
                return false;
            served.thread.join();
            return true;
        });
        // Past the cap the connection is closed unserved.
        if (listener->served.size() >= most)
            continue;
        // The thread takes its own copies of the callback and the connection;
        // one that cannot start leaves the connection closed.
        try {
            std::thread thread([serve = callback, connection, done]() mutable {
                serve(connection);
                connection.reset();
                done->store(true);
            });
            listener->served.push_back(Listener::Served{std::move(thread), connection, done});
        } catch (const std::system_error&) {
            VERIFYMSG(kListenerThread, __LINE__, false, "connection thread fail");
        }
        connection.reset();
    }
    callback = nullptr;
    std::lock_guard<std::mutex> guard(listener->lock);
    close(listener->socket);
    listener->socket = -1;
    listener->running = false;
    listener->ended.notify_all();
}

std::string Network::GetIP()
{
    char name[80] = {};
    if (!VERIFYMSG(kGetIP, __LINE__, gethostname(name, sizeof name - 1) == 0, "get local host name fail"))
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool resolved = getaddrinfo(name, nullptr, &hints, &found) == 0 && found;
    if (!VERIFYMSG(kGetIP, __LINE__, resolved, "bad host lookup")) {
        if (found)
            freeaddrinfo(found);
        return {};
    }
    const std::string text = DottedText(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr);
    freeaddrinfo(found);
    return text;
}

}  // namespace Quorv
