#include "common/callproc.h"

namespace tq {

namespace {

inline CallArg s16(CallArg v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}
inline CallArg u16(CallArg v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
inline CallArg u8(CallArg v) {
    return static_cast<uint8_t>(v & 0xFF);
}

// The entry returns a 32-bit value in a pointer-sized register: the upper half is not part
// of the result, so only the low 32 bits are kept.
template <class... A> int32_t call(const void* fn, A... args) {
    if (!fn)
        return kCallProcUnavailable;
    using F = intptr_t (*)(A...);
    intptr_t r = reinterpret_cast<F>(const_cast<void*>(fn))(args...);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(r)));
}

} // namespace

int32_t CallProc0(const void* fn) {
    return call(fn);
}
int32_t CallProc1(const void* fn, CallArg a1) {
    return call(fn, a1);
}
int32_t CallProc2(const void* fn, CallArg a1, CallArg a2) {
    return call(fn, a1, a2);
}
int32_t CallProc3(const void* fn, CallArg a1, CallArg a2, CallArg a3) {
    return call(fn, a1, a2, a3);
}
int32_t CallProc4(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4) {
    return call(fn, a1, a2, a3, a4);
}
int32_t CallProc5(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5) {
    return call(fn, a1, a2, a3, a4, a5);
}
int32_t CallProc6(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6) {
    return call(fn, a1, a2, a3, a4, a5, a6);
}
int32_t CallProc7(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6, CallArg a7) {
    return call(fn, a1, a2, a3, a4, a5, a6, a7);
}
int32_t CallProc8(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                  CallArg a6, CallArg a7, CallArg a8) {
    return call(fn, a1, a2, a3, a4, a5, a6, a7, a8);
}
int32_t CallProc10(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                   CallArg a6, CallArg a7, CallArg a8, CallArg a9, CallArg a10) {
    return call(fn, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}
int32_t CallProc13(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                   CallArg a6, CallArg a7, CallArg a8, CallArg a9, CallArg a10, CallArg a11,
                   CallArg a12, CallArg a13) {
    return call(fn, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13);
}

int16_t CallProc1Short(const void* fn, CallArg a1) {
    if (!fn)
        return kCallProcUnavailableShort;
    using F = intptr_t (*)(CallArg);
    intptr_t r = reinterpret_cast<F>(const_cast<void*>(fn))(u16(a1));
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uintptr_t>(r) & 0xFFFF));
}

int32_t CallProc2B(const void* fn, CallArg a1, CallArg a2) {
    return call(fn, a1, u8(a2));
}
int32_t CallProc3B(const void* fn, CallArg a1, CallArg a2, CallArg a3) {
    return call(fn, a1, a2, u8(a3));
}
int32_t CallProc4B(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4) {
    return call(fn, a1, a2, a3, u8(a4));
}
int32_t CallProc5B(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5) {
    return call(fn, a1, a2, a3, a4, u8(a5));
}
int32_t CallProc4B1(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4) {
    return call(fn, u8(a1), a2, a3, a4);
}
int32_t CallProc2S(const void* fn, CallArg a1, CallArg a2) {
    return call(fn, a1, s16(a2));
}
int32_t CallProc3S2(const void* fn, CallArg a1, CallArg a2, CallArg a3) {
    return call(fn, a1, s16(a2), a3);
}
int32_t CallProc4S3(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4) {
    return call(fn, a1, a2, s16(a3), a4);
}
int32_t CallProc6S5(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6) {
    return call(fn, a1, a2, a3, a4, s16(a5), a6);
}
int32_t CallProc6S23(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                     CallArg a6) {
    return call(fn, a1, s16(a2), s16(a3), a4, a5, a6);
}
int32_t CallProc7S6(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7) {
    return call(fn, a1, a2, a3, a4, a5, s16(a6), a7);
}
int32_t CallProc7S357(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                      CallArg a6, CallArg a7) {
    return call(fn, a1, a2, s16(a3), a4, s16(a5), a6, s16(a7));
}
int32_t CallProc8S3(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7, CallArg a8) {
    return call(fn, a1, a2, s16(a3), a4, a5, a6, a7, a8);
}
int32_t CallProc8S7(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                    CallArg a6, CallArg a7, CallArg a8) {
    return call(fn, a1, a2, a3, a4, a5, a6, s16(a7), a8);
}
int32_t CallProc8S247(const void* fn, CallArg a1, CallArg a2, CallArg a3, CallArg a4, CallArg a5,
                      CallArg a6, CallArg a7, CallArg a8) {
    return call(fn, a1, s16(a2), a3, s16(a4), a5, a6, s16(a7), a8);
}

} // namespace tq
