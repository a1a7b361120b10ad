#!/usr/bin/env python3
"""The shapes of the Bank of Russia's UFEBS messages as the table the reader of received
messages holds them to (src/ufebs/core/ed_schema_shapes.inc).

    tools/ufebs_schema_shapes.py XSD_DIR > src/ufebs/core/ed_schema_shapes.inc

XSD_DIR is the folder holding ufebs/2019 and ufebs/2018. Every message type is taken from the
2019.2 release; ED431 from the 2018.3 release the program's fields follow, and the types only
2018.3 has from it.

A shape is what one complex type allows an element: its attributes (each with whether it is
required, the values its type lists or fixes and its patterns), its child elements (each with
the shape it has, whether it is required: an element of a sequence that is not in a choice and
not optional, its rank in the order of the sequences, and whether it may be given only once),
whether children of the signature's
namespace may follow and their rank, and for an element of text the
values its type lists and whether its text is of the schemas' Russian text pattern. A value
whose type's pattern is a run of digits (\\d{n}, \\d{m,n}) carries the run's least and most.
Messages inside a packet are children with the shape of their message.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ufebs_schema_limits as limits  # noqa: E402  (the schemas' loader and names)
import xsd_patterns as patterns  # noqa: E402  (the patterns as automata)

XS, NS, OLDER, qname = limits.XS, limits.NS, limits.OLDER, limits.qname


class Release(limits.Release):
    def facets(self, st):
        """(values, russian, digits, patterns, space) of a simple type: its listed values,
        whether its pattern is the Russian text one, (least, most) when its pattern is a run of
        digits, the other patterns (one tuple for each step of its derivation that has some:
        a value matches one of each) and how its primitive type treats blanks (0 kept, 1
        replaced, 2 collapsed)."""
        r = st.find(XS + 'restriction')
        if r is None:
            return (), False, None, (), 0
        base = qname(r.get('base'))
        values, russian, digits, patterns = (), False, None, ()
        if base[0] != NS['xs']:
            values, russian, digits, patterns, space = self.facets(self.simple[base])
        else:
            space = self.space(base[1])
        listed = [e.get('value') for e in r.findall(XS + 'enumeration')]
        if listed:
            values = tuple(listed)
        own = [p.get('value') for p in r.findall(XS + 'pattern')]
        if len(own) == 1 and self.is_russian(own[0]):
            russian = True
        elif len(own) == 1 and self.digit_run(own[0]):
            digits = self.digit_run(own[0])
        elif own:
            patterns = patterns + (tuple(own),)
        return values, russian, digits, patterns, space

    @staticmethod
    def space(primitive):
        return {'string': 0, 'normalizedString': 1}.get(primitive, 2)

    @staticmethod
    def digit_run(value):
        m = re.fullmatch(r'\\d\{(\d+)(?:,(\d+))?\}', value)
        if not m:
            return None
        return int(m.group(1)), int(m.group(2) or m.group(1))

    @staticmethod
    def is_russian(value):
        # The pattern of the schemas' Russian texts (Max210TextType and its kin); ElementTree
        # has turned its character references into characters.
        return value == '[ ]*[!-~А-яЁё№][ -~А-яЁё№]*'

    def simple_of(self, node):
        t = node.get('type')
        if t:
            q = qname(t)
            if q[0] == NS['xs']:
                return (), False, None, (), self.space(q[1])
            return self.facets(self.simple[q]) if q in self.simple else None
        st = node.find(XS + 'simpleType')
        return self.facets(st) if st is not None else None


class Shapes:
    def __init__(self):
        # [attrs, children, any, text (values, russian, digits, patterns, space) or None, the
        # rank the next child of a sequence takes, the rank of the signatures]
        self.nodes = []
        self.by_key = {}
        self.roots = {}   # message name -> node

    def node_of_complex(self, rel, ct):
        key = (id(rel), id(ct))
        if key in self.by_key:
            return self.by_key[key]
        index = len(self.nodes)
        self.by_key[key] = index
        node = [[], [], False, None, 0, 0]
        self.nodes.append(node)
        self.fill(rel, ct, node, 0)
        return index

    def node_of_text(self, facets):
        key = ('text',) + facets
        if key not in self.by_key:
            self.by_key[key] = len(self.nodes)
            self.nodes.append([[], [], False, facets, 0, 0])
        return self.by_key[key]

    def fill(self, rel, ct, node, depth):
        if depth > 40:
            raise SystemExit('types nested too deep')
        cc = ct.find(XS + 'complexContent')
        if cc is not None:
            ext = cc.find(XS + 'extension')
            if ext is None:
                raise SystemExit('a complex content that is not an extension')
            self.fill(rel, rel.complex[qname(ext.get('base'))], node, depth + 1)
            ct = ext
        sc = ct.find(XS + 'simpleContent')
        if sc is not None:
            ext = sc.find(XS + 'extension')
            q = qname(ext.get('base'))
            node[3] = ((), False, None, (), Release.space(q[1])) if q[0] == NS['xs'] else \
                rel.facets(rel.simple[q])
            ct = ext
        for c in ct:
            if c.tag == XS + 'attribute':
                f = rel.simple_of(c) or ((), False, None, (), 0)
                node[0].append((c.get('name'), c.get('use') == 'required', f[0], f[2], f[3],
                                f[4], c.get('fixed')))
            elif c.tag in (XS + 'sequence', XS + 'choice'):
                self.particles(rel, c, node, c.tag == XS + 'sequence' and
                               c.get('minOccurs', '1') != '0', False)
            elif c.tag == XS + 'all':
                raise SystemExit('an all group is not read')

    @staticmethod
    def repeats(c):
        return c.get('maxOccurs', '1') not in ('0', '1')

    def particles(self, rel, group, node, required, frozen):
        """The elements of a group, each with the rank its place in the sequences gives it: a
        child of a lower rank never follows one of a higher. The alternatives of a choice start
        from one rank; in a group that repeats every child has the group's rank."""
        frozen = frozen or self.repeats(group)
        base = node[4]
        most = base
        for c in group:
            if group.tag == XS + 'choice' and not frozen:
                node[4] = base
            if c.tag == XS + 'sequence':
                self.particles(rel, c, node, required and c.get('minOccurs', '1') != '0',
                               frozen)
            elif c.tag == XS + 'choice':
                self.particles(rel, c, node, False, frozen)
            elif c.tag == XS + 'any':
                node[2] = True
                node[5] = node[4]
                if not frozen:
                    node[4] += 1
            elif c.tag == XS + 'element':
                self.element(rel, c, group, node, required, frozen)
                if not frozen:
                    node[4] += 1
            most = max(most, node[4])
        node[4] = base + 1 if frozen else most

    def element(self, rel, c, group, node, required, frozen):
        need = required and c.get('minOccurs', '1') != '0' and group.tag != XS + 'choice'
        rank = node[4]
        # Given at most once: neither the element nor a group around it repeats.
        once = not frozen and not self.repeats(c)
        if c.get('fixed') is not None:
            raise SystemExit('an element of a fixed value is not read')
        if c.get('ref'):
            name = qname(c.get('ref'))[1]
            node[1].append((name, ('message', name), need, rank, once))
            return
        name = c.get('name')
        f = rel.simple_of(c)
        if f is not None:
            node[1].append((name, self.node_of_text(f), need, rank, once))
            return
        t = c.get('type')
        ct = rel.complex[qname(t)] if t else c.find(XS + 'complexType')
        node[1].append((name, self.node_of_complex(rel, ct), need, rank, once))

    def message(self, rel, name):
        e = rel.elements[(NS['ed'], name)]
        t = e.get('type')
        ct = rel.complex[qname(t)] if t else e.find(XS + 'complexType')
        self.roots[name] = self.node_of_complex(rel, ct)


