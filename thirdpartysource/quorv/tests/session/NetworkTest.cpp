// The session transport on loopback: blocks of exactly the asked size, the
// peer's close, the listen address, and the connect and receive time-outs.
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <fstream>
#include <future>

#include <array>
#include <thread>

using namespace Quorv;
using namespace SessionFixture;

namespace {

NetworkSettings Quick()
{
    NetworkSettings settings;
    settings.connectTimeoutMs = 300;
    settings.receiveTimeoutMs = 300;
    return settings;
}

}  // namespace

TEST(NetworkTest, ABlockArrivingInPiecesIsReadWholeAndLongerInputStaysForTheNextRead)
{
    Accepted accepted;
    Network network(Quick());
    const int32_t port = FreePort();
    ASSERT_TRUE(network.Listen(port, accepted.Callback()));
    std::shared_ptr<IConnection> client = network.Connect("127.0.0.1", port);
    ASSERT_NE(client, nullptr);
    std::shared_ptr<IConnection> server = accepted.Next();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetPeerAddress(), "127.0.0.1");
    EXPECT_EQ(client->GetPeerAddress(), "127.0.0.1");

    // 24 bytes in three pieces, the reader already waiting.
    std::array<uint8_t, 24> block{};
    bool read = false;
    std::thread reader([&] { read = server->Read(24, block.data()); });
    for (uint8_t piece = 0; piece < 3; ++piece) {
        const std::array<uint8_t, 8> bytes{uint8_t(piece * 8), 1, 2, 3, 4, 5, 6, uint8_t(piece * 8 + 7)};
        ASSERT_TRUE(client->Write(8, bytes.data()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[8], 8);
    EXPECT_EQ(block[16], 16);
    EXPECT_EQ(block[23], 23);

    // Twelve bytes sent, eight asked for: the other four wait for the next read.
    const std::array<int32_t, 3> words{7, -8, 9};
    ASSERT_TRUE(client->Write(12, words.data()));
    int32_t two[2] = {0, 0};
    ASSERT_TRUE(server->Read(8, two));
    EXPECT_EQ(two[0], 7);
    EXPECT_EQ(two[1], -8);
    int32_t last = 0;
    ASSERT_TRUE(server->Read(4, &last));
    EXPECT_EQ(last, 9);

    // A block that stops half way fails after the receive time-out.
    ASSERT_TRUE(client->Write(4, &last));
    int64_t wide = 0;
    EXPECT_FALSE(server->Read(8, &wide));

    // Zero bytes need no socket at all; a negative size is refused.
    EXPECT_TRUE(server->Read(0, nullptr));
    EXPECT_TRUE(client->Write(0, nullptr));
    EXPECT_FALSE(server->Read(-4, &last));
    EXPECT_FALSE(client->Write(-4, &last));
}

TEST(NetworkTest, AReadAfterThePeerHasGoneFailsAtOnceAndAWriteFailsWithoutKillingTheProcess)
{
    Accepted accepted;
    NetworkSettings patient;
    patient.receiveTimeoutMs = 0;  // a read that waited for the time-out would hang the test
    Network network(patient);
    const int32_t port = FreePort();
    ASSERT_TRUE(network.Listen(port, accepted.Callback()));
    std::shared_ptr<IConnection> client = network.Connect("127.0.0.1", port);
    std::shared_ptr<IConnection> server = accepted.Next();
    ASSERT_NE(server, nullptr);
    const int32_t value = 5;
    ASSERT_TRUE(client->Write(4, &value));
    client.reset();  // closes the socket
    int32_t got = 0;
    EXPECT_TRUE(server->Read(4, &got)) << "what was sent before the close still arrives";
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(server->Read(4, &got));
    EXPECT_FALSE(server->Read(4, &got)) << "and never waits again";
    // Writing to the gone peer: the first send may still be taken, a later one fails.
    std::vector<uint8_t> big(1 << 16, 1);
    bool failed = false;
    for (int i = 0; i < 64 && !failed; ++i)
        failed = !server->Write(static_cast<int32_t>(big.size()), big.data());
    EXPECT_TRUE(failed);
}

TEST(NetworkTest, ListenersBindLoopbackOrTheAddressTheSettingsNameAndRefuseWhatTheyCannotBind)
{
    EXPECT_EQ(NetworkSettings{}.listenAddress, "127.0.0.1");
    {
        Accepted accepted;
        Network network(Quick());
        const int32_t port = FreePort();
        ASSERT_TRUE(network.Listen(port, accepted.Callback()));
        // Loopback only: the same port at another loopback address is not served.
        EXPECT_EQ(RawConnect("127.0.0.2", port), -1);
        // A port in use is refused and starts no listener.
        Accepted other;
        EXPECT_FALSE(network.Listen(port, other.Callback()));
        const int raw = RawConnect("127.0.0.1", port);
        ASSERT_GE(raw, 0);
        EXPECT_NE(accepted.Next(), nullptr);
        close(raw);
    }
    {
        Accepted accepted;
        NetworkSettings settings = Quick();
        settings.listenAddress = "127.0.0.2";
        Network network(settings);
        const int32_t port = FreePort();
        ASSERT_TRUE(network.Listen(port, accepted.Callback()));
        EXPECT_EQ(RawConnect("127.0.0.1", port), -1);
        std::shared_ptr<IConnection> client = network.Connect("127.0.0.2", port);
        ASSERT_NE(accepted.Next(), nullptr);
        EXPECT_EQ(client->GetPeerAddress(), "127.0.0.2");
    }
    // Addresses and ports that cannot be bound.
    for (const char* address : {"", "localhost", "999.1.1.1", "127.0.0", "::1", "0.0.0.0 "}) {
        NetworkSettings settings = Quick();
        settings.listenAddress = address;
        Network network(settings);
        Accepted accepted;
        EXPECT_FALSE(network.Listen(FreePort(), accepted.Callback())) << address;
    }
    Network network(Quick());
    Accepted accepted;
    EXPECT_FALSE(network.Listen(70000, accepted.Callback()));
    EXPECT_FALSE(network.Listen(-1, accepted.Callback()));
}

TEST(NetworkTest, AConnectionThatCannotBeMadeFailsItsFirstTransfer)
{
    Network network(Quick());
    const int32_t value = 1;
    int32_t got = 0;
    // Nobody listens on the port.
    std::shared_ptr<IConnection> refused = network.Connect("127.0.0.1", FreePort());
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->Write(4, &value));
    EXPECT_FALSE(refused->Read(4, &got));
    EXPECT_EQ(refused->GetPeerAddress(), "");
    // Texts that are not a dotted address, and ports out of range.
    for (const char* address : {"localhost", "1.2.3", "", "127.0.0.1:80"})
        EXPECT_FALSE(network.Connect(address, 80)->Write(4, &value)) << address;
    EXPECT_FALSE(network.Connect(nullptr, 80)->Write(4, &value));
    EXPECT_FALSE(network.Connect("127.0.0.1", 65536)->Write(4, &value));

    // A listener whose queue is full takes no more connections: the connect
    // gives up after its time-out, and the socket it was making goes with it.
    const int full = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(full, 0), 0);
    socklen_t length = sizeof a;
    getsockname(full, reinterpret_cast<sockaddr*>(&a), &length);
    const int32_t port = ntohs(a.sin_port);
    const int first = RawConnect("127.0.0.1", port);
    ASSERT_GE(first, 0);
    std::shared_ptr<IConnection> late = network.Connect("127.0.0.1", port);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->Write(4, &value));
    close(first);
    close(full);
}

