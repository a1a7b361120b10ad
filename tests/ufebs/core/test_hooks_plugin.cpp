// A bank extension library for the tests: hooks that answer from what they are given.
#include "ufebs/core/ufebs_hooks.h"

#include <string>

namespace {

class TestHooks final : public tq::UfebsHooks {
public:
    int abs(int command, void* block) override {
        *static_cast<int*>(block) = command * 10;
        return command;
    }
    int getReestrDocs(int32_t date, std::string_view number, void* docs) override {
        *static_cast<std::string*>(docs) = std::to_string(date) + "/" + std::string(number);
        return 1;
    }
    int mbkED501(const std::vector<void*>& args) override { return static_cast<int>(args.size()); }
    int mbkED243(const std::vector<void*>& args) override {
        return static_cast<int>(args.size()) + 100;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) tq::UfebsHooks* tqUfebsHooks() {
    return new TestHooks;
}
