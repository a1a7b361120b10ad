#!/usr/bin/python3
"""Writes a day of two account statements ED211 whose entries come in a shuffled order.

    make_statement_day.py ROOT      the day 2026-03-05 under ROOT/vp2603/05/, ROOT/zn_UFEBC.ini

The first statement (EDNo 31, session 1) comes in a PacketESID, the second (EDNo 32,
session 2) alone in its file, one minute later, so it is loaded second. Each entry's AccDocNo
names it: below 500 in the first statement, 500 and above in the second. The entries hold
  - debits and credits whose amounts order differently as numbers and as texts (90.00 before
    1000.00);
  - debits of one amount (500.00) referring to documents of two authors, two dates and several
    numbers, in both statements;
  - two credits of one amount referring to one document, in the order 901, 902.
The entries of each statement are shuffled (a fixed seed) before they are written.

Standard output, two lines of AccDocNo separated by blanks: the order of the day's entries
after the day tree is built (sorted by statement file, then referenced author, date, number,
then by DC and then Sum, each sort keeping the order of entries it finds equal), and the
first statement's entries in that order.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tree_day import write_day  # noqa: E402

NS = 'urn:cbr-ru:ed:v2.0'
BANK = '4525999000'
CBR = '4583001999'
DAY = '2026-03-05'
EVE = '2026-03-04'
CORR = '30101810400000000999'

# (AccDocNo, DC, Sum in kopecks, referenced author, date, number)
FIRST = [
    (1, 2, 100000, CBR, DAY, 1),
    (2, 2, 9000, CBR, DAY, 2),
    (3, 1, 100000, BANK, DAY, 3),
    (4, 1, 9000, BANK, DAY, 4),
    (10, 1, 50000, CBR, DAY, 7),
    (11, 1, 50000, BANK, DAY, 3),
    (12, 1, 50000, CBR, EVE, 9),
    (13, 1, 50000, CBR, DAY, 5),
    (14, 1, 50000, BANK, EVE, 12),
    (901, 2, 20000, CBR, DAY, 11),
    (902, 2, 20000, CBR, DAY, 11),
    (20, 2, 700000, CBR, DAY, 20),
]
SECOND = [
    (500, 1, 50000, BANK, DAY, 1),
    (501, 2, 20000, BANK, DAY, 30),
    (502, 1, 8000, CBR, DAY, 31),
    (503, 2, 1000, CBR, DAY, 32),
    (504, 1, 50000, BANK, EVE, 2),
]


def trans(e):
    no, dc, summ, author, date, ref = e
    return (f'<TransInfo AccDocNo="{no}" AccDocDate="{DAY}" BICCorr="044525000" DC="{dc}" '
            f'PayerPersonalAcc="40702810000000000001" Sum="{summ}" TransKind="01" '
            f'TurnoverKind="1"><EDRefID EDNo="{ref}" EDDate="{date}" EDAuthor="{author}"/>'
            f'</TransInfo>')


def ed211(no, session, items, xmlns=False):
    ns = f' xmlns="{NS}"' if xmlns else ''
    return (f'<ED211{ns} EDNo="{no}" EDDate="{DAY}" EDAuthor="{CBR}" EDReceiver="{BANK}" '
            f'AbstractKind="1" InquirySession="{session}" BIC="044525999" Acc="{CORR}" EnterBal="0" '
            f'OutBal="0" AbstractDate="{DAY}" EndTime="18:00:00">'
            + ''.join(items) + '</ED211>')


def doc(body):
    return f'<?xml version="1.0" encoding="windows-1251"?>\n{body}\n'


def main():
    root = os.path.abspath(sys.argv[1])
    rnd = random.Random(35)
    first = FIRST[:]
    second = SECOND[:]
    rnd.shuffle(first)
    rnd.shuffle(second)
    first_items = [trans(e) for e in first]
    packet = (f'<PacketESID xmlns="{NS}" EDNo="300" EDDate="{DAY}" EDAuthor="{CBR}" '
              f'EDReceiver="{BANK}" EDQuantity="1">' + ed211(31, 1, first_items) + '</PacketESID>')
    files = [
        ('PESID_05_000000300.xml', doc(packet)),
        ('ED211_05_000000032.xml', doc(ed211(32, 2, [trans(e) for e in second], xmlns=True))),
    ]
    write_day(root, files)

    # The day's entries in load order, with the statement's place in the load.
    day = [(0, e) for e in first] + [(1, e) for e in second]
    day.sort(key=lambda x: (x[0], x[1][3], x[1][4], x[1][5]))
    day.sort(key=lambda x: (x[1][1], x[1][2]))
    print(' '.join(str(e[0]) for _, e in day))
    print(' '.join(str(e[0]) for f, e in day if f == 0))


if __name__ == '__main__':
    main()
