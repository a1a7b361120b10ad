// A small library for the loader tests: loaded by name, its entries resolved and called.
#include <cstdint>

extern "C" {

intptr_t tq_test_add(intptr_t a, intptr_t b) {
    return a + b;
}

// Writes the address it was given into itself: proves a pointer-sized argument arrives whole.
intptr_t tq_test_store(intptr_t address, intptr_t value) {
    *reinterpret_cast<intptr_t*>(address) = value;
    return 1;
}
}
