// A test's own windows bound to a headless object for the test's scope; what was bound before
// comes back at the end.
//
//   struct Counting : tq::ArjWindows { ... } fake;
//   tq::test::BoundWindows bound(&tq::ArjWindows::bind, &fake);
//   tq::test::BoundWindows none(&tq::ArjWindows::bind, nullptr);   // no window at all
//
// A test of the real windows calls the library's setup function (setupFormatsWindows(), ...)
// as the program does.
#pragma once

#include <type_traits>

namespace tq::test {

template <class Family> class BoundWindows {
public:
    using Setter = Family* (*)(Family*);
    BoundWindows(Setter set, std::type_identity_t<Family>* windows)
        : set_(set), previous_(set(windows)) {}
    ~BoundWindows() { set_(previous_); }
    BoundWindows(const BoundWindows&) = delete;
    BoundWindows& operator=(const BoundWindows&) = delete;

private:
    Setter set_;
    Family* previous_;
};

} // namespace tq::test
