// The background context scope with a host whose background context is a
// real EGL context sharing the main one's objects.
#include "GLTestContext.h"

#include "common/ClientServices.h"
#include "common/Systems.h"
#include "gl/BackgroundContextScope.h"

#include <atomic>
#include <thread>

namespace {

using namespace Quorv;
using QuorvTest::GLTest;
using QuorvTest::ClientEntry;
using QuorvTest::LogCapture;

// Checks when a scope asks its host for the background context and when it gives it back. The host
// counts both kinds of call, and the tests compare those counts with what Acquired() answers and,
// in some cases, with the log. Scopes meant to acquire run on worker threads, since a scope on the
// main thread is expected to stay inactive. Each test joins its workers before it reads the
// counts.
class SharedContextHost : public ClientServices {
public:
    explicit SharedContextHost(bool refuse = false) : fRefuse(refuse)
    {
        fBackground = Platform::HeadlessGLContext::Create(nullptr, &QuorvTest::SharedContext());
    }
    bool OffersBackgroundContext() override { return true; }
    bool ActivateBackgroundContext(bool release) override
    {
        if (release) {
            ++releases;
            return Platform::HeadlessGLContext::ReleaseCurrent();
        }
        // Counted before the attempt, so a refused activation is still seen by the tests.
        ++activations;
        // A refusing host stops here before MakeCurrent, so the calling thread's current context
        // is left as it was.
        return !fRefuse && fBackground && fBackground->MakeCurrent();
    }
    std::atomic<int> activations{0};
    std::atomic<int> releases{0};

private:
    bool fRefuse;
    std::unique_ptr<Platform::HeadlessGLContext> fBackground;
};

class BackgroundContextScopeTest : public GLTest {
protected:
    // Joins before returning, so work may capture the test's locals by reference and its results
    // can be read straight afterwards.
    template <typename F>
    void OnWorker(F work)
    {
        std::thread worker(work);
        worker.join();
    }
};

TEST_F(BackgroundContextScopeTest, WorkerMakesGLObjectsTheMainContextSees)
{
    SharedContextHost host;
    Systems systems;
    // Declared after the host and the systems, so it is destroyed before either of them.
    ClientEntry entry(systems, &host);
    systems.SetBackgroundContextAvailable(true);
    GLuint made = 0;
    OnWorker([&] {
        EXPECT_EQ(Platform::GetCurrentContext(), nullptr);
        {
            BackgroundContextScope scope(&systems, true);
            EXPECT_TRUE(scope.Acquired());
            GL::GenTextures(1, &made);
            // A generated name becomes a texture object only once it is bound; without this the
            // glIsTexture check below would fail.
            GL::BindTexture(GL::TextureTarget::TEXTURE_2D, made);
            // Completes the worker's commands before the main context looks at the shared texture.
            GL::Finish();
        }
        EXPECT_EQ(Platform::GetCurrentContext(), nullptr) << "given back at the end of the scope";
    });
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.releases, 1);
    EXPECT_TRUE(glIsTexture(made)) << "shared with the main context";
    glDeleteTextures(1, &made);
}

TEST_F(BackgroundContextScopeTest, InactiveCasesMakeNoHostCallAndReportNothing)
{
    LogCapture log;
    SharedContextHost host;
    Systems systems;
    ClientEntry entry(systems, &host);
    {
        BackgroundContextScope notAvailable(&systems, true);  // flag still false
        BackgroundContextScope nullSystems(nullptr, true);
        EXPECT_FALSE(notAvailable.Acquired());
    }
    systems.SetBackgroundContextAvailable(true);
    {
        // The context is now available and wanted, so the thread is the only reason left for not
        // acquiring it.
        BackgroundContextScope onMainThread(&systems, true);
        EXPECT_FALSE(onMainThread.Acquired());
    }
    // Here the thread and the availability would allow it, and only the second argument turns the
    // scope off.
    OnWorker([&] { BackgroundContextScope notWanted(&systems, false); });
    EXPECT_EQ(host.activations, 0);
    EXPECT_EQ(host.releases, 0);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(BackgroundContextScopeTest, RefusedActivationIsReportedOnceAndNotReleased)
{
    LogCapture log;
    SharedContextHost host(/*refuse=*/true);
    Systems systems;
    ClientEntry entry(systems, &host);
    systems.SetBackgroundContextAvailable(true);
    OnWorker([&] {
        BackgroundContextScope scope(&systems, true);
        EXPECT_FALSE(scope.Acquired());
    });
    EXPECT_EQ(host.activations, 1);
    EXPECT_EQ(host.releases, 0);
    // Compares the whole log, so a second report or any other message would also fail the test.
    EXPECT_EQ(log.Text(), "DANGER: Background context not setup appropriately!!! "
                          "Quorv::BackgroundContextScope::BackgroundContextScope#2580\r\n");
}

TEST_F(BackgroundContextScopeTest, TwoWorkersEachActivateAndRelease)
{
    // One host per worker, as a GL context can be current on only one thread at a time and the two
    // scopes may overlap.
    SharedContextHost first, second;
    Systems a, b;
    ClientEntry entryA(a, &first), entryB(b, &second);
    a.SetBackgroundContextAvailable(true);
    b.SetBackgroundContextAvailable(true);
    std::thread one([&] { BackgroundContextScope scope(&a, true); EXPECT_TRUE(scope.Acquired()); });
    std::thread two([&] { BackgroundContextScope scope(&b, true); EXPECT_TRUE(scope.Acquired()); });
    one.join();
    two.join();
    EXPECT_EQ(first.activations + second.activations, 2);
    EXPECT_EQ(first.releases + second.releases, 2);
}

}  // namespace
