#!/usr/bin/python3
"""The rule table of the 440-P documents the bank receives, made from the tax service's schemas.

    fns440_schema_table.py XSD_DIR OUT.cpp     write the table
    fns440_schema_table.py XSD_DIR OUT.cpp --check
                                               exit 1 when OUT.cpp is not what the schemas make

A development aid: the program carries the table it writes (fns440_schema_table.cpp), never the
schemas. Each schema gives the elements of its file (their attributes, with the simple type of
each, and their content: sequences, choices, occurrences); the simple types keep their base
(string, date, decimal, integer, nonNegativeInteger) and facets (lengths, digits, patterns,
enumerations, bounds). The schemas use nothing else (no groups, references, mixed or simple
content): anything else stops the script. Each step of a type's patterns is carried as a
deterministic automaton over the bytes of a windows-1251 value (tools/xsd_patterns.py, the one
the UFEBS tables are made with) beside its text, which a refusal shows.
"""
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import xsd_patterns  # noqa: E402  (the patterns as automata)

XS = "{http://www.w3.org/2001/XMLSchema}"
# The schemas of what the tax service sends the bank.
SCHEMAS = ["RPO_300", "RPO_301", "ROO_300", "ROO_301", "PNO_300", "PNO_301", "PPD_301",
           "PKO_301", "APN_301", "APO_301", "APZ_301", "ZSN_300", "ZSO_300", "ZSV_300",
           "TRB_301", "TRG_301"]
BASES = {"xs:string": "String", "xs:date": "Date", "xs:decimal": "Decimal",
         "xs:integer": "Integer", "xs:nonNegativeInteger": "NonNegativeInteger"}
UNBOUNDED = 0xFFFF


class Table:
    def __init__(self):
        self.types = []       # (base, minLen, maxLen, total, fraction, patterns, enums, lo, hi)
        self.type_index = {}
        self.attrs = []       # (name, type, required)
        self.elements = []    # (name, firstAttr, attrCount, content)
        self.particles = []   # (kind, min, max, first, count); element particles: first = element
        self.children = []    # particle indexes of sequences and choices
        self.schemas = []     # (document, version, file element)


def fail(why):
    sys.exit("fns440_schema_table: " + why)


def occurs(node):
    lo = int(node.get("minOccurs", "1"))
    hi = node.get("maxOccurs", "1")
    return lo, UNBOUNDED if hi == "unbounded" else int(hi)


def skip(node):
    return node.tag in (XS + "annotation",)


