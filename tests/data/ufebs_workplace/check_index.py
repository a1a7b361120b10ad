#!/usr/bin/python3
"""Checks a day index "ED_yyyymmdd.lst" written by the workplace.

    check_index.py INDEX          prints "lines N" and exits 0, or names the fault and exits 1

Every line ends with CR LF and has its fields in fixed columns: 1-10 the date dd.mm.yyyy,
11 blank, 12-21 the author (left, blank-padded), 22 blank, 23-31 the number (right-aligned),
32 blank, 33-47 the type (left, padded), 48 blank, 49- the file. No key appears twice (a copy
is never listed), and every listed file holds an element of the type with that number and
author (asked of xmllint).
"""
import re
import subprocess
import sys


def fail(msg):
    print(msg)
    sys.exit(1)


def main():
    data = open(sys.argv[1], 'rb').read()
    if not data.endswith(b'\r\n'):
        fail('the last line does not end with CR LF')
    lines = data[:-2].split(b'\r\n')
    seen = set()
    for n, raw in enumerate(lines, 1):
        line = raw.decode('cp1251')
        if len(line) < 49:
            fail(f'line {n} is too short: {line!r}')
        date, author, no, typ, path = line[0:10], line[11:21], line[22:31], line[32:47], line[48:]
        if line[10] != ' ' or line[21] != ' ' or line[31] != ' ' or line[47] != ' ':
            fail(f'line {n}: the separating columns are not blank: {line!r}')
        if not re.fullmatch(r'\d\d\.\d\d\.\d{4}', date):
            fail(f'line {n}: date {date!r}')
        if author != author.rstrip().ljust(10) or not author.strip():
            fail(f'line {n}: author {author!r}')
        if not re.fullmatch(r' *\d+', no) or len(no) != 9:
            fail(f'line {n}: number {no!r}')
        if not re.fullmatch(r'(ED\d+|Packet\w+) *', typ):
            fail(f'line {n}: type {typ!r}')
        key = (date, author.strip(), int(no))
        if key in seen:
            fail(f'line {n}: {key} listed twice')
        seen.add(key)
        xpath = (f"count(//*[local-name()='{typ.strip()}' and @EDNo='{int(no)}' "
                 f"and @EDAuthor='{author.strip()}'])")
        r = subprocess.run(['xmllint', '--xpath', xpath, path], capture_output=True, text=True)
        if r.returncode != 0 or r.stdout.strip() in ('', '0'):
            fail(f'line {n}: {path} holds no {typ.strip()} {int(no)} of {author.strip()}')
    print(f'lines {len(lines)}')


if __name__ == '__main__':
    main()
