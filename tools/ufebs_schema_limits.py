#!/usr/bin/env python3
"""The lengths and enumerations of the Bank of Russia's UFEBS schemas as the table of the
outgoing check (src/ufebs/core/ed_outgoing_limits.inc).

    tools/ufebs_schema_limits.py XSD_DIR > src/ufebs/core/ed_outgoing_limits.inc

XSD_DIR is the folder holding ufebs/2019 and ufebs/2018. Every message type is taken from the
2019.2 release, ED431 from the 2018.3 release the program's fields follow, ED433 and ED434
from 2018.3, the only release that has them.

A row is an attribute (by its name) or an element's text (by the element's name) whose string
type limits its length in characters or lists its values. Where a name holds the same limits
in every place of every type that has it, one row serves everywhere; where it differs between
types or places (or is limited in some and free in others), a row for each place that is
limited, keyed by the type and the path from the message's root.
"""
import collections
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

XS = '{http://www.w3.org/2001/XMLSchema}'
NS = {
    'ed': 'urn:cbr-ru:ed:v2.0',
    'lt': 'urn:cbr-ru:ed:leaftypes:v2.0',
    'bt': 'urn:cbr-ru:ed:basetypes:v2.0',
    'xs': 'http://www.w3.org/2001/XMLSchema',
}
OLDER = {'ED431', 'ED433', 'ED434'}


def qname(s):
    prefix, name = s.split(':')
    return NS[prefix], name


class Release:
    def __init__(self, folder):
        self.simple, self.complex, self.elements = {}, {}, {}
        for f in sorted(glob.glob(os.path.join(folder, '*.xsd'))):
            root = ET.parse(f).getroot()
            tns = root.get('targetNamespace')
            for c in root:
                key = (tns, c.get('name'))
                if c.tag == XS + 'simpleType':
                    self.simple[key] = c
                elif c.tag == XS + 'complexType':
                    self.complex[key] = c
                elif c.tag == XS + 'element':
                    self.elements[key] = c

    def facets(self, st):
        """(primitive, minLength, maxLength, enumeration) of a simple type."""
        r = st.find(XS + 'restriction')
        if r is None:
            raise SystemExit('a simple type that is not a restriction')
        base = qname(r.get('base'))
        if base[0] == NS['xs']:
            primitive, least, most, values = base[1], None, None, None
        else:
            primitive, least, most, values = self.facets(self.simple[base])
        listed = [e.get('value') for e in r.findall(XS + 'enumeration')]
        if listed:
            values = listed
        for f in r:
            if f.tag == XS + 'length':
                least = most = int(f.get('value'))
            elif f.tag == XS + 'minLength':
                least = int(f.get('value'))
            elif f.tag == XS + 'maxLength':
                most = int(f.get('value'))
        return primitive, least, most, values

    def simple_of(self, node):
        t = node.get('type')
        if t:
            q = qname(t)
            if q[0] == NS['xs']:
                return q[1], None, None, None
            return self.facets(self.simple[q]) if q in self.simple else None
        st = node.find(XS + 'simpleType')
        return self.facets(st) if st is not None else None

    def walk_complex(self, ct, path, out, depth):
        if depth > 40:
            raise SystemExit('types nested too deep at ' + path)
        cc = ct.find(XS + 'complexContent')
        if cc is not None:
            ext = cc.find(XS + 'extension')
            if ext is None:
                raise SystemExit('a complex content that is not an extension at ' + path)
            self.walk_complex(self.complex[qname(ext.get('base'))], path, out, depth + 1)
            ct = ext
        for c in ct:
            if c.tag == XS + 'attribute':
                f = self.simple_of(c)
                if f is None:
                    raise SystemExit('an attribute of no simple type at ' + path)
                out.append((path, c.get('name'), False, f))
            elif c.tag in (XS + 'sequence', XS + 'choice'):
                self.walk_particles(c, path, out, depth)

    def walk_particles(self, group, path, out, depth):
        for c in group:
            if c.tag in (XS + 'sequence', XS + 'choice'):
                self.walk_particles(c, path, out, depth)
            elif c.tag == XS + 'element':
                if c.get('ref'):
                    continue  # a message inside another: checked by its own rows
                p = (path + '/' if path else '') + c.get('name')
                f = self.simple_of(c)
                if f is not None:
                    out.append((p, c.get('name'), True, f))
                    continue
                t = c.get('type')
                ct = self.complex[qname(t)] if t else c.find(XS + 'complexType')
                self.walk_complex(ct, p, out, depth + 1)

    def message(self, name):
        e = self.elements[(NS['ed'], name)]
        t = e.get('type')
        ct = self.complex[qname(t)] if t else e.find(XS + 'complexType')
        out = []
        self.walk_complex(ct, '', out, 0)
        return out


def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    if len(sys.argv) != 2:
        raise SystemExit('usage: ufebs_schema_limits.py XSD_DIR')
    newer = Release(os.path.join(sys.argv[1], 'ufebs', '2019', 'ed'))
    older = Release(os.path.join(sys.argv[1], 'ufebs', '2018', 'ed'))
    types = sorted(n for (ns, n) in newer.elements if re.fullmatch(r'ED\d{3}|Packet\w+', n))
    types = sorted(set(types) | {t for t in OLDER if (NS['ed'], t) in older.elements})
    fields = []  # (type, path, name, text, (least, most, values))
    for t in types:
        release = older if t in OLDER else newer
        for path, name, text, (primitive, least, most, values) in release.message(t):
            if primitive != 'string' and (least is not None or most is not None or values):
                raise SystemExit('limits on a %s at %s %s' % (primitive, t, path))
            if least is not None and least <= 1:
                least = None  # an empty value is refused before the limits
            fields.append((t, path, name, text, (least, most, tuple(values or ()))))
    kinds = collections.defaultdict(set)
    for t, path, name, text, limit in fields:
        kinds[(name, text)].add(limit)
    free = (None, None, ())
    rows = set()
    for t, path, name, text, limit in fields:
        if limit == free:
            continue
        if len(kinds[(name, text)]) == 1:
            rows.add((name, text, '', '', limit))
        else:
            rows.add((name, text, t, path, limit))
    print('// Generated by tools/ufebs_schema_limits.py from the UFEBS schemas (2019.2; ED431, ED433')
    print('// and ED434 of 2018.3): do not edit, make it again.')
    print('// {name, text of an element, type, path ("" every place), least, most (0 none), values}')
    for name, text, t, path, (least, most, values) in sorted(rows):
        print('{%s, %s, %s, %s, %d, %d, %s},' % (
            cstr(name), 'true' if text else 'false', cstr(t), cstr(path), least or 0, most or 0,
            cstr(' '.join(values))))


if __name__ == '__main__':
    main()
