// Template bodies of the state stacks.
#include "common/Verify.h"

#include <cstring>
#include <functional>
#include <type_traits>

namespace Quorv {

template <typename T, typename Setter>
std::invoke_result_t<Setter, GLStateMgr&, const T&> PushState(GLStateMgr& manager, std::vector<T>& stack,
                                                              const T& value, Setter setter)
{
    using Result = std::invoke_result_t<Setter, GLStateMgr&, const T&>;
    if (!VERIFYMSG("Quorv::PushState", 23, !stack.empty(), "Stack should initialize in LoadState"))
        return Result();
    T top = stack.back();
    stack.push_back(top);
    return std::invoke(setter, manager, value);
}

template <typename T, typename Setter>
void PopState(GLStateMgr& manager, std::vector<T>& stack, Setter setter)
{
    if (!VERIFYMSG("Quorv::PopState", 35, stack.size() >= 2, "state underflow"))
        return;
    T popped = stack.back();
    stack.pop_back();
    T below = stack.back();
    // Values compare by their bits: a float NaN matches itself, and -0 is
    // not +0. Records with padding compare the bits of their fields.
    if constexpr (std::is_floating_point_v<T> || std::has_unique_object_representations_v<T>) {
        if (std::memcmp(&popped, &below, sizeof(T)) == 0)
            return;
    } else if constexpr (requires { popped.BitEqual(below); }) {
        if (popped.BitEqual(below))
            return;
    } else if (popped == below) {
        return;
    }
    // GL holds the popped value: record it so the setter sees the difference.
    stack.back() = popped;
    std::invoke(setter, manager, below);
}

}  // namespace Quorv