TEST(NetworkTest, DestroyingTheNetworkEndsItsConnectionsAndJoinsTheirThreads)
{
    const int32_t port = FreePort();
    int raw = -1;
    // The serving thread uses what its callback captured; it must be gone
    // when the network is.
    bool readFailed = false;
    bool returned = false;
    {
        Network network(Quick());
        std::promise<void> reading;
        ASSERT_TRUE(network.Listen(port, [&](std::shared_ptr<IConnection> connection) {
            reading.set_value();
            int32_t got = 0;
            readFailed = !connection->WaitForData() || !connection->Read(4, &got);
            returned = true;
        }));
        raw = RawConnect("127.0.0.1", port);
        ASSERT_GE(raw, 0);
        reading.get_future().wait();
    }
    EXPECT_TRUE(returned) << "the serving thread was joined";
    EXPECT_TRUE(readFailed) << "its blocked wait ended with the connection";
    EXPECT_EQ(RawConnect("127.0.0.1", port), -1) << "the port is free again";
    char byte = 0;
    EXPECT_EQ(recv(raw, &byte, 1, 0), 0) << "the peer sees the connection closed";
    close(raw);
    // The port can be listened on again.
    Accepted accepted;
    Network again(Quick());
    EXPECT_TRUE(again.Listen(port, accepted.Callback()));
}

