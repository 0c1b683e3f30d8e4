#pragma once

// The C++20 coroutine names in std, wherever they live. libc++ 13 (Emscripten 3.1.6) has them
// only in <experimental/coroutine>; clang then needs std::experimental's traits and warns that
// they are deprecated, which is silenced here once for every file that includes this header.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
