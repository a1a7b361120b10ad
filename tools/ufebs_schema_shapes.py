#!/usr/bin/env python3
"""The shapes of the Bank of Russia's UFEBS messages as the table the reader of received
messages holds them to (src/ufebs/core/ed_schema_shapes.inc).

    tools/ufebs_schema_shapes.py XSD_DIR > src/ufebs/core/ed_schema_shapes.inc

XSD_DIR is the folder holding ufebs/2019 and ufebs/2018. Every message type is taken from the
2019.2 release; ED431 from the 2018.3 release the program's fields follow, and the types only
2018.3 has from it.

A shape is what one complex type allows an element: its attributes (each with whether it is
required and the values its type lists), its child elements (each with the shape it has and
whether it is required: an element of a sequence that is not in a choice and not optional),
whether children of the signature's namespace may follow, and for an element of text the
values its type lists and whether its text is of the schemas' Russian text pattern. A value
whose type's pattern is a run of digits (\\d{n}, \\d{m,n}) carries the run's least and most.
Messages inside a packet are children with the shape of their message.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ufebs_schema_limits as limits  # noqa: E402  (the schemas' loader and names)

XS, NS, OLDER, qname = limits.XS, limits.NS, limits.OLDER, limits.qname


class Release(limits.Release):
    def facets(self, st):
        """(values, russian, digits) of a simple type: its listed values, whether its pattern
        is the Russian text one, and (least, most) when its pattern is a run of digits."""
        r = st.find(XS + 'restriction')
        if r is None:
            return (), False, None
        base = qname(r.get('base'))
        values, russian, digits = (), False, None
        if base[0] != NS['xs']:
            values, russian, digits = self.facets(self.simple[base])
        listed = [e.get('value') for e in r.findall(XS + 'enumeration')]
        if listed:
            values = tuple(listed)
        for p in r.findall(XS + 'pattern'):
            russian = russian or self.is_russian(p.get('value'))
            digits = self.digit_run(p.get('value')) or digits
        return values, russian, digits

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
                return (), False, None
            return self.facets(self.simple[q]) if q in self.simple else None
        st = node.find(XS + 'simpleType')
        return self.facets(st) if st is not None else None


class Shapes:
    def __init__(self):
        self.nodes = []   # [attrs, children, any, text(values, russian, digits) or None]
        self.by_key = {}
        self.roots = {}   # message name -> node

    def node_of_complex(self, rel, ct):
        key = (id(rel), id(ct))
        if key in self.by_key:
            return self.by_key[key]
        index = len(self.nodes)
        self.by_key[key] = index
        node = [[], [], False, None]
        self.nodes.append(node)
        self.fill(rel, ct, node, 0)
        return index

    def node_of_text(self, values, russian, digits):
        key = ('text', values, russian, digits)
        if key not in self.by_key:
            self.by_key[key] = len(self.nodes)
            self.nodes.append([[], [], False, (values, russian, digits)])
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
            node[3] = ((), False, None) if q[0] == NS['xs'] else rel.facets(rel.simple[q])
            ct = ext
        for c in ct:
            if c.tag == XS + 'attribute':
                f = rel.simple_of(c)
                values, digits = (f[0], f[2]) if f else ((), None)
                node[0].append((c.get('name'), c.get('use') == 'required', values, digits))
            elif c.tag in (XS + 'sequence', XS + 'choice'):
                self.particles(rel, c, node, c.tag == XS + 'sequence' and
                               c.get('minOccurs', '1') != '0')

    def particles(self, rel, group, node, required):
        for c in group:
            if c.tag == XS + 'sequence':
                self.particles(rel, c, node, required and c.get('minOccurs', '1') != '0')
            elif c.tag == XS + 'choice':
                self.particles(rel, c, node, False)
            elif c.tag == XS + 'any':
                node[2] = True
            elif c.tag == XS + 'element':
                need = required and c.get('minOccurs', '1') != '0' and group.tag != XS + 'choice'
                if c.get('ref'):
                    name = qname(c.get('ref'))[1]
                    node[1].append((name, ('message', name), need))
                    continue
                name = c.get('name')
                f = rel.simple_of(c)
                if f is not None:
                    node[1].append((name, self.node_of_text(*f), need))
                    continue
                t = c.get('type')
                ct = rel.complex[qname(t)] if t else c.find(XS + 'complexType')
                node[1].append((name, self.node_of_complex(rel, ct), need))

    def message(self, rel, name):
        e = rel.elements[(NS['ed'], name)]
        t = e.get('type')
        ct = rel.complex[qname(t)] if t else e.find(XS + 'complexType')
        self.roots[name] = self.node_of_complex(rel, ct)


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
    attrs, children = [], []
    rows = []
    for attr_list, child_list, any_child, text in shapes.nodes:
        a0 = len(attrs)
        attrs.extend(attr_list)
        c0 = len(children)
        for name, target, need in child_list:
            if isinstance(target, tuple):
                target = shapes.roots.get(target[1], -1)
            children.append((name, target, need))
        values, russian, digits = text if text else ((), False, None)
        rows.append((a0, len(attr_list), c0, len(child_list), any_child, text is not None,
                     ' '.join(values), russian, digits or (0, 0)))
    print('// Generated by tools/ufebs_schema_shapes.py from the UFEBS schemas (2019.2; ED431 and')
    print('// the types only 2018.3 has, of 2018.3): do not edit, make it again.')
    print('#define TQ_SHAPE_ATTRS \\')
    for name, need, values, digits in attrs:
        least, most = digits or (0, 0)
        print('    {%s, %s, %s, %d, %d}, \\' % (cstr(name), 'true' if need else 'false',
                                          cstr(' '.join(values)), least, most))
    print('')
    print('#define TQ_SHAPE_CHILDREN \\')
    for name, target, need in children:
        print('    {%s, %d, %s}, \\' % (cstr(name), target, 'true' if need else 'false'))
    print('')
    print('#define TQ_SHAPE_NODES \\')
    for a0, an, c0, cn, any_child, text, values, russian, (least, most) in rows:
        print('    {%d, %d, %d, %d, %s, %s, %s, %s, %d, %d}, \\' % (
            a0, an, c0, cn, 'true' if any_child else 'false', 'true' if text else 'false',
            cstr(values), 'true' if russian else 'false', least, most))
    print('')
    print('#define TQ_SHAPE_ROOTS \\')
    for name in sorted(shapes.roots):
        print('    {%s, %d}, \\' % (cstr(name), shapes.roots[name]))
    print('')


if __name__ == '__main__':
    main()
