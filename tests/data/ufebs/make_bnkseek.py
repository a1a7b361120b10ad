#!/usr/bin/python3
"""Writes a small bank directory in the layout of the Bank of Russia's BNKSEEK.DBF: dBASE III,
texts in CP866, one deleted record. Usage: make_bnkseek.py OUT.dbf"""
import struct
import sys

FIELDS = [("REAL", 4), ("NEWNUM", 9), ("NAMEP", 45), ("KSNP", 20), ("NAMEN", 30),
          ("TNP", 1), ("NNP", 25), ("TELEF", 25), ("REGN", 9), ("RKC", 9)]
ROWS = [
    (" ", {"NEWNUM": "044525225", "NAMEP": "ПАО СБЕРБАНК", "KSNP": "30101810400000000225",
           "TNP": "1", "NNP": "МОСКВА", "REGN": "1481"}),
    ("*", {"NEWNUM": "044525999", "NAMEP": "УДАЛЁННЫЙ БАНК", "TNP": "1", "NNP": "МОСКВА"}),
    (" ", {"NEWNUM": "040349602", "NAMEP": "КРАСНОДАРСКОЕ ОТДЕЛЕНИЕ", "TNP": "5",
           "NNP": "ЕЛИЗАВЕТИНСКАЯ", "KSNP": "30101810100000000602"}),
    (" ", {"NEWNUM": "044030653", "NAMEP": "СЕВЕРО-ЗАПАДНЫЙ БАНК", "TNP": "9",
           "NNP": "САНКТ-ПЕТЕРБУРГ"}),
]

def main(out):
    rec_len = 1 + sum(w for _, w in FIELDS)
    hdr_len = 32 + 32 * len(FIELDS) + 1
    data = bytearray(struct.pack("<BBBBIHH20x", 3, 124, 3, 15, len(ROWS), hdr_len, rec_len))
    for name, width in FIELDS:
        data += struct.pack("<11sc4xBB14x", name.encode("ascii"), b"C", width, 0)
    data += b"\r"
    for flag, values in ROWS:
        data += flag.encode("ascii")
        for name, width in FIELDS:
            data += values.get(name, "").encode("cp866").ljust(width, b" ")[:width]
    data += b"\x1a"
    with open(out, "wb") as f:
        f.write(data)

main(sys.argv[1])
