// The pieces a protection-code spec (zk_spec.h) is written with: attributes and text elements
// of each value form, blocks, lists and choices, and the blocks the families' types share. A
// family writes the spec of each of its types with them in its registration.
//
// A member label defaults to the XML name in capitals, as the records name their fields.
#pragma once

#include "ufebs/core/zk_spec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::zk {

inline constexpr uint8_t AL = ZK_ALWAYS, U8 = ZK_UTF8;

// An attribute and a text element; text form unless told.
ZkItem A(const char* xml, uint8_t flags = 0, ZkForm f = ZkForm::Text, const char* label = nullptr);
ZkItem E(const char* xml, uint8_t flags = 0, ZkForm f = ZkForm::Text, const char* label = nullptr);
// An attribute that is a number, a date, an amount or a time.
ZkItem N(const char* xml, uint8_t flags = 0, const char* label = nullptr);
ZkItem D(const char* xml, uint8_t flags = 0, const char* label = nullptr);
ZkItem S(const char* xml, uint8_t flags = 0, const char* label = nullptr);
ZkItem T(const char* xml, uint8_t flags = 0, const char* label = nullptr);

// A block from a group of the record, written when one of `whenSet` is set (`all`: each of
// them; none listed: always).
ZkItem B(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet = {}, bool all = false);
// One element per entry of a list of the record.
ZkItem L(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet = {});
// The first of the items whose value is set, else the last.
ZkItem choice(std::vector<ZkItem> items);

// InitialED, EDRefID, OriginalEPD: the reference block.
ZkItem ref(const char* xml, const char* label);
// The session block (Session).
ZkItem session();
// The items of a message keyed the usual way: `before`, EDAuthor, EDDate, EDNo, EDReceiver
// (with `receiver` flags; left out when not `withReceiver`), then `after`.
std::vector<ZkItem> key(std::vector<ZkItem> before, std::vector<ZkItem> after, uint8_t receiver = 0,
                        bool withReceiver = true);

// The spec of a type ("ED101") with the root's items, for the type's registration.
std::shared_ptr<const ZkSpec> spec(const char* type, std::vector<ZkItem> items);

} // namespace tq::zk