class Schema:
    def __init__(self, table, root):
        self.t = table
        self.simple = {n.get("name"): n for n in root.findall(XS + "simpleType")}
        self.complex = {n.get("name"): n for n in root.findall(XS + "complexType")}

    def facets(self, node, acc):
        """Facets of a simpleType node into acc (a derived type adds to its base's)."""
        r = node.find(XS + "restriction")
        if r is None or len(node) - len(node.findall(XS + "annotation")) != 1:
            fail("simple type without a restriction")
        base = r.get("base")
        if base in BASES:
            acc["base"] = BASES[base]
        elif base in self.simple:
            self.facets(self.simple[base], acc)
        else:
            fail("unknown base " + base)
        pats, enums = [], []
        for f in r:
            if skip(f):
                continue
            tag, v = f.tag[len(XS):], f.get("value")
            if tag == "length":
                acc["min"] = acc["max"] = int(v)
            elif tag == "minLength":
                acc["min"] = int(v)
            elif tag == "maxLength":
                acc["max"] = int(v)
            elif tag == "totalDigits":
                acc["total"] = int(v)
            elif tag == "fractionDigits":
                acc["fraction"] = int(v)
            elif tag == "pattern":
                pats.append(v)
            elif tag == "enumeration":
                enums.append(v)
            elif tag == "minInclusive":
                acc["lo"] = v
            elif tag == "maxInclusive":
                acc["hi"] = v
            else:
                fail("unknown facet " + tag)
        # Patterns of one step are alternatives; each step's must hold.
        if pats:
            acc["patterns"] = acc.get("patterns", []) + [tuple(pats)]
        if enums:
            acc["enums"] = enums

    def simple_type(self, attr):
        acc = {}
        if attr.get("type"):
            name = attr.get("type")
            if name in BASES:
                acc["base"] = BASES[name]
            elif name in self.simple:
                self.facets(self.simple[name], acc)
            else:
                fail("unknown type " + name)
        else:
            st = attr.find(XS + "simpleType")
            if st is None:
                fail("no type: " + attr.get("name"))
            self.facets(st, acc)
        key = (acc["base"], acc.get("min", -1), acc.get("max", -1), acc.get("total", -1),
               acc.get("fraction", -1), tuple(acc.get("patterns", [])),
               tuple(acc.get("enums", [])) if "enums" in acc else None, acc.get("lo"),
               acc.get("hi"))
        if key not in self.t.type_index:
            self.t.type_index[key] = len(self.t.types)
            self.t.types.append(key)
        return self.t.type_index[key]

    def element(self, node):
        """An element declaration: its index in the element table."""
        ct = node.find(XS + "complexType")
        if node.get("type"):
            ct = self.complex.get(node.get("type"))
        if ct is None:
            # Simple content: a text of a simple type, no attributes, no children.
            index = len(self.t.elements)
            self.t.elements.append((node.get("name"), len(self.t.attrs), 0, -1,
                                    self.simple_type(node)))
            return index
        if ct.get("mixed") == "true":
            fail("mixed content")
        index = len(self.t.elements)
        self.t.elements.append(None)
        attrs, content = [], -1
        for c in ct:
            if skip(c):
                continue
            if c.tag == XS + "attribute":
                attrs.append((c.get("name"), self.simple_type(c), c.get("use") == "required"))
            elif c.tag in (XS + "sequence", XS + "choice"):
                if content >= 0:
                    fail("two content models")
                content = self.particle(c)
            else:
                fail("unknown content " + c.tag)
        first = len(self.t.attrs)
        self.t.attrs.extend(attrs)
        self.t.elements[index] = (node.get("name"), first, len(attrs), content, -1)
        return index

    def particle(self, node):
        lo, hi = occurs(node)
        if node.tag == XS + "element":
            e = self.element(node)
            self.t.particles.append(("Element", lo, hi, e, 0))
            return len(self.t.particles) - 1
        if node.tag not in (XS + "sequence", XS + "choice"):
            fail("unknown particle " + node.tag)
        kids = [self.particle(c) for c in node if not skip(c)]
        first = len(self.t.children)
        self.t.children.extend(kids)
        kind = "Sequence" if node.tag == XS + "sequence" else "Choice"
        self.t.particles.append((kind, lo, hi, first, len(kids)))
        return len(self.t.particles) - 1


def build(xsd_dir):
    t = Table()
    for name in SCHEMAS:
        root = ET.parse(os.path.join(xsd_dir, name + ".xsd")).getroot()
        s = Schema(t, root)
        files = root.findall(XS + "element")
        if len(files) != 1 or files[0].get("name") != "Файл":
            fail(name + ": the root is not Файл")
        file_element = s.element(files[0])
        # The document: the one element of the file's sequence; the version: ВерсФорм's value.
        content = t.particles[t.elements[file_element][3]]
        doc = t.elements[t.particles[t.children[content[3]]][3]][0]
        version = None
        for a in range(t.elements[file_element][1],
                       t.elements[file_element][1] + t.elements[file_element][2]):
            if t.attrs[a][0] == "ВерсФорм":
                version = t.types[t.attrs[a][1]][6][0]
        t.schemas.append((doc, version, file_element, name))
    return t


def literal(s):
    out = '"'
    for ch in s:
        if ch in '"\\':
            out += "\\" + ch
        elif ch == "\n":
            out += "\\n"
        elif ord(ch) < 0x20:
            out += "\\x%02x" % ord(ch)
        else:
            out += ch
    return out + '"'


def shown(alts):
    """A step's patterns as a refusal shows them."""
    return "|".join("(?:%s)" % p for p in alts)


