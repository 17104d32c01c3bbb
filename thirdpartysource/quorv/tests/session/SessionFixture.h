#pragma once
// Loopback helpers of the session tests: a free port, raw sockets for the far
// side, and a listener callback that hands accepted connections to the test.

#include "session/Network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace SessionFixture {

// A port nobody listens on right now.
inline int32_t FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    close(s);
    return ntohs(a.sin_port);
}

// A raw socket connected to address:port, or -1.
inline int RawConnect(const char* address, int32_t port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Connections accepted by a listener, in order.
class Accepted {
public:
    Quorv::ConnectionCallback Callback()
    {
        return [this](std::shared_ptr<Quorv::IConnection> connection) {
            std::lock_guard<std::mutex> guard(fLock);
            fConnections.push_back(std::move(connection));
            fArrived.notify_all();
        };
    }
    // The next accepted connection; null when none came within ten seconds.
    std::shared_ptr<Quorv::IConnection> Next()
    {
        std::unique_lock<std::mutex> guard(fLock);
        if (!fArrived.wait_for(guard, std::chrono::seconds(10), [&] { return !fConnections.empty(); }))
            return nullptr;
        auto next = fConnections.front();
        fConnections.pop_front();
        return next;
    }

private:
    std::mutex fLock;
    std::condition_variable fArrived;
    std::deque<std::shared_ptr<Quorv::IConnection>> fConnections;
};

}  // namespace SessionFixture
