// Expansion of routine rows into stub definitions. Include this, then a
// routine table; HostRoutines.cpp does so for the catalogue.
#pragma once

#include "HostRoutines.h"

#undef YD_ROUTINE
#undef YD_ROUTINE_LOCAL_OUT
// The missing result sits in a lambda, so its expression is evaluated only when the block or
// routine is absent. Going through Id<R> lets a pointer type be written as a functional cast, and
// an empty missing still compiles when R is void.
#define YD_ROUTINE(sel, name, R, missing, params, args)                                       \
  R JD_##name(CallBackBlock* block YD_LEADING_COMMA(params)) {                                \
    return YDFC::Routines::CallHostRoutine<sel, R YD_DECLTYPES(args)>(                        \
        block, []() -> R { return YDFC::Routines::Id<R>(missing); } YD_LEADING_COMMA(args)); \
  }
// The empty lambda suffices because yd_local is preset before the call. Rows refer to that local
// by name, so renaming it here breaks them.
#define YD_ROUTINE_LOCAL_OUT(sel, name, R, initial, params, args)                                            \
  R JD_##name(CallBackBlock* block YD_LEADING_COMMA(params)) {                                               \
    R yd_local = initial;                                                                                    \
    YDFC::Routines::CallHostRoutine<sel, void YD_DECLTYPES(args)>(block, []() {} YD_LEADING_COMMA(args)); \
    return yd_local;                                                                                         \
  }
