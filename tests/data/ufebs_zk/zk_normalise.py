#!/usr/bin/python3
"""The receiver's side of a protection code: the normalised text of every protected message of
an UFEBS XML file, derived from the XML alone (a standard parser, the published orders of
attributes and children, which items are always written, which are converted to UTF-8).

Usage: zk_normalise.py FILE  -> one line per protected message, the raw bytes that are signed.

The values are the XML's own (the parser's attribute-value and line-end normalisation, references
decoded once): a line break of an element's text stays in it. A message whose signed text is ambiguous (an element or block
the text reads once stands twice) has no text: the script ends with an error naming it.
"""
import sys
import xml.etree.ElementTree as ET

AL, U8 = 1, 2  # always, UTF-8


def A(name, form='t', flags=0):
    return ('A', name, form, flags)


def E(name, form='t', flags=0):
    return ('E', name, form, flags)


def B(name, items, cond=None):
    """cond: None always; ('any', names) / ('all', names); ('present',) only when in the XML;
    ('parent', attr, value) the containing element's attribute holds value, and any set."""
    return ('B', name, items, cond)


def L(name, items, cond=None):
    return ('L', name, items, cond)


def C(items):
    return ('C', items)


ACCDOC = B('AccDoc', [A('AccDocDate', 'd', AL), A('AccDocNo', 't', AL)])


def party(name):
    return B(name, [A('INN'), A('KPP'), A('PersonalAcc'), E('Name', 't', U8 | AL),
                    B('Bank', [A('BIC', 't', AL), A('CorrespAcc')])])


SNE = B('SettleNotEarlier', [C([E('SessionID', 't', AL), E('SettlementTime', 't', AL)])],
        ('present',))
SNL = B('SettleNotLater', [E('SettlementTime', 't', AL)], ('present',))
SC = B('SettlementCondition',
       [A('ConditionCode', 't', AL),
        B('LiquidityReservationSchemeParameters',
          [A('CancelIfNotReserved', 't', AL), A('ConfirmationMessageAuthor')],
          ('parent', 'ConditionCode', 'RSRV', ['CancelIfNotReserved']))],
       ('any', ['ConditionCode']))
DI_FIELDS = ['CBC', 'DocDate', 'DocNo', 'DrawerStatus', 'OKATO', 'PaytReason', 'TaxPaytKind',
             'TaxPeriod']
DI = B('DepartmentalInfo', [A(n, 't', U8) for n in DI_FIELDS], ('any', DI_FIELDS))


def REF(name):
    return B(name, [A('EDAuthor', 't', AL), A('EDDate', 'd', AL), A('EDNo', 'n', AL)],
             ('all', ['EDNo', 'EDDate']))


SESSION = B('Session', [A('SessionType', 't', U8), E('SessionID'), E('SettlementTime')],
            ('any', ['SessionID', 'SettlementTime']))
PD = B('ProcessingDetails', [A('BusinessScenario'), A('CreditDate', 'd'), A('DebitDate', 'd'),
                             SESSION], ('present',))
IPI = B('IndirectParticipantInfo', [A('AggrementID', 't', U8), A('IPBIC', 't', AL)],
        ('any', ['IPBIC']))
PP = B('PartialPayt', [A('PaytNo'), A('SumResidualPayt', 'n'), A('TransKind', 't', U8 | AL),
                       ACCDOC])
SCEN = E('ParticipantBusinessScenario')
PURPOSE = E('Purpose', 't', U8 | AL)
KEY = [A('EDAuthor', 't', AL), A('EDDate', 'd', AL), A('EDNo', 'n', AL)]


def bank107(name):
    return B(name, [A('BankAccount'), A('BIC'), A('SWBIC'), E('Name', 't', U8 | AL)],
             ('any', ['BIC', 'SWBIC', 'BankAccount', 'Name']))


def agent107(name):
    return B(name, [A('BIC', 't', AL), A('CorrespAcc', 't', AL), A('SWBIC')])


def tparty(name):
    names = ['Acc', 'INN', 'PersonalID', 'PersonName', 'PersonAddress', 'TradeName']
    return B(name, [A('Acc', 't', U8), A('INN', 't', U8), A('PersonalID', 't', U8),
                    E('PersonName', 't', U8), E('PersonAddress', 't', U8),
                    E('TradeName', 't', U8)], ('any', names))