def render(t):
    lines = [
        "// The rule table of the 440-P documents the bank receives, as the tax service's schemas",
        "// give them. Made by tests/tools/fns440_schema_table.py from the schemas; not edited by hand.",
        '#include "regulators/tax/fns440_schema.h"',
        "",
        "namespace tq::modules::tax::xsd {",
        "",
        "const SimpleType kTypes[] = {",
    ]
    automata = xsd_patterns.Automata()
    patterns, codes = [], []  # (first state, text); codes
    for base, lo, hi, total, fraction, pats, enums, vlo, vhi in t.types:
        first_pattern, first_code = len(patterns), len(codes)
        patterns.extend((automata.add(alts), shown(alts)) for alts in pats)
        codes.extend(enums or ())
        lines.append("    {Base::%s, %d, %d, %d, %d, %d, %d, %d, %d, %s, %s}," % (
            base, lo, hi, total, fraction, first_pattern if pats else 0, len(pats),
            first_code if enums else 0, len(enums or ()),
            literal(vlo) if vlo is not None else "{}",
            literal(vhi) if vhi is not None else "{}"))
    if any(e[2] > 64 for e in t.elements):
        fail("an element with more attributes than the check marks in one word")
    if len(automata.states) >= 0xFFFF or len(codes) > 0xFFFF:
        fail("the patterns' automata or the codes overflow the table's numbers")
    lines += ["};", "", "const Pattern kPatterns[] = {"]
    for first, text in patterns:
        lines.append("    {%d, %s}," % (first, literal(text)))
    # The automata as one dense table: the bytes fall into classes no move tells apart, and
    # each state gives the next state of each class (0xFFFF: the value is refused).
    cuts = {0, 256}
    for least, most, _ in automata.moves:
        cuts |= {least, most + 1}
    cuts = sorted(cuts)
    classes = [0] * 256
    for c in range(len(cuts) - 1):
        for b in range(cuts[c], cuts[c + 1]):
            classes[b] = c
    width = len(cuts) - 1
    lines += ["};", "", "const uint8_t kPatternByteClass[256] = {"]
    for i in range(0, 256, 32):
        lines.append("    " + ", ".join(str(c) for c in classes[i:i + 32]) + ",")
    lines += ["};", "", "const uint8_t kPatternClassCount = %d;" % width, "",
              "const uint16_t kPatternNext[] = {"]
    for first, count, accepting in automata.states:
        row = [0xFFFF] * width
        for least, most, to in automata.moves[first:first + count]:
            for c in range(classes[least], classes[most] + 1):
                row[c] = to
        lines.append("    " + ", ".join(str(n) for n in row) + ",")
    lines += ["};", "", "const bool kPatternAccepting[] = {"]
    states = [a for _, _, a in automata.states]
    for i in range(0, len(states), 16):
        lines.append("    " + ", ".join("true" if a else "false" for a in states[i:i + 16]) + ",")
    lines += ["};", "", "const std::string_view kCodes[] = {"]
    for code in codes:
        lines.append("    %s," % literal(code))
    lines += ["};", "", "const Attribute kAttributes[] = {"]
    for name, ty, req in t.attrs:
        lines.append("    {%s, %d, %s}," % (literal(name), ty, "true" if req else "false"))
    lines += ["};", "", "const Element kElements[] = {"]
    for name, first, count, content, text in t.elements:
        lines.append("    {%s, %d, %d, %d, %d}," % (literal(name), first, count, content, text))
    lines += ["};", "", "const Particle kParticles[] = {"]
    for kind, lo, hi, first, count in t.particles:
        lines.append("    {Particle::%s, %d, %d, %d, %d}," % (kind, lo, hi, first, count))
    lines += ["};", "", "const uint16_t kChildren[] = {"]
    for i in range(0, len(t.children), 16):
        lines.append("    " + ", ".join(str(c) for c in t.children[i:i + 16]) + ",")
    lines += ["};", "", "const Schema kSchemas[] = {"]
    for doc, version, element, name in t.schemas:
        lines.append("    {%s, %s, %d}, // %s" % (literal(doc), literal(version), element, name))
    lines += ["};", "", "const std::size_t kTypeCount = std::size(kTypes);",
              "const std::size_t kSchemaCount = std::size(kSchemas);",
              "const std::size_t kPatternCount = std::size(kPatterns);", "",
              "} // namespace tq::modules::tax::xsd", ""]
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 2:
        sys.exit(__doc__)
    text = render(build(args[0]))
    if check:
        with open(args[1], encoding="utf-8") as f:
            if f.read() != text:
                print("%s is not what the schemas in %s make" % (args[1], args[0]))
                return 1
        return 0
    with open(args[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
