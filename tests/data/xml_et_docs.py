#!/usr/bin/python3
"""Writes varied XML documents and, for each, the tag queue our reader should give,
taken from an ElementTree walk of the same bytes.

usage: xml_et_docs.py OUTDIR

For every document NAME.xml it writes NAME.expected (the lines of `tqtool xmldump` from
the third entry on, data decoded) and NAME.args (the tool's options, one a line).
"""
import io
import os
import random
import sys
import xml.etree.ElementTree as ET

RUS = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
EXTRA = "№«»—"
NAMES = ["ED101", "Payer", "Payee", "Bank", "Name", "Purpose", "AccDoc", "Сумма", "Плательщик",
         "Банк", "Item", "x", "a-b", "n.1", "Файл"]
ATTRS = ["EDNo", "EDDate", "Sum", "BIC", "ИНН", "Счёт", "type", "id"]
NS = [("ed", "urn:cbr-ru:ed:v2.0"), ("p", "urn:p"), ("", "urn:default")]


def esc_text(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def esc_attr(s, quote):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return s.replace(quote, "&quot;" if quote == '"' else "&apos;")


def rand_text(rnd, lo, hi):
    alphabet = RUS + "abcdefXYZ 0123456789.,-" + EXTRA
    s = "".join(rnd.choice(alphabet) for _ in range(rnd.randint(lo, hi)))
    if rnd.random() < 0.3:
        s += rnd.choice([" & ", " <b> ", " \"q\" ", " 'a' "])
    if rnd.random() < 0.2:
        s += "&#1040;&#65;"  # written as references, decoded by both sides
    return s


class Writer:
    def __init__(self, rnd):
        self.rnd = rnd
        self.out = io.StringIO()

    def element(self, depth, used_ns):
        rnd = self.rnd
        pfx = ""
        decls = []
        if depth == 0:
            decls = [n for n in NS if rnd.random() < 0.7]
            used_ns = [n[0] for n in decls]
        candidates = [p for p in used_ns if p != ""]
        if candidates and rnd.random() < 0.5:
            pfx = rnd.choice(candidates)
        name = rnd.choice(NAMES)
        qname = pfx + ":" + name if pfx else name
        self.out.write("<" + qname)
        for p, uri in decls:
            self.out.write(" xmlns" + (":" + p if p else "") + '="' + uri + '"')
        seen = set()
        for _ in range(rnd.randint(0, 4)):
            a = rnd.choice(ATTRS)
            if candidates and rnd.random() < 0.2:
                a = rnd.choice(candidates) + ":" + a
            if a in seen:
                continue
            seen.add(a)
            quote = rnd.choice(['"', "'"])
            self.out.write(" " + a + "=" + quote + esc_attr(rand_text(rnd, 0, 30), quote) + quote)
        kind = rnd.random()
        if depth >= 5 or kind < 0.45:
            # a leaf: empty, self-closing, or text (sometimes long)
            if rnd.random() < 0.2:
                self.out.write("/>")
            else:
                long = rnd.random() < 0.15
                text = rand_text(rnd, 260, 700) if long else rand_text(rnd, 0, 60)
                self.out.write(">" + esc_text(text) + "</" + qname + ">")
        else:
            self.out.write(">")
            for _ in range(rnd.randint(1, 5)):
                self.out.write("\n" + "  " * (depth + 1))
                self.element(depth + 1, used_ns)
            self.out.write("\n" + "  " * depth + "</" + qname + ">")


def expected_lines(data):
    """The ElementTree walk: element, its namespace declarations and attributes, children."""
    decls = {}
    pending = []
    uri2pfx = {}
    for event, item in ET.iterparse(io.BytesIO(data), events=("start-ns", "start")):
        if event == "start-ns":
            pending.append(item)
            uri2pfx[item[1]] = item[0]
        else:
            decls[id(item)] = pending
            pending = []
            root = item
    root = ET.ElementTree(file=io.BytesIO(data)).getroot()
    # iterparse and a second parse give different objects: redo the walk on one tree.
    decls = {}
    pending = []
    elements = []
    for event, item in ET.iterparse(io.BytesIO(data), events=("start-ns", "start", "end")):
        if event == "start-ns":
            pending.append(item)
        elif event == "start":
            elements.append((item, pending))
            pending = []
        else:
            root = item
    decl_of = {id(e): d for e, d in elements}

    def split(tag):
        if tag.startswith("{"):
            uri, local = tag[1:].split("}", 1)
            return uri2pfx.get(uri, "?"), local
        return "", tag

    def clean(s):
        return s.replace("\t", " ").replace("\r", " ").replace("\n", " ")

    lines = []

    def walk(el, level):
        pfx, local = split(el.tag)
        text = "" if len(el) else (el.text or "")
        lines.append("%d\t1\t%s\t%s\t%s" % (level, pfx, local, clean(text)))
        for p, uri in decl_of[id(el)]:
            lines.append("%d\t0\t%s\txmlns\t%s" % (level + 1, p, uri))
        for k, v in el.attrib.items():
            apfx, alocal = split(k)
            lines.append("%d\t0\t%s\t%s\t%s" % (level + 1, apfx, alocal, clean(v)))
        for child in el:
            walk(child, level + 1)

    walk(root, 3)
    return lines


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    variants = [
        ("utf8", "UTF-8", "utf-8", False, True, []),
        ("utf8bom", "UTF-8", "utf-8", True, True, []),
        ("cp1251", "windows-1251", "cp1251", False, True, []),
        ("utf8nodecl", None, "utf-8", False, False, ["--enc", "utf-8"]),
    ]
    count = 0
    for seed in range(6):
        for tag, declared, codec, bom, decl, args in variants:
            rnd = random.Random(seed * 31 + len(tag))
            w = Writer(rnd)
            w.element(0, [])
            body = w.out.getvalue()
            head = ""
            if decl:
                head = '<?xml version="1.0" encoding="%s"?>\n' % declared
            if rnd.random() < 0.5:
                head += "<!-- generated -->\n" if decl else ""
            data = (head + body + "\n").encode(codec)
            if bom:
                data = b"\xef\xbb\xbf" + data
            lines = []
            if decl:
                lines += ["3\t0\t\txml\t", "4\t0\t\tversion\t1.0",
                          "4\t0\t\tencoding\t%s" % declared]
                if "<!-- generated -->" in head:
                    lines.append("3\t0\t\tComment\tgenerated")
            lines += expected_lines(data)
            name = "%s_%d" % (tag, seed)
            with open(os.path.join(out, name + ".xml"), "wb") as f:
                f.write(data)
            with open(os.path.join(out, name + ".expected"), "wb") as f:
                f.write(("\n".join(lines) + "\n").encode("cp1251"))
            with open(os.path.join(out, name + ".args"), "w") as f:
                f.write("\n".join(args + ["--fxml", "--decode"]) + "\n")
            count += 1
    print(count)


main()