class Patterns:
    """The automata of the patterns, one for each set of alternatives, numbered from 1."""

    def __init__(self):
        self.index, self.rows = {}, []  # pattern set -> number; (first state, text)
        self.automata = patterns.Automata()
        self.states, self.moves = self.automata.states, self.automata.moves

    def of(self, levels):
        """The numbers of a value's patterns (two at most: 0 none)."""
        if len(levels) > 2:
            raise SystemExit('more than two patterns on one value: %r' % (levels,))
        out = [self.number(p) for p in levels]
        return (out + [0, 0])[:2]

    def number(self, alts):
        if alts not in self.index:
            self.rows.append((self.automata.add(alts), '|'.join(alts)))
            self.index[alts] = len(self.rows)
        return self.index[alts]


def shown(pattern):
    """A pattern as a message shows it: its control characters as references."""
    return ''.join('&#x%X;' % ord(c) if ord(c) < 0x20 else c for c in pattern)


cstr = limits.cstr


def main():
    if len(sys.argv) != 2:
        raise SystemExit('usage: ufebs_schema_shapes.py XSD_DIR')
    newer = Release(os.path.join(sys.argv[1], 'ufebs', '2019', 'ed'))
    older = Release(os.path.join(sys.argv[1], 'ufebs', '2018', 'ed'))
    named = lambda r: {n for (ns, n) in r.elements if ns == NS['ed'] and
                       re.fullmatch(r'ED\d{3}|Packet\w+', n)}
    types = sorted(named(newer) | named(older))
    shapes = Shapes()
    for t in types:
        rel = older if t in OLDER or t not in named(newer) else newer
        shapes.message(rel, t)
    # The attribute and child lists, flat; a node names its ranges in them.
    found = Patterns()
    attrs, children = [], []
    rows = []
    for attr_list, child_list, any_child, text, _, signature_rank in shapes.nodes:
        a0 = len(attrs)
        for name, need, values, digits, levels, space, fixed in attr_list:
            attrs.append((name, need, values, digits, found.of(levels), space, fixed))
        c0 = len(children)
        for name, target, need, rank, once in child_list:
            if isinstance(target, tuple):
                target = shapes.roots.get(target[1], -1)
            children.append((name, target, need, rank, once))
        values, russian, digits, levels, space = text if text else ((), False, None, (), 0)
        rows.append((a0, len(attr_list), c0, len(child_list), any_child, signature_rank,
                     text is not None, ' '.join(values), russian, digits or (0, 0),
                     found.of(levels), space))
    print('// Generated by tools/ufebs_schema_shapes.py from the UFEBS schemas (2019.2; ED431 and')
    print('// the types only 2018.3 has, of 2018.3): do not edit, make it again.')
    print('#define TQ_SHAPE_ATTRS \\')
    for name, need, values, digits, (p1, p2), space, fixed in attrs:
        least, most = digits or (0, 0)
        print('    {%s, %s, %s, %d, %d, %d, %d, %d, %s, %s}, \\' % (
            cstr(name), 'true' if need else 'false', cstr(' '.join(values)), least, most, p1,
            p2, space, 'true' if fixed is not None else 'false', cstr(fixed or '')))
    print('')
    print('#define TQ_SHAPE_CHILDREN \\')
    for name, target, need, rank, once in children:
        print('    {%s, %d, %s, %d, %s}, \\' % (cstr(name), target, 'true' if need else 'false', rank,
                                         'true' if once else 'false'))
    print('')
    print('#define TQ_SHAPE_NODES \\')
    for (a0, an, c0, cn, any_child, signature_rank, text, values, russian, (least, most),
         (p1, p2), space) in rows:
        print('    {%d, %d, %d, %d, %s, %d, %s, %s, %s, %d, %d, %d, %d, %d}, \\' % (
            a0, an, c0, cn, 'true' if any_child else 'false', signature_rank,
            'true' if text else 'false',
            cstr(values), 'true' if russian else 'false', least, most, p1, p2, space))
    print('')
    print('#define TQ_SHAPE_ROOTS \\')
    for name in sorted(shapes.roots):
        print('    {%s, %d}, \\' % (cstr(name), shapes.roots[name]))
    print('')
    print('#define TQ_SHAPE_PATTERNS \\')
    for first, text in found.rows:
        print('    {%d, %s}, \\' % (first, cstr(shown(text))))
    print('')
    print('#define TQ_SHAPE_STATES \\')
    for first, count, accepting in found.states:
        print('    {%d, %d, %s}, \\' % (first, count, 'true' if accepting else 'false'))
    print('')
    print('#define TQ_SHAPE_MOVES \\')
    for lo, hi, to in found.moves:
        print('    {%d, %d, %d}, \\' % (lo, hi, to))
    print('')


if __name__ == '__main__':
    main()
