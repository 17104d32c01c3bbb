#pragma once
// Makes the host's background GL context (which shares the main context's
// objects) current on a worker thread for the lifetime of the scope, and
// gives it back at its end. On the main thread, when not wanted, or when the
// host offers no background context, the scope does nothing.

namespace Quorv {

class ClientServices;
class ISystems;

class BackgroundContextScope {
public:
    BackgroundContextScope(const ISystems* systems, bool wanted);
    ~BackgroundContextScope();
    BackgroundContextScope(const BackgroundContextScope&) = delete;
    BackgroundContextScope& operator=(const BackgroundContextScope&) = delete;

    // The scope made the background context current and gives it back at its end.
    bool Acquired() const { return acquired; }

private:
    bool acquired = false;
    ClientServices* context = nullptr;
};

}  // namespace Quorv
