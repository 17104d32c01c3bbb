// Template bodies of the state stacks.
#include "common/Verify.h"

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
    // Values compare as values, field by field: a NaN never matches and
    // always reaches GL, and -0 matches +0.
    if (popped == below)
        return;
    // GL holds the popped value: record it so the setter sees the difference.
    stack.back() = popped;
    std::invoke(setter, manager, below);
}

}  // namespace Quorv
