/*
 * Calls entries through untyped addresses with the CallProc family and checks what reaches the
 * entry and what comes back. A table pairs each listed member with a recording entry of the same
 * arity, a lambda that gives them one common signature, and a string saying how the arguments are
 * narrowed. The recorder stores its arguments in gSeen and returns gResult, so a test sets
 * gResult, makes the call and then reads gSeen. Both are globals shared by the tests, and each
 * call of a recorder overwrites gSeen.
 */
#include "common/callproc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using tq::CallArg;

namespace {

std::vector<CallArg> gSeen;
intptr_t gResult = 0;

// An entry of any arity that records what it was given.
template <class... A> intptr_t record(A... a) {
    // The braces keep the order of the parameters, so gSeen[0] is the first argument. With no
    // arguments the list is empty and so is gSeen, as CallProc0 needs.
    gSeen = {static_cast<CallArg>(a)...};
    return gResult;
}

// The index values do not matter, just their number: the cast gives each one the type CallArg. For
// N = 2 the result is the address of record<CallArg, CallArg>.
template <std::size_t... I> const void* recorderOf(std::index_sequence<I...>) {
    return reinterpret_cast<const void*>(&record<decltype(static_cast<CallArg>(I))...>);
}
template <std::size_t N> const void* recorder() {
    return recorderOf(std::make_index_sequence<N>{});
}

// One row of the table. `narrowing` needs one character for each argument of the entry, and the
// test compares the two lengths before it indexes the string.
struct Member {
    const char* name;
    const void* entry;
    // How each argument arrives: '.' as given, 'S' low 16 bits signed, 'B' low 8 bits,
    // 'U' low 16 bits unsigned.
    std::string narrowing;
    // Takes the entry and an argument array, so one loop can drive members of different arity. The
    // array must hold at least as many values as the member takes.
    std::function<int64_t(const void*, const CallArg*)> call;
};

// Works out the expected value independently of the members under test. For 0x18001, 'S' gives
// -32767, 'B' gives 1, 'U' gives 0x8001 and '.' leaves it whole.
CallArg arrived(CallArg v, char how) {
    switch (how) {
    case 'S':
        return static_cast<int16_t>(v & 0xFFFF);
    case 'B':
        return v & 0xFF;
    case 'U':
        return v & 0xFFFF;
    default:
        return v;
    }
}

std::vector<Member> members() {
    using namespace tq;
    // The digits after S or B are one-based positions of the narrowed arguments: CallProc7S357 has
    // "..S.S.S". Without digits it is the last one, as in CallProc3B with "..B". A new member
    // needs a recorder of its own arity, because a call through a mismatched function type is
    // undefined.
    return {
        {"CallProc0", recorder<0>(), "", [](auto f, auto) { return CallProc0(f); }},
        {"CallProc1", recorder<1>(), ".", [](auto f, auto a) { return CallProc1(f, a[0]); }},
        {"CallProc2", recorder<2>(), "..", [](auto f, auto a) { return CallProc2(f, a[0], a[1]); }},
        {"CallProc3", recorder<3>(), "...",
         [](auto f, auto a) { return CallProc3(f, a[0], a[1], a[2]); }},
        {"CallProc4", recorder<4>(), "....",
         [](auto f, auto a) { return CallProc4(f, a[0], a[1], a[2], a[3]); }},
        {"CallProc5", recorder<5>(), ".....",
         [](auto f, auto a) { return CallProc5(f, a[0], a[1], a[2], a[3], a[4]); }},
        {"CallProc6", recorder<6>(), "......",
         [](auto f, auto a) { return CallProc6(f, a[0], a[1], a[2], a[3], a[4], a[5]); }},
        {"CallProc7", recorder<7>(), ".......",
         [](auto f, auto a) { return CallProc7(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {"CallProc8", recorder<8>(), "........",
         [](auto f, auto a) {
             return CallProc8(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
         }},
        {"CallProc10", recorder<10>(), "..........",
         [](auto f, auto a) {
             return CallProc10(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
         }},
        {"CallProc13", recorder<13>(), ".............",
         [](auto f, auto a) {
             return CallProc13(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                               a[11], a[12]);
         }},
        {"CallProc2B", recorder<2>(), ".B",
         [](auto f, auto a) { return CallProc2B(f, a[0], a[1]); }},
        {"CallProc3B", recorder<3>(), "..B",
         [](auto f, auto a) { return CallProc3B(f, a[0], a[1], a[2]); }},
        {"CallProc4B", recorder<4>(), "...B",
         [](auto f, auto a) { return CallProc4B(f, a[0], a[1], a[2], a[3]); }},
        {"CallProc5B", recorder<5>(), "....B",
         [](auto f, auto a) { return CallProc5B(f, a[0], a[1], a[2], a[3], a[4]); }},
        {"CallProc4B1", recorder<4>(), "B...",
         [](auto f, auto a) { return CallProc4B1(f, a[0], a[1], a[2], a[3]); }},
        {"CallProc2S", recorder<2>(), ".S",
         [](auto f, auto a) { return CallProc2S(f, a[0], a[1]); }},
        {"CallProc3S2", recorder<3>(), ".S.",
         [](auto f, auto a) { return CallProc3S2(f, a[0], a[1], a[2]); }},
        {"CallProc4S3", recorder<4>(), "..S.",
         [](auto f, auto a) { return CallProc4S3(f, a[0], a[1], a[2], a[3]); }},
        {"CallProc6S5", recorder<6>(), "....S.",
         [](auto f, auto a) { return CallProc6S5(f, a[0], a[1], a[2], a[3], a[4], a[5]); }},
        {"CallProc6S23", recorder<6>(), ".SS...",
         [](auto f, auto a) { return CallProc6S23(f, a[0], a[1], a[2], a[3], a[4], a[5]); }},
        {"CallProc7S6", recorder<7>(), ".....S.",
         [](auto f, auto a) { return CallProc7S6(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {"CallProc7S357", recorder<7>(), "..S.S.S",
         [](auto f, auto a) { return CallProc7S357(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {"CallProc8S3", recorder<8>(), "..S.....",
         [](auto f, auto a) {
             return CallProc8S3(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
         }},
        {"CallProc8S7", recorder<8>(), "......S.",
         [](auto f, auto a) {
             return CallProc8S7(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
         }},
        {"CallProc8S247", recorder<8>(), ".S.S..S.",
         [](auto f, auto a) {
             return CallProc8S247(f, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
         }},
    };
}

} // namespace

TEST(CallProc, UnresolvedEntryGivesTheUnavailableResult) {
    // Thirteen values serve the widest member, CallProc13; the others read just the front of the
    // array.
    const CallArg args[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (const auto& m : members())
        EXPECT_EQ(m.call(nullptr, args), -99999) << m.name;
    // The same -99999 cut to 16 bits: -99999 + 2 * 65536 = 31073. A caller of this member has to
    // compare with that number.
    EXPECT_EQ(tq::CallProc1Short(nullptr, 0x1234), 31073);
    EXPECT_EQ(tq::CallProcPtr(nullptr, 1, 2), -99999);
}

TEST(CallProc, ArgumentsArriveInOrderNarrowedWhereTheMemberSays) {
    // Pointer-sized values with bits above 32, 16 and 8 set, so every narrowing shows.
    CallArg args[13];
    // The step 0x101 changes both low bytes, so swapped arguments show even after narrowing. The
    // low 16 bits run from 0x8001 to 0x8C0D, all with the sign bit set, so a missing sign
    // extension shows too.
    for (int i = 0; i < 13; ++i)
        args[i] = static_cast<CallArg>(0x7F12345678018001LL + i * 0x101);
    gResult = 77;
    for (const auto& m : members()) {
        // Without this, a member that did not reach its entry could pass on the arguments left by
        // the previous one.
        gSeen.clear();
        EXPECT_EQ(m.call(m.entry, args), 77) << m.name;
        // An ASSERT, because the loop below indexes `narrowing` by the position in gSeen.
        ASSERT_EQ(gSeen.size(), m.narrowing.size()) << m.name;
        for (std::size_t i = 0; i < gSeen.size(); ++i)
            EXPECT_EQ(gSeen[i], arrived(args[i], m.narrowing[i]))
                << m.name << " argument " << i + 1;
    }
    // The two cases the callers rely on most.
    tq::CallProc2S(recorder<2>(), 5, 0x00018001);
    // The low 16 bits are 0x8001 = 32769, read as signed: 32769 - 65536 = -32767. The bit above
    // them is dropped.
    EXPECT_EQ(gSeen[1], -32767);
    tq::CallProc4B1(recorder<4>(), 0x1FF, 0, 0, 0);
    // 0x1FF loses bit 8 and arrives as 255, without a sign.
    EXPECT_EQ(gSeen[0], 0xFF);
}

TEST(CallProc, ResultsAreThe32BitsTheEntryReturns) {
    // An entry's 32-bit result sits in a wider register whose upper half means nothing.
    gResult = static_cast<intptr_t>(0x00000000FFFFFFFFLL);
    // The low half is 0xFFFFFFFF, which is -1 as a signed 32-bit number. Taken whole, the register
    // would be 4294967295 and a check for -1 would miss it.
    EXPECT_EQ(tq::CallProc1(recorder<1>(), 0), -1);
    gResult = static_cast<intptr_t>(0x7FFFFFFF00000005LL);
    EXPECT_EQ(tq::CallProc2(recorder<2>(), 0, 0), 5);
    // The 16-bit member: unsigned argument, 16-bit result.
    gResult = 0x12348001;
    // The argument 0x7FFF8001 arrives as 0x8001 = 32769, while the result 0x12348001 comes back as
    // -32767: the same 16 bits, unsigned on the way in and signed on the way out.
    EXPECT_EQ(tq::CallProc1Short(recorder<1>(), 0x7FFF8001), static_cast<int16_t>(0x8001));
    EXPECT_EQ(gSeen[0], 0x8001);
    // Handles and addresses come back whole.
    gResult = static_cast<intptr_t>(0x00007F0012345678LL);
    // Cut to 32 bits, this address would come back as 0x12345678 and point elsewhere.
    EXPECT_EQ(tq::CallProcPtr(recorder<2>(), 1, 2), gResult);
}
