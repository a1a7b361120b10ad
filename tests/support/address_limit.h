// The address-space limit a test puts on a program of ours it runs through the shell.
#pragma once

#include <string>

namespace tq::test {

// The shell words that hold the program to `kb` kilobytes of address space ("ulimit -v kb; "),
// or none in a build with AddressSanitizer, whose shadow memory reserves far more address
// space than any such limit: there the plain build alone checks the bound.
inline std::string addressLimit(long kb) {
#if defined(__SANITIZE_ADDRESS__)
    (void)kb;
    return "";
#else
    return "ulimit -v " + std::to_string(kb) + "; ";
#endif
}

} // namespace tq::test