F_R = ['F101R', 'F106R', 'F107R', 'F108R', 'F109R', 'F110R', 'F111R', 'F112R']
CTTI = L('CreditTransferTransactionInfo',
         [A('OperationID', 't', U8), A('PayerDocDate', 'd'), A('PayerDocNo', 't', U8),
          A('PaymentID', 't', U8), A('ReqSettlementDate', 'd'), A('TransactionDate', 'd', AL),
          A('TransactionID', 'n', AL), A('TransactionSum', 'n', AL),
          tparty('TransactionPayerInfo'), tparty('TransactionPayeeInfo'),
          E('TransactionPurpose', 't', U8), E('RemittanceInfo', 't', U8),
          B('CTTDepartmentalInfo', [A(n, 't', U8) for n in F_R], ('any', F_R)),
          B('TransactionBeneficiaryInfo',
            [A('INN', 't', U8), A('PersonalID', 't', U8), E('PersonName', 't', U8),
             E('PersonAddress', 't', U8), E('TradeName', 't', U8)],
            ('any', ['INN', 'PersonalID', 'PersonName', 'PersonAddress', 'TradeName']))],
         ('any', ['TransactionID']))

SPECS = {
    'ED101': [A('ChargeOffDate', 'd')] + KEY + [
        A('EDReceiver'), A('FileDate', 'd'), A('PaymentID', 't', U8), A('PaymentPrecedence'),
        A('PaytKind'), A('Priority', 'n', AL), A('ReceiptDate', 'd'), A('ReqSettlementDate', 'd'),
        A('ResField', 't', U8), A('Sum', 'n', AL), A('SystemCode', 't', AL),
        A('TransKind', 't', AL), SNE, SNL, ACCDOC, party('Payer'), party('Payee'), SCEN, SC,
        PURPOSE, DI, REF('InitialED'), PD],
    'ED103': [A('AcptSum', 'n'), A('AcptTerm'), A('ChargeOffDate', 'd'),
              A('DocDispatchDate', 'd')] + KEY + [
        A('EDReceiver'), A('FileDate', 'd'), A('IPBIC'), A('MaturityDate', 'd'),
        A('PaymentID', 't', U8), A('PaymentPrecedence'), A('PaytCondition', 'n', AL),
        A('PaytKind'), A('Priority', 'n', AL), A('ReceiptDate', 'd'),
        A('ReceiptDateCollectBank', 'd'), A('ReqSettlementDate', 'd'), A('ResField', 't', U8),
        A('Sum', 'n', AL), A('SystemCode', 't', AL), A('TransKind', 't', AL), SNE, SNL, ACCDOC,
        party('Payer'), party('Payee'), IPI, SCEN, SC, PURPOSE, REF('InitialED'), PD],
    'ED104': [A('ChargeOffDate', 'd')] + KEY + [
        A('EDReceiver'), A('FileDate', 'd'), A('IPBIC'), A('PaymentID', 't', U8),
        A('PaymentPrecedence'), A('PaytKind'), A('Priority', 'n', AL), A('ReceiptDate', 'd'),
        A('ReceiptDateCollectBank', 'd'), A('ReqSettlementDate', 'd'), A('ResField', 't', U8),
        A('Sum', 'n', AL), A('SystemCode', 't', AL), A('TransKind', 't', AL), SNE, SNL, ACCDOC,
        party('Payer'), party('Payee'), IPI, SCEN, SC, PURPOSE, DI, REF('InitialED'), PD],
    'ED105': KEY + [
        A('EDReceiver'), A('PaymentID', 't', U8), A('PaymentPrecedence'), A('PaytKind'),
        A('Priority', 'n', AL), A('ReqSettlementDate', 'd'), A('Sum', 'n', AL),
        A('SystemCode', 't', AL), A('TransContent', 't', U8), A('TransKind', 't', AL), SNE, SNL,
        ACCDOC, party('Payer'), party('Payee'), SCEN, SC, PURPOSE, DI, REF('InitialED'), PP, PD],
    'ED107': KEY + [
        A('EDReceiver'), A('PaymentID', 't', U8), A('PaymentPrecedence'), A('PaytKind'),
        A('Priority', 'n', AL), A('ReqSettlementDate', 'd'), A('Sum', 'n', AL),
        A('SystemCode', 't', AL), A('TransKind', 't', AL), SNE, SNL, ACCDOC,
        B('RelatedDoc', [A('RelatedDocDate', 'd', AL), A('RelatedDocNo', 't', AL)],
          ('any', ['RelatedDocNo'])),
        bank107('OrderingBank'), bank107('PrevInstrAgent'), agent107('InstructingAgent'),
        agent107('InstructedAgent'), bank107('AcctWithInst'), bank107('Beneficiary'), SCEN, SC,
        E('Sndr2RecvrInfo', 't', U8), REF('InitialED'), PD],
    'ED108': [A('ChargeOffDate', 'd')] + KEY + [
        A('EDReceiver'), A('FileDate', 'd'), A('PaymentID', 't', U8), A('PaymentPrecedence'),
        A('PaytKind'), A('Priority', 'n', AL), A('ReceiptDate', 'd'), A('ReqSettlementDate', 'd'),
        A('Sum', 'n', AL), A('SystemCode', 't', AL), A('TransKind', 't', AL), SNE, SNL, ACCDOC,
        party('Payer'), party('Payee'), SCEN, SC, PURPOSE, DI, REF('InitialED'), PD, CTTI],
    'ED109': KEY + [
        A('EDReceiver'), A('PaymentPrecedence'), A('Priority', 'n', AL),
        A('ReqSettlementDate', 'd'), A('Sum', 'n', AL), A('SystemCode', 't', AL),
        A('TransKind', 't', AL), ACCDOC,
        B('PayerOrd', [A('Acc', 't', AL), A('BIC', 't', AL), E('Name', 't', U8 | AL)]),
        B('PayeeOrd', [A('Acc', 't', AL), A('BIC', 't', AL), E('Name', 't', U8 | AL)]),
        PURPOSE, E('Field7a', 't', U8),
        B('FreeFields', [A('Field2%d' % i, 't', U8) for i in range(5, 10)],
          ('any', ['Field2%d' % i for i in range(5, 10)])),
        REF('InitialED'), SCEN, SC, PD],
    'ED999': [A('CreationDateTime')] + KEY,
}


