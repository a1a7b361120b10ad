#!/usr/bin/python3
"""Writes the payment test cases into OUTDIR, all in windows-1251:
  ED108_500.xml      an ED108 whose register holds 500 transfers; its Sum is their total
  hostile.xml        an ED101 whose texts hold & < > " ', Cyrillic, "A&B<C>'", "&#65;&#66" and
                     character references
  hostile_break.xml  the same ED101 with a line break (CR LF) in its Purpose
  sum12x.xml         an ED101 with Sum="12x"
  date_bad.xml       an ED101 with EDDate="2024-02-30"
  sig1600.xml        an ED101 with a SigValue of 1,600 characters
  env1600.xml        a SigEnvelope with a MACValue of 1,600 characters around sig1600.xml
  PacketEID.xml      an ED113 and an ED114 in a PacketEID
  PacketCash.xml     an ED101 in a PacketCash with its InitialED
  ED113_alone.xml    an ED113 in a PacketEID of its own file (for the windows)
Also prints the ED108's total in kopecks. Usage: make_payment_cases.py OUTDIR"""
import base64
import os
import random
import sys

NS = 'xmlns="urn:cbr-ru:ed:v2.0"'
DECL = '<?xml version="1.0" encoding="windows-1251"?>\r\n'
B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
HOSTILE = ["&amp; &lt; &gt; &quot; &apos;", "Оплата по счёту №5", "A&amp;B&lt;C&gt;'",
           "&amp;#65;&amp;#66", "строка&#32;&#1074;торая"]


def write(outdir, name, text):
    with open(os.path.join(outdir, name), "wb") as f:
        f.write(text.encode("cp1251"))


def parties():
    return ('<Payer PersonalAcc="40702810900000000001" INN="7701000001">'
            '<Name>ООО "Ромашка" &amp; K</Name>'
            '<Bank BIC="044525225" CorrespAcc="30101810400000000225"/></Payer>'
            '<Payee PersonalAcc="40702810900000000002" INN="7701000002">'
            '<Name>ИП Иванов &lt;И.И.&gt;</Name>'
            '<Bank BIC="044525225" CorrespAcc="30101810400000000225"/></Payee>')


def ed101(attrs, body=""):
    return (DECL + '<ED101 %s EDNo="11" EDDate="2024-03-15" EDAuthor="4525225000" '
            'TransKind="01" Priority="5" SystemCode="02" %s>'
            '<AccDoc AccDocNo="12" AccDocDate="2024-03-15"/>%s'
            '<Purpose>Оплата</Purpose>%s</ED101>\r\n' % (NS, attrs, parties(), body))


def ed108(n):
    rnd = random.Random(108)
    entries, total = [], 0
    for i in range(1, n + 1):
        s = rnd.randint(1, 5000000)
        total += s
        text = HOSTILE[i % len(HOSTILE)]
        entries.append(
            '<CreditTransferTransactionInfo TransactionID="%d" PayerDocNo="%d" '
            'PayerDocDate="2024-03-14" TransactionDate="2024-03-15" TransactionSum="%d" '
            'PaymentID="P%d">'
            '<TransactionPayerInfo Acc="408178100000000%05d" INN="770100%06d">'
            '<PersonName>Плательщик %d %s</PersonName></TransactionPayerInfo>'
            '<TransactionPayeeInfo Acc="40702810900000000002"><TradeName>Получатель %s'
            '</TradeName></TransactionPayeeInfo>'
            '<TransactionPurpose>Назначение %d %s</TransactionPurpose>'
            '</CreditTransferTransactionInfo>' % (i, i, s, i, i, i, i, text, text, i, text))
    return (DECL + '<ED108 %s EDNo="108" EDDate="2024-03-15" EDAuthor="4525225000" '
            'TransKind="01" Priority="5" SystemCode="02" Sum="%d" PaytKind="1">'
            '<AccDoc AccDocNo="108" AccDocDate="2024-03-15"/>%s'
            '<Purpose>Реестр переводов</Purpose>%s</ED108>\r\n'
            % (NS, total, parties(), "".join(entries)), total)


def ed11x(kind, no):
    root = "ED113" if kind == 3 else "ED114"
    extra = ' PaytCondition="1" AcptTerm="5"' if kind == 3 else ""
    return ('<%s EDNo="%d" EDDate="2024-03-15" EDAuthor="4525000000" EDReceiver="4525225000" '
            'TransKind="0%d" '
            'Priority="5" SystemCode="02" Sum="123456"%s>'
            '<AccDoc AccDocNo="%d" AccDocDate="2024-03-14"/>%s'
            '<Purpose>Требование &amp; &lt;поручение&gt;</Purpose></%s>'
            % (root, no, 2 if kind == 3 else 6, extra, no, parties(), root))


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    text, total = ed108(500)
    write(outdir, "ED108_500.xml", text)
    purpose = "".join(HOSTILE) + " &amp;#65;&amp;#66 &#65;&#66;"
    write(outdir, "hostile.xml", ed101('Sum="100" PaymentID="A&amp;B&lt;C&gt;\'"').replace(
        "<Purpose>Оплата</Purpose>", "<Purpose>%s</Purpose>" % purpose))
    write(outdir, "hostile_break.xml", ed101('Sum="100"').replace(
        "<Purpose>Оплата</Purpose>", "<Purpose>строка&#13;&#10;вторая</Purpose>"))
    write(outdir, "sum12x.xml", ed101('Sum="12x"'))
    write(outdir, "date_bad.xml", ed101('Sum="100"').replace('EDDate="2024-03-15"',
                                                             'EDDate="2024-02-30"'))
    sig = "".join(random.Random(1600).choice(B64) for _ in range(1600))
    signed = ed101('Sum="100"', "").replace(
        '<AccDoc', '<SigValue xmlns="urn:cbr-ru:dsig:v1.1">%s</SigValue><AccDoc' % sig, 1)
    write(outdir, "sig1600.xml", signed)
    obj = base64.b64encode(signed.encode("cp1251")).decode("ascii")
    obj = "\r\n".join(obj[i:i + 64] for i in range(0, len(obj), 64))
    write(outdir, "env1600.xml",
          DECL + '<sen:SigEnvelope xmlns:sen="urn:cbr-ru:dsig:env:v1.1"><sen:SigContainer>'
          '<dsig:MACValue xmlns:dsig="urn:cbr-ru:dsig:v1.1">%s</dsig:MACValue>'
          '</sen:SigContainer><sen:Object>%s</sen:Object></sen:SigEnvelope>\r\n' % (sig, obj))
    write(outdir, "PacketEID.xml",
          DECL + '<PacketEID %s EDNo="700" EDDate="2024-03-15" EDAuthor="4525000000" '
          'EDQuantity="2">%s%s</PacketEID>\r\n' % (NS, ed11x(3, 701), ed11x(4, 702)))
    cash = ed101('Sum="100"').replace(DECL, "")
    write(outdir, "PacketCash.xml",
          DECL + '<PacketCash %s EDNo="800" EDDate="2024-03-15" EDAuthor="4525225000">'
          '<InitialED EDNo="5" EDDate="2024-03-14" EDAuthor="4525000000"/>%s</PacketCash>\r\n'
          % (NS, cash))
    print(total)


if __name__ == "__main__":
    main(sys.argv[1])
