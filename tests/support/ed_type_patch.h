// Changes the slots of a registered ED type for the length of a scope: the type as it was is
// put back when the scope ends, however the test leaves it (a failed ASSERT included), so no
// stand-in stays behind for the tests that share the process.
//
//   tq::test::EdTypePatch zk("ED999", [](EdType& t) { t.createZK = ...; });
//   ASSERT_TRUE(zk);
#pragma once

#include "ufebs/core/ed_registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tq::test {

class EdTypePatch {
public:
    template <class Fn> EdTypePatch(std::string_view name, Fn&& fn) : name_(name) {
        edRegistry().amend(name_, [&](EdType& t) {
            saved_ = t;
            std::forward<Fn>(fn)(t);
        });
    }
    ~EdTypePatch() {
        if (saved_)
            edRegistry().amend(name_, [&](EdType& t) { t = *saved_; });
    }
    EdTypePatch(const EdTypePatch&) = delete;
    EdTypePatch& operator=(const EdTypePatch&) = delete;

    // False when no type of that name is registered (nothing was changed).
    explicit operator bool() const { return saved_.has_value(); }
    // Changes the patched type again within the scope (it is put back all the same).
    template <class Fn> void change(Fn&& fn) { edRegistry().amend(name_, std::forward<Fn>(fn)); }

private:
    std::string name_;
    std::optional<EdType> saved_;
};

} // namespace tq::test
