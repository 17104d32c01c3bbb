// The numbered host routines: one JD_ stub per catalogue row.
//
// Rows live in routines/*.def, one row per stub form:
//   YD_ROUTINE(selector, Name, Result, Missing, (parameters), (routine arguments))
//     Missing is the stub's result when there is no block or no routine; empty
//     means the empty value of Result. The routine arguments are expressions
//     over the parameters: `&v` passes a by-address copy, a literal adds a
//     constant ([true], [false], [0]) and `block` passes the stub's own block.
//   YD_ROUTINE_LOCAL_OUT(selector, Name, Result, Initial, (parameters), (routine arguments))
//     The routine writes its output through `&yd_local`, a local preset to
//     Initial, which the stub answers (Initial when the routine is missing).
// The routine's signature is derived from the argument expressions, so both
// sides of the boundary compile against the same table.
#pragma once

#include <type_traits>
#include <utility>

#include "HostTypes.h"
#include "TXStringFwd.h"
#include "YDMacros.h"

extern CallBackBlock* gHostCallBack;

namespace YDFC::Routines {

template <class T>
using Id = std::type_identity_t<T>;

template <class R, class... A>
struct Sig {
  using Fn = R (*)(A...);
};
template <class F>
struct ReturnOf;
template <class R, class... A>
struct ReturnOf<R (*)(A...)> {
  using type = R;
};

// The one behaviour of every stub: look the routine up through the block the
// stub was given, keep gHostCallBack across the call (the host may re-enter
// the module), answer the missing result when there is no block or routine.
template <int32_t Selector, class R, class... A, class Missing>
inline R CallHostRoutine(CallBackBlock* block, Missing missing, A... args) {
  if (block == nullptr) return missing();
  void* entry = block->lookup(Selector);
  if (entry == nullptr) return missing();
  auto fn = reinterpret_cast<R (*)(A...)>(entry);
  CallBackBlock* held = gHostCallBack;
  if constexpr (std::is_void_v<R>) {
    fn(std::forward<A>(args)...);
    gHostCallBack = held;
  } else {
    R result = fn(std::forward<A>(args)...);
    gHostCallBack = held;
    return result;
  }
}

struct RoutineRow {
  int32_t selector;
  const char* stub;
};

}  // namespace YDFC::Routines

// Stub declarations.
#define YD_ROUTINE(sel, name, R, missing, params, args) R JD_##name(CallBackBlock* block YD_LEADING_COMMA(params));
#define YD_ROUTINE_LOCAL_OUT(sel, name, R, initial, params, args) \
  R JD_##name(CallBackBlock* block YD_LEADING_COMMA(params));
#include "AllRoutines.def"
#undef YD_ROUTINE
#undef YD_ROUTINE_LOCAL_OUT

void JD_SetHostCallBack(CallBackBlock* block);

// Per-row information both sides use: selector, stub name and the routine's
// function type. The host registers implementations against Info::<Name>::Fn,
// so a mismatch with the stub is a compile error. The expansion macros are
// named so that other tables (tests) can expand their rows the same way.
#define YD_ROUTINE_INFO(sel, name, R, missing, params, args)                                                 \
  auto name##_sig_(CallBackBlock* block YD_LEADING_COMMA(params))->YDFC::Routines::Sig<R YD_DECLTYPES(args)>; \
  struct name {                                                                                              \
    static constexpr int32_t selector = sel;                                                                 \
    static constexpr const char* stub = "JD_" #name;                                                         \
    using Fn = typename YDFC::Routines::ReturnOf<decltype(&name##_sig_)>::type::Fn;                         \
  };
#define YD_ROUTINE_INFO_LOCAL_OUT(sel, name, R, initial, params, args)                  \
  auto name##_sig_(CallBackBlock* block, R yd_local YD_LEADING_COMMA(params))           \
      ->YDFC::Routines::Sig<void YD_DECLTYPES(args)>;                                   \
  struct name {                                                                         \
    static constexpr int32_t selector = sel;                                            \
    static constexpr const char* stub = "JD_" #name;                                    \
    using Fn = typename YDFC::Routines::ReturnOf<decltype(&name##_sig_)>::type::Fn;    \
  };

namespace YDFC::Routines::Info {
#define YD_ROUTINE YD_ROUTINE_INFO
#define YD_ROUTINE_LOCAL_OUT YD_ROUTINE_INFO_LOCAL_OUT
#include "AllRoutines.def"
#undef YD_ROUTINE
#undef YD_ROUTINE_LOCAL_OUT

inline constexpr RoutineRow kAllRoutines[] = {
#define YD_ROUTINE(sel, name, R, missing, params, args) {sel, "JD_" #name},
#define YD_ROUTINE_LOCAL_OUT(sel, name, R, initial, params, args) {sel, "JD_" #name},
#include "AllRoutines.def"
#undef YD_ROUTINE
#undef YD_ROUTINE_LOCAL_OUT
    {-1, nullptr}};
}  // namespace YDFC::Routines::Info

// Class visibility as a switch over the host's per-class value (0: hidden).
inline bool JD_IsClassVisible(CallBackBlock* block, int32_t classIndex) {
  return JD_Selector266(block, classIndex) != 0;
}
inline void JD_SetClassVisible(CallBackBlock* block, int32_t classIndex, bool visible) {
  JD_Selector267(block, classIndex, visible ? 1 : 0);
}
// The width of a text's box, written through the address.
inline void JD_GetTextWidth(CallBackBlock* block, KDObjectHandle text, double* width) {
  JD_GetTextString(block, text, width);
}
// The routines under the names their callers use.
#include "HostRoutineNames.h"
