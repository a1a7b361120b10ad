// Anchor of the shared precompiled header of the tests (built as a program so that its
// compile flags match the test programs that reuse it).
int main() { return 0; }
