// The package program is built without exceptions, yet the standard library's
// compiled part throws: its allocation and its checks (a string too long, a
// position out of range) raise exceptions. On Windows, linking them statically
// brings in the unwinder, type information, the demangler and a formatted
// printer, three times the whole program; on Linux they are all the program
// would need of the shared C++ library, whose loading takes longer than the
// compile of a short line. Here they end the process instead, as the inline
// parts of the library already do when exceptions are off; a program that
// runs out of memory or breaks a library precondition has nothing left to
// save. Memory running out ends the run with its own error stop.
#include <cstdlib>
#include <new>

#include "app/avvio.h"

namespace {

[[noreturn]] void senza_memoria() {
  memoria_esaurita();
  std::abort();
}

}  // namespace

// Allocation: a failure ends the run with the error stop instead of
// throwing; the nothrow forms report it as the null pointer, as usual.
void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) senza_memoria();
  return p;
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return std::malloc(n == 0 ? 1 : n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The library's failed checks, under the names its compiled part calls.
// NOLINTBEGIN(bugprone-reserved-identifier)
namespace std {
void __throw_bad_exception() { abort(); }
void __throw_bad_alloc() { senza_memoria(); }
void __throw_bad_array_new_length() { senza_memoria(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { senza_memoria(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }
}  // namespace std
// NOLINTEND(bugprone-reserved-identifier)
