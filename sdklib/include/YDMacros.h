// Preprocessor helpers for the catalogue tables (.def files).
#pragma once

#define YD_PARENS ()
#define YD_EXPAND(...) YD_EXPAND4(YD_EXPAND4(YD_EXPAND4(YD_EXPAND4(__VA_ARGS__))))
#define YD_EXPAND4(...) YD_EXPAND3(YD_EXPAND3(YD_EXPAND3(YD_EXPAND3(__VA_ARGS__))))
#define YD_EXPAND3(...) YD_EXPAND2(YD_EXPAND2(YD_EXPAND2(YD_EXPAND2(__VA_ARGS__))))
#define YD_EXPAND2(...) YD_EXPAND1(YD_EXPAND1(YD_EXPAND1(YD_EXPAND1(__VA_ARGS__))))
#define YD_EXPAND1(...) __VA_ARGS__

// YD_FOR_EACH(m, a, b, c) -> m(a) m(b) m(c)
#define YD_FOR_EACH(macro, ...) __VA_OPT__(YD_EXPAND(YD_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define YD_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(YD_FOR_EACH_AGAIN YD_PARENS(macro, __VA_ARGS__))
#define YD_FOR_EACH_AGAIN() YD_FOR_EACH_HELPER

#define YD_UNPAREN(...) __VA_ARGS__
// (a, b) -> , a, b      () -> nothing
#define YD_LEADING_COMMA_(...) __VA_OPT__(, ) __VA_ARGS__
#define YD_LEADING_COMMA(list) YD_LEADING_COMMA_ list
// , decltype(a) for each argument expression
#define YD_COMMA_DECLTYPE(a) , decltype(a)
#define YD_DECLTYPES_(...) YD_FOR_EACH(YD_COMMA_DECLTYPE, __VA_ARGS__)
#define YD_DECLTYPES(list) YD_DECLTYPES_ list
