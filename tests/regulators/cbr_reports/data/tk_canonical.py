#!/usr/bin/env python3
"""Rebuilds a transport container's canonical text from its file, as the Bank of Russia's side
does before it checks the container signature, and takes its parts apart.

tk_canonical.py CONTAINER OUTDIR writes OUTDIR/canonical.txt (UTF-8), OUTDIR/tk.sig (the
container signature), and per data part N: OUTDIR/esN.bin (the decoded "ЭС") and
OUTDIR/kaN.sig (the decoded "КА"); prints one line per part: N, file name, form code."""
import base64
import os
import sys
import xml.etree.ElementTree as ET

NS = "{urn:cbr-ru:tk:v1.3}"


def esc(v):
    return v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def name(e):
    return e.tag[len(NS):] if e.tag.startswith(NS) else e.tag


def start(e, extra=""):
    return "<" + name(e) + extra + "".join(' %s="%s"' % (k, esc(e.get(k))) for k in sorted(e.keys())) + ">"


def main():
    root = ET.parse(sys.argv[1]).getroot()
    out = sys.argv[2]
    assert name(root) == "ТК", name(root)
    text = start(root, ' xmlns="urn:cbr-ru:tk:v1.3"')
    n = 0
    for child in root:
        if name(child) == "ЧастьПакета":
            text += start(child) + "</ЧастьПакета>"
        elif name(child) == "ДанныеТК":
            n += 1
            text += start(child)
            for el in child:
                text += start(el) + (el.text or "") + "</" + name(el) + ">"
                data = base64.b64decode(el.text or "", validate=True)
                kind = "es" if name(el) == "ЭС" else "ka"
                with open(os.path.join(out, "%s%d.%s" % (kind, n, "bin" if kind == "es" else "sig")), "wb") as f:
                    f.write(data)
                if kind == "es":
                    print(n, el.get("ИмяФайлаЭС"), el.get("КодЭС"), el.get("Содержит"))
            text += "</ДанныеТК>"
        elif name(child) == "КА":
            with open(os.path.join(out, "tk.sig"), "wb") as f:
                f.write(base64.b64decode(child.text, validate=True))
    text += "</ТК>"
    with open(os.path.join(out, "canonical.txt"), "wb") as f:
        f.write(text.encode("utf-8"))


main()
