/*
 * Builds the ZkItem trees that say how a type's protection-code text is laid out; no record is
 * read here. Value items are made through value(), B and L nest them, and spec() wraps the root's
 * list. ZkText later looks each label up in the field table and writes attributes, then children,
 * in list order, so reordering items changes the text.
 */
#include "ufebs/core/zk_items.h"
#include "platform/codepage.h"

#include <cctype>

namespace tq::zk {

namespace {

using K = ZkItem::Kind;

ZkItem value(K k, const char* xml, ZkForm f, uint8_t flags, const char* label) {
    ZkItem i;
    i.kind = k;
    i.xml = xml;
    i.form = f;
    i.flags = flags;
    // With no label, "EDNo" is looked up as "EDNO"; a label the table lacks makes the binding
    // fail.
    i.label = label ? std::string(label) : asciiUpper(xml);
    return i;
}

} // namespace

ZkItem A(const char* xml, uint8_t flags, ZkForm f, const char* label) {
    return value(K::Attr, xml, f, flags, label);
}
ZkItem E(const char* xml, uint8_t flags, ZkForm f, const char* label) {
    return value(K::Elem, xml, f, flags, label);
}
ZkItem N(const char* xml, uint8_t flags, const char* label) {
    return A(xml, flags, ZkForm::Number, label);
}
ZkItem D(const char* xml, uint8_t flags, const char* label) {
    return A(xml, flags, ZkForm::Date, label);
}
ZkItem S(const char* xml, uint8_t flags, const char* label) {
    return A(xml, flags, ZkForm::Amount, label);
}
ZkItem T(const char* xml, uint8_t flags, const char* label) {
    return A(xml, flags, ZkForm::Time, label);
}

ZkItem B(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet, bool all) {
    ZkItem i;
    i.kind = K::Block;
    i.xml = xml;
    i.label = label;
    i.items = std::move(items);
    i.whenSet = std::move(whenSet);
    i.whenAll = all;
    return i;
}
ZkItem L(const char* xml, const char* label, std::vector<ZkItem> items,
         std::vector<std::string> whenSet) {
    ZkItem i = B(xml, label, std::move(items), std::move(whenSet));
    i.kind = K::List;
    return i;
}
// Order matters: the last item is written even when its value is empty.
ZkItem choice(std::vector<ZkItem> items) {
    ZkItem i;
    i.kind = K::Choice;
    i.items = std::move(items);
    return i;
}

ZkItem ref(const char* xml, const char* label) {
    // A number with a zero date leaves the whole block out. Once both are set, AL writes EDAuthor
    // even if it is blank.
    return B(xml, label, {A("EDAuthor", AL), D("EDDate", AL), N("EDNo", AL)}, {"EDNO", "EDDATE"},
             true);
}
ZkItem session() {
    // SessionType is not a condition, so a session holding only its type is left out.
    return B("Session", "GSESSION",
             {A("SessionType", U8), E("SessionID"),
              E("SettlementTime", 0, ZkForm::Text, "SZSETTLEMENTTIME")},
             {"SESSIONID", "SZSETTLEMENTTIME"});
}

std::vector<ZkItem> key(std::vector<ZkItem> before, std::vector<ZkItem> after, uint8_t receiver,
                        bool withReceiver) {
    std::vector<ZkItem> v = std::move(before);
    v.push_back(A("EDAuthor", AL));
    v.push_back(D("EDDate", AL));
    v.push_back(N("EDNo", AL));
    // With flags 0 an empty receiver leaves no attribute.
    if (withReceiver)
        v.push_back(A("EDReceiver", receiver));
    for (ZkItem& i : after)
        v.push_back(std::move(i));
    return v;
}

std::shared_ptr<const ZkSpec> spec(const char* type, std::vector<ZkItem> items) {
    auto s = std::make_shared<ZkSpec>();
    s->type = type;
    s->items = std::move(items);
    return s;
}

} // namespace tq::zk