// Whether the peer closed the raw connection within the time.
bool ClosedWithin(int s, int ms)
{
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char byte = 0;
    return recv(s, &byte, 1, 0) == 0;
}

TEST(NetworkTest, ConnectionsPastTheCapAreClosedAndTheListenerGoesOn)
{
    NetworkSettings settings = Quick();
    settings.maxConnections = 3;
    Network network(settings);
    const int32_t port = FreePort();
    std::atomic<int> served{0};
    ASSERT_TRUE(network.Listen(port, [&](std::shared_ptr<IConnection> connection) {
        ++served;
        connection->WaitForData();  // until the peer goes
    }));
    std::vector<int> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(RawConnect("127.0.0.1", port));
    for (int i = 0; i < 200 && served.load() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(served.load(), 3);
    const int refused = RawConnect("127.0.0.1", port);
    ASSERT_GE(refused, 0);
    EXPECT_TRUE(ClosedWithin(refused, 3000)) << "the fourth is closed at once";
    close(refused);
    EXPECT_EQ(served.load(), 3);
    // One ends: there is room again.
    close(held[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    held[0] = RawConnect("127.0.0.1", port);
    for (int i = 0; i < 200 && served.load() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(served.load(), 4);
    for (int s : held)
        close(s);
}

TEST(NetworkDeathTest, AConnectionWhoseThreadCannotStartIsClosedAndTheListenerGoesOn)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space past any limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int32_t port = FreePort();
            std::atomic<int> served{0};
            Network network(Quick());
            if (!network.Listen(port, [&](std::shared_ptr<IConnection> connection) {
                    ++served;
                    connection->WaitForData();
                }))
                _exit(10);
            // The first connection holds its thread, so no finished thread's
            // stack is there to be used again.
            const int first = RawConnect("127.0.0.1", port);
            for (int i = 0; i < 200 && served.load() < 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (served.load() != 1)
                _exit(11);
            // No address space left for another thread's stack.
            long sizeKb = 0;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmSize:", 0) == 0)
                    sizeKb = std::stol(line.substr(7));
            rlimit saved{};
            getrlimit(RLIMIT_AS, &saved);
            rlimit tight = saved;
            tight.rlim_cur = rlim_t(sizeKb + 1024) * 1024;
            if (setrlimit(RLIMIT_AS, &tight) != 0)
                _exit(12);
            const int second = RawConnect("127.0.0.1", port);
            if (!ClosedWithin(second, 3000))
                _exit(13);
            setrlimit(RLIMIT_AS, &saved);
            const int third = RawConnect("127.0.0.1", port);
            for (int i = 0; i < 200 && served.load() < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (served.load() != 2)
                _exit(14);
            close(first);
            close(second);
            close(third);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(NetworkTest, TheLocalAddressIsDottedText)
{
    Network network;
    const std::string ip = network.GetIP();
    in_addr parsed{};
    // A machine whose name does not resolve answers empty.
    EXPECT_TRUE(ip.empty() || inet_pton(AF_INET, ip.c_str(), &parsed) == 1) << ip;
}
