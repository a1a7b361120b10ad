// A stand-in for the bank's extension libraries: every entry point appends its name and the
// settings-file path it was given to "<settings file>.calls".
#include <cstdio>

namespace {
int note(const char* entry, char* iniFile) {
    char path[600];
    std::snprintf(path, sizeof path, "%s.calls", iniFile);
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %s\n", entry, iniFile);
        std::fclose(f);
    }
    return 0;
}
} // namespace

#define ENTRY(name)                                                                                \
    extern "C" __attribute__((visibility("default"))) int name(char* ini) {                        \
        return note(#name, ini);                                                                   \
    }

ENTRY(tq_ext01)
ENTRY(tq_extki01)
ENTRY(tq_extki02)
ENTRY(tq_extki03)
ENTRY(tq_extki04)
#ifndef TQ_WITHOUT_KI05
ENTRY(tq_extki05)
#endif
ENTRY(tq_extki06)
ENTRY(tq_extki07)
ENTRY(tq_extki08)
ENTRY(tq_VD01)
