// The C++20 coroutine names, also where the standard library still has them only as experimental
// (libc++ 13, which the WebAssembly toolchain brings): the compiler supports coroutines there, and the
// experimental types are the same ones under another namespace.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
