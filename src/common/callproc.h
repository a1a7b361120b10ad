// Calls through entry points resolved at run time.
//
// A binding looks each entry point of its library up into a slot of its table (null when
// the entry or the library is missing) and calls it through one of these functions: with
// the address set they call the entry with the arguments in order and return its result;
// with a null address they call nothing and return kCallProcUnavailable, which callers treat
// as a failed call of the library function.
//
// Arguments and addresses are pointer-sized (handles and buffer addresses fit). The entry
// returns a 32-bit result, of which exactly those 32 bits are returned. Some members narrow
// chosen arguments for entries that declare 16-bit or 8-bit parameters: "S" arguments are
// the low 16 bits sign-extended, "B" arguments the low 8 bits zero-extended.
#pragma once

#include <cstdint>

namespace tq {

inline constexpr int32_t kCallProcUnavailable = -99999;
// The 16-bit member's result when unavailable: the low 16 bits of -99999.
inline constexpr int16_t kCallProcUnavailableShort = 31073;

using CallArg = intptr_t;

int32_t CallProc0(const void* fn);
int32_t CallProc1(const void* fn, CallArg a1);
int32_t CallProc2(const void* fn, CallArg a1, CallArg a2);
int32_t CallProc3(const void* fn, CallArg a1, CallArg a2, CallArg a3);
int32_t CallProc4(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4);
int32_t CallProc5(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5);
int32_t CallProc6(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6);
int32_t CallProc7(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6, CallArg a7);
int32_t CallProc8(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6, CallArg a7, CallArg a8);
int32_t CallProc10(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                   CallArg a6, CallArg a7, CallArg a8, CallArg a9, CallArg a10);
int32_t CallProc13(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                   CallArg a6, CallArg a7, CallArg a8, CallArg a9, CallArg a10, CallArg a11,
                   CallArg a12, CallArg a13);

// Argument 1 unsigned 16-bit; 16-bit result (htons, ntohs).
int16_t CallProc1Short(const void* fn, CallArg a1);
// 8-bit arguments.
int32_t CallProc2B(const void* fn, CallArg a1, CallArg a2);
int32_t CallProc3B(const void* fn, CallArg a1, CallArg a2, CallArg a3);
int32_t CallProc4B(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4);
int32_t CallProc5B(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5);
int32_t CallProc4B1(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4);
// 16-bit arguments.
int32_t CallProc2S(const void* fn, CallArg a1, CallArg a2);
int32_t CallProc3S2(const void* fn, CallArg a1, CallArg a2, CallArg a3);
int32_t CallProc4S3(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4);
int32_t CallProc6S5(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6);
int32_t CallProc6S23(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                     CallArg a6);
int32_t CallProc7S6(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7);
int32_t CallProc7S357(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                      CallArg a6, CallArg a7);
int32_t CallProc8S3(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7, CallArg a8);
int32_t CallProc8S7(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7, CallArg a8);
int32_t CallProc8S247(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                      CallArg a6, CallArg a7, CallArg a8);

// Entries that return a handle or an address (pointer-sized on this platform): the whole
// result, or kCallProcUnavailable when the address is null, as for the members above.
template <class... A> intptr_t CallProcPtr(const void* fn, A... args) {
    if (!fn)
        return kCallProcUnavailable;
    using F = intptr_t (*)(decltype(static_cast<CallArg>(args))...);
    return reinterpret_cast<F>(const_cast<void*>(fn))(static_cast<CallArg>(args)...);
}

} // namespace tq