def local(tag):
    return tag.rsplit('}', 1)[-1]


class Ambiguous(Exception):
    pass


def child(el, name):
    if el is None:
        return None
    found = [c for c in el if local(c.tag) == name]
    if len(found) > 1:
        raise Ambiguous('%s repeats in %s' % (name, local(el.tag)))
    return found[0] if found else None


def children(el, name):
    return [] if el is None else [c for c in el if local(c.tag) == name]


def value(el, name, kind):
    if el is None:
        return ''
    if kind == 'A':
        return el.get(name, '')
    c = child(el, name)
    return '' if c is None else (c.text or '')


def is_set(el, name):
    v = el.get(name)
    if v is not None:
        return v.strip(' ') not in ('', '0')
    c = child(el, name)
    return c is not None and (c.text or '').strip(' ') != ''


def esc(s, attr):
    s = s.replace('&', '&amp;').replace('<', '&lt;')
    return s.replace('"', '&quot;') if attr else s.replace('>', '&gt;')


def enc(s, flags):
    return s.encode('utf-8' if flags & U8 else 'cp1251')


def item(out, el, it, force=False):
    kind = it[0]
    if kind in ('A', 'E'):
        _, name, form, flags = it
        always = bool(flags & AL) or force
        v = value(el, name, kind)
        if kind == 'A':
            v = v.rstrip(' ')
        if form == 'n' and v != '':
            v = str(int(v))
        empty = v.strip(' ') == '' or (form == 'n' and v == '0')
        if empty and not always:
            return False
        if form == 'n' and v == '':
            v = '0'
        if kind == 'A':
            out += b' ' + name.encode() + b'="' + enc(esc(v, True), flags) + b'"'
        else:
            out += b'<n1:' + name.encode() + b'>' + enc(esc(v, False), flags) + \
                b'</n1:' + name.encode() + b'>'
        return True
    if kind == 'C':
        subs = it[1]
        for i, s in enumerate(subs):
            if i + 1 == len(subs) or is_set(el, s[1]):
                item(out, el, s, i + 1 == len(subs))
                break
        return True
    _, name, items, cond = it
    blocks = children(el, name) if kind == 'L' else [child(el, name)]
    for b in blocks:
        if not written(b, el, cond):
            continue
        element(out, b, name, items)
    return True


def written(b, parent, cond):
    if cond is None:
        return True
    if b is None:
        return False
    if cond[0] == 'present':
        return True
    if cond[0] == 'parent':
        _, attr, val, names = cond
        if parent.get(attr, '') != val:
            return False
        return any(is_set(b, n) for n in names)
    names = cond[1]
    test = all if cond[0] == 'all' else any
    return test(is_set(b, n) for n in names)


def element(out, el, name, items):
    out += b'<n1:' + name.encode()
    for it in items:
        if it[0] == 'A':
            item(out, el, it)
    out += b'>'
    for it in items:
        if it[0] != 'A':
            item(out, el, it)
    out += b'</n1:' + name.encode() + b'>'


def normalise(el):
    name = local(el.tag)
    ns = el.tag[1:].split('}')[0] if el.tag.startswith('{') else ''
    out = bytearray(b'<n1:' + name.encode() + b' xmlns:n1="' + ns.encode() + b'"')
    items = SPECS[name]
    for it in items:
        if it[0] == 'A':
            item(out, el, it)
    out += b'>'
    for it in items:
        if it[0] != 'A':
            item(out, el, it)
    out += b'</n1:' + name.encode() + b'>'
    return bytes(out)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    found = [root] if local(root.tag) in SPECS else []
    found += [e for e in root.iter() if e is not root and local(e.tag) in SPECS]
    if not found:
        sys.exit('no protected message')
    for el in found:
        try:
            text = normalise(el)
        except Ambiguous as e:
            sys.exit('ambiguous %s: %s' % (local(el.tag), e))
        sys.stdout.buffer.write(text + b'\n')


if __name__ == '__main__':
    main()
