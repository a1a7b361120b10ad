#!/usr/bin/python3
"""The fields of an XML message, one a line, in a form two writings of it compare by.

    xml_fields.py FILE

prints "path@attribute=value" for every attribute and "path=text" for every element with text,
the path the element names from the root (namespaces left out, a repeated element numbered
by its place among its like siblings), sorted; the SigValue element is left out.
"""
import sys
import xml.etree.ElementTree as ET


def local(tag):
    return tag.split('}', 1)[-1]


def walk(node, path, out):
    for name, value in node.attrib.items():
        out.append(f'{path}@{local(name)}={value}')
    text = (node.text or '').strip()
    if text:
        out.append(f'{path}={text}')
    seen = {}
    for child in node:
        name = local(child.tag)
        if name == 'SigValue':
            continue
        seen[name] = seen.get(name, 0) + 1
        walk(child, f'{path}/{name}[{seen[name]}]', out)


root = ET.parse(sys.argv[1]).getroot()
fields = []
walk(root, local(root.tag), fields)
sys.stdout.write(''.join(line + '\n' for line in sorted(fields)))
