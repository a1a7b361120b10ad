#!/usr/bin/python3
"""Mutation fuzzing of every file reader through the test-support tool.

    fuzz_readers.py [--jobs N] [--schemas DIR] TQTOOL [ROUNDS_PER_READER] [SEED] [READER...]

Valid seed files are made here (with the arj, zip and gzip tools, the openssl tool with the
GOST engine and the tool itself), then each round flips, cuts, inserts or repeats bytes of one
seed and runs the reader on it under a time limit and an address-space limit. Transport
envelopes are also damaged inside their Base64 object (decoded, mutated, encoded again), so
the encrypted message itself reaches the decryption. A third of the rounds make instead one of
a hostile sender's tries that fits the seed's format, its own checks kept whole (an ARJ header's
CRC made again): archive members named out of the folder ("../", absolute, "..\\") or past the
name limits, declared packed and unpacked sizes, counts and offsets set to extremes (ZIP, ARJ,
the gzip trailer, the dBASE and workbook headers, DER lengths of the encrypted messages), a
second gzip member; in XML a document type with internal, nested, recursive, external and
parameter entities, elements nested deep, a multibyte sequence cut or spoilt (and the byte
windows-1251 leaves undefined), numbers past any integer type, a megabyte in one value; in the
line texts huge numbers, a megabyte line, a NUL. A finding is:
  - a crash (a signal), a sanitizer's report (a tool built with the address sanitizer has its
    memory limited by the sanitizer's options), or a run that hits the time (processor
    seconds; a generous limit by the clock besides) or memory limit;
  - an exit code other than the command's own (0 and 1; 0 and 2 for ufebs-packet);
  - a file written outside the extraction folder;
  - a false success: a run that exits 0 while the data it hands out differ from the seed's
    (archive members are checked by CRC, gzip content against the gzip tool's, which must
    not refuse the file, an opened envelope's document against the seed's through its KA, so
    a change must not pass; bare enveloped data carries no integrity of its own, so a
    decrypted message may differ), a packet handed out whose messages disagree with its header
    (EDQuantity, Sum), or an external entity's text handed out.
The day load ("day") takes the sample business day of the day-load tests: each round one of its
files is mutated in a copy of the day folder and the whole day is loaded; it must not write or
change anything there either. The statement tree ("tree") does the same with the day of account
statements (a PacketESID of ED211 and one alone) and builds the day tree with its statement
list. The financial payloads ("payload": a letter ED501 and a SWIFT envelope ED503) are damaged
inside their Base64 as well as around it; a run that exits 0 while a payload of the file is not
whole Base64, or an MT of it is cut (its text block not closed, its braces unpaired), is a false
success. The MT templates ("mt") are made into MT texts; a text handed out larger than 16,384
bytes, or with other blocks than the five the template makes, is a false success.
The readers of XML are judged by libxml2 besides (xmllint): a mutated document one of them takes
(exits 0; for the day load, a file its log does not name as refused or passed over) while xmllint finds it not
well-formed is a false success. With --schemas (the regulators' schemas, ufebs/ and tax/), a
reader that holds its messages to their schema is also judged by `xmllint --schema`: a document
it takes that the schema refuses is a false success, where the seed itself validates. The 440-P
reader ("fns440") is held to the tax service's schemas so always, from ../shared/xsd beside the
clone when --schemas is not given; its rounds also change single values within well-formed XML
(a character, a length, a date, a number), which its schema's types, lengths and patterns judge.
The readers of the regulators' other files ("fts390", "vf", "gtd", "notary", "bg", "tk") are
judged by libxml2. The tax service's 365-P texts ("fns365": an order, balances and a statement,
in the DOS code page they come in) are no XML: crashes, hangs and exit codes judge them.
The rounds of each reader go in batches, each with a random generator of its own made from the
seed, the reader and the batch: the same seed gives the same cases, in one process or in --jobs
processes side by side.
Findings are printed with the mutated file kept under the work folder; the exit code is the
number of findings (capped at 100). Each reader's line gives its rounds, the runs that crashed,
hit the time limit or were false successes, and the largest memory one run of the tool took.
"""
import base64
import multiprocessing
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import zipfile
import zlib
import io
import gzip as gz

TIME_LIMIT = 10        # seconds of processor time a run may take
WALL_LIMIT = 120       # seconds by the clock (a run that waits on nothing; a busy machine)
MEMORY_LIMIT = 1 << 30  # bytes of address space a run may have


def sh(argv, cwd=None):
    subprocess.run(argv, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_seeds(tool, work):
    """Seed files per reader: (reader, path, expected) with expected content per member."""
    src = os.path.join(work, "src")
    os.makedirs(os.path.join(src, "sub"))
    members = {
        "report.xml": ("<?xml version='1.0' encoding='windows-1251'?>\n<ED101 a='1'>" +
                       "<x>text</x>" * 200 + "</ED101>\n").encode(),
        "note.txt": b"short note\r\n" * 40,
        "sub/inner.txt": bytes(range(256)) * 8,
    }
    for name, data in members.items():
        with open(os.path.join(src, name), "wb") as f:
            f.write(data)
    seeds = []
    if shutil.which("arj"):
        for m in (0, 1, 4):
            arc = os.path.join(work, "m%d.arj" % m)
            sh(["arj", "a", "-m%d" % m, "-r", "-a1", "-y", arc, "report.xml", "note.txt",
                "sub"], cwd=src)
            seeds.append(("arj", arc, members))
    if shutil.which("zip"):
        arc = os.path.join(work, "z.zip")
        sh(["zip", "-q", "-r", arc, "report.xml", "note.txt", "sub"], cwd=src)
        seeds.append(("zip", arc, members))
    with zipfile.ZipFile(os.path.join(work, "p.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members.items():
            z.writestr(name, data)
    seeds.append(("zip", os.path.join(work, "p.zip"), members))
    with open(os.path.join(work, "t.gz"), "wb") as f:
        f.write(gz.compress(members["report.xml"]))
    seeds.append(("gz", os.path.join(work, "t.gz"), {"": members["report.xml"]}))
    csv = os.path.join(work, "t.csv")
    with open(csv, "wb") as f:
        f.write(b"KOD,NAME,SUM/F=N12.2,NOTE/F=M10\n1,abc,12.50,memo\n2,\"a,b\",3,\n")
    subprocess.run([tool, "dbf-from-csv", csv, os.path.join(work, "t.dbf")], check=True)
    seeds.append(("dbf", os.path.join(work, "t.dbf"), None))
    rows = b"".join(b"%d,name %d,%d.5\n" % (i, i, i) for i in range(60))
    with open(csv, "wb") as f:
        f.write(b"a,b,c\n" + rows)
    subprocess.run([tool, "xls-from-csv", csv, os.path.join(work, "t.xls")], check=True)
    seeds.append(("xls", os.path.join(work, "t.xls"), None))
    xml = os.path.join(work, "t.xml")
    with open(xml, "wb") as f:
        f.write(members["report.xml"].replace(b"</ED101>", b"<![CDATA[raw]]></ED101>") +
                b"<!-- c --><?pi x?>")
    seeds.append(("xml", xml, None))
    # UFEBS payment packets: the packet reader (ufebs-packet) and the message readers
    # (ufebs-parse) on the same files.
    for name, data in packet_seeds().items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        seeds.append(("packet", path, None))
    seeds += make_crypto_seeds(tool, work)
    seeds += day_seeds(work)
    seeds += tree_seeds(work)
    seeds += payload_seeds(work)
    seeds += mt_seeds(work)
    TOOL[0] = tool
    seeds += received_seeds(work)
    return seeds


# The readers of files the regulators send: each seed a valid file its reader takes. The 440-P
# documents are valid by the tax service's schemas (held to them under --schemas).
GUARANTEE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "regulators",
                         "guarantees", "data", "guarantee.xml")
FNS440_HEAD = ('<Файл %sИдЭС="%s" ТипИнф="%s" ВерсПрог="АИС Налог-3" ТелОтпр="8-495-000-00-00" '
               'ДолжнОтпр="Инспектор" ФамОтпр="Иванова" ВерсФорм="%s">\r\n')
FNS440_DOCS = {
    "rpo.xml": ("utf-8", FNS440_HEAD % (
        'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
        'xsi:noNamespaceSchemaLocation="RPO_301.xsd" ', "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "РЕШНОПРИОС", "3.01") +
        '<РЕШНОПРИОС НомРешПр="15" ДатаРешПр="2019-01-31" КодОснов="03" '
        'Обстоят="Неуплата &quot;налога&quot;" БИК="044525000" НаимБ="Банк &quot;Тест&quot;" '
        'НомФ="0" СумВзыск="1500.00">\r\n<СвНО КодНО="7701" НаимНО="ИФНС № 1"/>\r\n'
        '<СвПл><ПлЮЛ ИННЮЛ="7701000000" КПП="770101001" НаимЮЛ="ООО &quot;Ромашка&quot;"/>'
        '<АдрПлат Индекс="101000" КодРегион="77" Город="Москва"/></СвПл>\r\n'
        '<Счет НомСч="40702810000000000001" ВидСч="расчетный"/>\r\n'
        '<Счет НомСч="40702810000000000002" ВидСч="расчетный"/>\r\n'
        '<Руководитель КласЧин="советник"><ФИО Фамилия="Петров" Имя="Петр"/></Руководитель>\r\n'
        '</РЕШНОПРИОС>\r\n</Файл>\r\n', "tax/RPO_301.xsd"),
    "zso.xml": ("windows-1251", FNS440_HEAD % (
        "", "6a2f41a3-c54c-fce8-32d2-0324e1c32e22", "ЗАПНООСТАТ", "3.00") +
        '<ЗАПНООСТАТ НомЗапр="2" ДатаЗапр="2024-03-05" КодОснов="0100" ВидЗапр="2" '
        'ОсновЗапр="Статья 86 НК РФ" ДатаПоСост="2024-03-01" ТипЗапр="1">\r\n'
        '<СвНО КодНО="7701" НаимНО="ИФНС России № 1 по г. Москве"/>\r\n'
        '<СвБанк РегНом="1481" НомФил="0" БИК="044525225" НаимБанк="ПАО Банк" '
        'ИННБанк="7707083893" КППБанк="773601001"/>\r\n'
        '<СвПл><ПлИП ИННИП="770100000001"><ФИО Фамилия="Иванов" Имя="Иван" '
        'Отчество="Иванович"/></ПлИП></СвПл>\r\n'
        '<ПоУказанным НомСч="40802810000000000001"/>\r\n'
        '<ПоУказанным НомСч="40802810000000000002"/>\r\n'
        '<Руководитель><ФИО Фамилия="Петров" Имя="Петр"/></Руководитель>\r\n'
        '</ЗАПНООСТАТ>\r\n</Файл>\r\n', "tax/ZSO_300.xsd"),
    "pno.xml": ("utf-8", FNS440_HEAD % (
        "", "F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F", "ПОРУЧСЧЕТН", "3.01") +
        '<ПОРУЧСЧЕТН НомПоруч="77" ДатаПоруч="2024-01-31" СумПлат="150000" Статус="04" '
        'ИНННП="7701000000" КППНП="770101001" Плательщ="ООО &quot;Ромашка&quot;" '
        'НомСчПл="40702810000000000001" БанкПл="ПАО Банк" БИКБПл="044525225" '
        'НомСчБПл="30101810400000000225" НомФ="0" БанкПол="ГУ Банка России" '
        'БИКБПол="024501901" ИННПол="7727406020" КПППол="770801001" '
        'Получ="Казначейство России (ФНС России)" НомСчПол="03100643000000018500" ВидОп="06" '
        'ОчерПл="3" КодПл="0" НазнПл="Налог &amp; пени" КБК="18210102010011000110" '
        'ОКТМО="45000000" КодОсн="ТР" СрокУплТр="0" НомТреб="0" ДатаТреб="0"/>\r\n'
        '</Файл>\r\n', "tax/PNO_301.xsd"),
}
DECL = '<?xml version="1.0" encoding="%s"?>\r\n'
# Valid 365-P texts: every value held to its field and format.
FNS365_TEXTS = {
    "PNO365.TXT": "ТипИнф:ПОРУЧЕНИЕНО\r\n@@@\r\n"
                  "НомПоруч:77\r\nДатаПоруч:02.03.2024\r\nСумПоруч:150000\r\n"
                  "ИНННП:7701000001\r\nКППНП:770101001\r\n"
                  "НомСчПл:40702810200000000001\r\nБИКБПл:044525225\r\n"
                  "НомСчБПл:30101810400000000225\r\nНомФ:1\r\n"
                  "ИННПол:7702000004\r\nКПППол:770201001\r\n"
                  "НомСчПол:40101810800000010041\r\nБИКБПол:044525000\r\n===\r\n",
    "BOS365.TXT": "ТипИнф:ОСТАТКИ\r\n@@@\r\nБИК:044525225\r\nИННКО:7702000004\r\n"
                  "НомСч:40702810200000000001\r\nВидСч:Р\r\nОстаток:-1.50\r\n"
                  "ДатаСправ:04.03.2024\r\n===\r\n",
    "BVS365.TXT": "ТипИнф:ОПЕРАЦИИПОСЧ\r\n@@@\r\nБИК:044525225\r\n"
                  "НомСч:40702810200000000001\r\nДатаНачала:01.03.2024\r\n"
                  "ДатаОпер:01.03.2024\r\nДебет:2.50\r\nИННПП:7701000001\r\n"
                  "БИКБП:044525225\r\nНомСчПП:40702810000000000777\r\n===\r\n",
}

RECEIVED = {
    "fts390": {"decision.xml": DECL % "windows-1251" +
               '<РешПриост xmlns="urn:x" ИдРеш="ID-1" ВерсПрог="1.0" ТелОтпр="123" '
               'ДолжнОтпр="инспектор" ФамОтпр="Петров"><Решение НомРешПр="10" '
               'ДатаРешПр="05.03.2019" Обстоят="Неуплата" СумВзыск="1500.00" '
               'СпецЗван="советник &amp; ко"><СведТО КодТО="10100000" '
               'НаименТО="Таможня &lt;Н&gt;" НаселПункт="Москва"/>'
               '<ФИОРук Фамилия="Иванов" Имя="Иван" Отчество="Иванович"/>'
               '<Банк БИК="044525225" НаимБ="Банк" НомФ="0"/><СведПл><ПлатФЛ '
               'ИННФЛ="771234567859"><ФИОФЛ Фамилия="Сидоров" Имя="Пётр" Отчество="Ильич"/>'
               '</ПлатФЛ><АдресПлат Индекс="101000" КодРегиона="77" Город="Москва" Дом="1"/>'
               '</СведПл><Счет НомСч="40702810200000000001" ВидСч="1"/>'
               '<Счет НомСч="40702810800000000003" ВидСч="3"/></Решение></РешПриост>\r\n'},
    "vf": {"vfos.xml": DECL % "windows-1251" +
           "<СообщВалютНарушения><СлужЧасть ВерсияФормата=\"1.00\"><ВерсПрог>TQ 2.1</ВерсПрог>"
           "<ИнфБанк><НаименованиеУБ>Банк</НаименованиеУБ><РегНомУБ>1234</РегНомУБ>"
           "<НомФилиал>7</НомФилиал><ОКАТОКО>45</ОКАТОКО></ИнфБанк>"
           "<ДатаСообщения>10.01.2020</ДатаСообщения><ФИОИсполнитель><Фам>Иванова</Фам>"
           "<Имя>Анна</Имя><Отч>Петровна</Отч></ФИОИсполнитель></СлужЧасть>"
           "<ИнфЧасть><ТипКлиента>1</ТипКлиента><СведЮЛ><НаимЮЛ>ООО Ромашка</НаимЮЛ>"
           "<ИННЮЛ>7701234560</ИННЮЛ><КППЮЛ>770101001</КППЮЛ><ОГРНЮЛ>1027700132195</ОГРНЮЛ>"
           "<АдрЮЛ><КодОКСМ>643</КодОКСМ><Индекс>101000</Индекс><Пункт>Москва</Пункт>"
           "<Дом>5</Дом></АдрЮЛ></СведЮЛ><СведВыявНаруш><НомерЗаписи>1</НомерЗаписи>"
           "<КодВал>840</КодВал><СумОперации>1500.25</СумОперации>"
           "<Комментарий>x</Комментарий><КодОперации>11100</КодОперации>"
           "<НормативныйАкт><НаимНормАкт>Закон</НаимНормАкт><Пункт>5</Пункт><Статья>"
           "<Пункт>6</Пункт></Статья><Пункт>7</Пункт></НормативныйАкт></СведВыявНаруш>"
           "<СведВыявНаруш><НомерЗаписи>2</НомерЗаписи><ДатаНарушения>01.01.2020"
           "</ДатаНарушения></СведВыявНаруш></ИнфЧасть></СообщВалютНарушения>\r\n"},
    "gtd": {"DT_1.xml": DECL % "windows-1251" +
            '<ESDT_BNK Версия="1"><N_ESDT>7</N_ESDT><D_ESDT>05/03/2019</D_ESDT>'
            '<NFILE_ESDT>E0001.xml</NFILE_ESDT><RCP_ESDT_REGN_B>1234</RCP_ESDT_REGN_B>'
            '</ESDT_BNK>\r\n'},
    "tk": {"tkvit.xml": DECL % "windows-1251" +
           '<ТКвит xmlns="urn:cbr-ru:tk:v1.3" ОтправительТК="ТУ.45" ПолучательТК="КО.1234" '
           'Файл="TK.xml" Получен="2024-03-05T11:12:13" УникИдКвит="q-1" УникИдТК="tk-1" '
           'Пояснение="Принят"><КА УстановленКА="Верба">QUJD</КА></ТКвит>\r\n',
           "container.xml": DECL % "windows-1251" +
           '<Контейнер xmlns="urn:x" УникИдТК="u-2" КодФормы="0409101"><ИмяФайлаЭС>r.xml'
           '</ИмяФайлаЭС><xdoc><![CDATA[<ИЭС1>' + "x" * 300 + '</ИЭС1>]]></xdoc></Контейнер>\r\n'},
}


# The regulators' receipts and notices on the bank's files: the territorial office's notice on an
# archive and the tax service's processing receipt in XML (read by every receipt reader of XML),
# and the processing receipt's text form and the office's text notice, in the DOS code page.
RECEIPT_XML = {
    "uv_arh.xml": DECL % "windows-1251" +
    "<UV_ARH><TU_OKATO>45</TU_OKATO><TU_NAME>ГУ по ЦФО</TU_NAME><TU_DATE>17.12.2024</TU_DATE>"
    "<TU_TIME>09:08:07</TU_TIME><BIK>044525000</BIK><ARH>AN25000241218_0001.arj</ARH>"
    "<SIZE_ARH>1024</SIZE_ARH><DATE_ARH>17/12/2024</DATE_ARH><TIME_ARH>09:00:00</TIME_ARH>"
    "<NREC>2</NREC><REC><RECID>1</RECID><NAME_ES>SBC014525000_770120241218_0001.xml</NAME_ES>"
    "</REC><REC><RECID>2</RECID><NAME_ES>SBC014525000_770120241218_0002.xml</NAME_ES></REC>"
    "<REZ_ARH>принят</REZ_ARH><DATE_UV>18.12.2024</DATE_UV><TIME_UV>10:11:12</TIME_UV>"
    "</UV_ARH>\r\n",
    "kwt.xml": DECL % "windows-1251" +
    '<Файл ИдФайл="KWT_1" ТипИнф="КВТНОПРИНТ" ВерсПрог="1" КолДок="1" ВерсФорм="5.01">'
    '<Документ ИдДок="d1" ДатаОбр="19.12.2024" КодОбр="01" РезОбр="принят">'
    '<Квит ИдФайлИсх="src" НомСооб="77" ДатаСооб="18.12.2024"/>'
    '<Ошибка КодОшибки="5" НаимОшибки="неверно" КодРекв="Р" ЗначРекв="1"/></Документ></Файл>\r\n',
}
RECEIPT_TEXTS = {
    "kwt.txt": "ИдФайл:KWT_1\r\nКолДок:1\r\nИдДок:d1\r\nДатаОбр:19.12.2024\r\n"
               "ДатаСооб:18.12.2024\r\nКодОшибки:5\r\nНаимОшибки:неверно\r\n===\r\n",
    "uv.txt": "Уведомление\r\nДата и время получения архива ТУ 17.12.2024\r\n"
              "Время и дата получения архива ТУ 09:08:07\r\n044525000\r\n"
              "Регистрационный номер кредитной организации и филиала: X 1234/0\r\n"
              "Файл FNS211.01, размер 1234, файлов 2\r\nZAC_000123.txt\r\nZAC_000124.txt\r\n"
              "принят\r\nДата подписи уведомления 18.12.2024\r\n"
              "Время подписи уведомления 10:11:12\r\nОператор Петров\r\n",
}

TOOL = [None]  # the tool, for the seeds it writes itself
# The regulators' schemas beside the clone, where the tests find them.
TAX_SCHEMAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared",
                           "xsd")
if not os.path.isdir(os.path.join(TAX_SCHEMAS, "tax")):
    TAX_SCHEMAS = None


def received_seeds(work):
    """The regulators' files, each a seed of its reader."""
    seeds = []
    for name, (encoding, text, _) in FNS440_DOCS.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write((DECL % encoding.upper() + text).encode(
                "cp1251" if encoding == "windows-1251" else "utf-8"))
        seeds.append(("fns440", path, None))
    for reader, files in RECEIVED.items():
        for name, text in files.items():
            path = os.path.join(work, name)
            with open(path, "wb") as f:
                f.write(text.encode("cp1251"))
            seeds.append((reader, path, None))
    for name, text in RECEIPT_XML.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(text.encode("cp1251"))
        seeds.append(("kvt", path, None))
    for name, text in RECEIPT_TEXTS.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(text.encode("cp866"))
        seeds.append(("kvt-text", path, None))
    # The tax service's 365-P texts (an order, balances, a statement), in the DOS code page
    # they come in.
    for name, text in FNS365_TEXTS.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(text.encode("cp866"))
        seeds.append(("fns365", path, None))
    # The notary's example notification, as the tool writes it.
    notary = os.path.join(work, "notary")
    os.makedirs(notary)
    with open(os.path.join(notary, "ZN_Notarius.ini"), "wb") as f:
        f.write(b"[Notarius]\r\n")
    made = subprocess.run([TOOL[0], "notary-new", "--ini", os.path.join(notary, "ZN_Notarius.ini"),
                           os.path.join(notary, "out")], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL)
    out = os.path.join(notary, "out")
    if made.returncode == 0 and os.path.isdir(out):
        for n in sorted(os.listdir(out)):
            path = os.path.join(work, "notary.xml")
            shutil.copy(os.path.join(out, n), path)
            seeds.append(("notary", path, None))
            break
    if os.path.exists(GUARANTEE):
        path = os.path.join(work, "guarantee.xml")
        shutil.copy(GUARANTEE, path)
        seeds.append(("bg", path, None))
    return seeds


DAY_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ufebs_day",
                          "make_day.py")
DAY_FOLDER = os.path.join("vp2603", "05")


def day_seeds(work):
    """The sample day's files, each a seed of the day load."""
    if not os.path.exists(DAY_SCRIPT):
        return []
    root = os.path.join(work, "day")
    sh([sys.executable, DAY_SCRIPT, root])
    folder = os.path.join(root, DAY_FOLDER)
    return [("day", os.path.join(folder, n), None) for n in sorted(os.listdir(folder))]


TREE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                           "ufebs_workplace", "make_statement_day.py")


def tree_seeds(work):
    """The statement day's files, each a seed of the day load with the statement tree."""
    if not os.path.exists(TREE_SCRIPT):
        return []
    root = os.path.join(work, "tree")
    subprocess.run([sys.executable, TREE_SCRIPT, root], check=True, stdout=subprocess.DEVNULL)
    folder = os.path.join(root, DAY_FOLDER)
    return [("tree", os.path.join(folder, n), None) for n in sorted(os.listdir(folder))]


MT_TEXT = "{1:F01TESTRUMMAABC0000000001}{2:I103XXXXRUMMXXXXN}{3:}{4:\r\n:20:REF1\r\n" \
          ":32A:260305RUB1000,00\r\n:79:Оплата по договору\r\n-}{5:}"


def payload_seeds(work):
    """A letter and a SWIFT envelope whose payloads are whole."""
    head = '<?xml version="1.0" encoding="windows-1251"?>\r\n'
    letter = base64.b64encode(("Письмо\r\nстрока 2\r\n" * 20).encode("cp1251")).decode()
    mt = base64.b64encode(MT_TEXT.encode("cp1251")).decode()
    files = {
        "ed501.xml": head + '<ED501 xmlns="urn:cbr-ru:ed:v2.0" EDNo="77" EDDate="2026-03-05" '
        'EDAuthor="4525111000" ActualReceiver="4525999000"><ProprietoryDocument>' + letter +
        '</ProprietoryDocument></ED501>\r\n',
        "ed503.xml": head + '<ED503 xmlns="urn:cbr-ru:ed:v2.0" EDNo="5" EDDate="2026-03-05" '
        'EDAuthor="4525111000" SenderSWIFTBIC="TESTRUMMABC" ActualReceiver="4525999000" '
        'ReceiverSWIFTBIC="XXXXRUMMXXX" SWIFTContainerQuantity="2">' +
        ''.join('<SWIFTContainer FormatType="MT103" TerminalSessionNum="%d"><SWIFTDocument>%s'
                '</SWIFTDocument></SWIFTContainer>' % (n, mt) for n in (1, 2)) +
        '</ED503>\r\n',
    }
    seeds = []
    for name, text in files.items():
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(text.encode("cp1251"))
        seeds.append(("payload", path, None))
    return seeds


def mt_seeds(work):
    """MT templates as the template folder holds them (the name says type, BIC and UIS)."""
    bodies = [":20:REF\r\n:32A:~Y2M2D2~RUB~SUM~\r\n:79:Текст\r\n",
              "!~!ask\r\n:20:~D2.M2.Y4~\r\n:32A:~Y2M2D2~RUB~SUM~ ~X~\r\n" * 40]
    seeds = []
    for i, body in enumerate(bodies):
        folder = os.path.join(work, "mt%d" % i)
        os.makedirs(folder)
        path = os.path.join(folder, "MT103_XXXXRUMMXXX_4525999000.txt")
        with open(path, "wb") as f:
            f.write(body.encode("cp1251"))
        seeds.append(("mt", path, None))
    return seeds


def payload_damaged(data):
    """Why a payload of the file is not whole (None when each is)."""
    for name in (b"ProprietoryDocument", b"ProprietoryAttachment", b"SWIFTDocument"):
        for m in re.finditer(rb"<" + name + rb">(.*?)</" + name + rb">", data, re.S):
            text = re.sub(rb"\s", b"", m.group(1))
            try:
                decoded = base64.b64decode(text, validate=True)
            except ValueError:
                return "%s not whole Base64" % name.decode()
            if name == b"SWIFTDocument" and not mt_whole(decoded):
                return "SWIFTDocument holds a cut MT"
    return None


def mt_whole(mt):
    """An MT whose text block is closed and whose braces pair up, ending with its last block."""
    at = mt.find(b"{4:")
    if at < 0 or mt.find(b"-}", at) < 0:
        return False
    depth = 0
    for c in mt:
        depth += 1 if c == ord("{") else -1 if c == ord("}") else 0
        if depth < 0:
            return False
    return depth == 0 and mt.rstrip(b" \r\n").endswith(b"}")


def mt_forged(stdout):
    """Why an MT text handed out by ufebs-mt is not the one a template makes (None when it is)."""
    if len(stdout) > 16384:
        return "MT of %d bytes" % len(stdout)
    if stdout.count(b"{") != 5 or stdout.count(b"}") != 5 or stdout.count(b"-}") != 1:
        return "MT blocks changed"
    return None


def prepare_day(seed, bad, out):
    """The sample day copied into `out` with the seed file replaced by the mutated one."""
    src = os.path.dirname(seed)
    day = os.path.join(out, DAY_FOLDER)
    shutil.copytree(src, day)
    shutil.copyfile(bad, seed.replace(src, day, 1))
    shutil.copystat(seed, seed.replace(src, day, 1))
    with open(os.path.join(out, "zn.ini"), "wb") as f:
        f.write(("[UFEBC]\r\nPathMask=" + out + "/vpГГММ/ДД/\r\nFileMask=*.xml\r\n"
                 "BIC=044525999\r\n").encode("cp1251"))
    return day_listing(out)


def day_listing(out):
    """The day folder's files and sizes; the day index the workplace's load writes (the tree)
    is its own file there, not a change."""
    day = os.path.join(out, DAY_FOLDER)
    return {n: os.path.getsize(os.path.join(day, n)) for n in os.listdir(day)
            if not (n.startswith("ED_") and n.endswith(".lst"))}


def packet_seeds():
    day = "2026-03-05"

    def ed101(no, summ, name):
        return ('<ED101 EDNo="%d" EDDate="%s" EDAuthor="4583001999" ChargeOffDate="%s" '
                'ReceiptDate="%s" Priority="5" Sum="%d" TransKind="01" PaytKind="1" '
                'SystemCode="02"><AccDoc AccDocNo="%d" AccDocDate="%s"/>'
                '<Payer PersonalAcc="40702810000000000001" INN="7700000001"><Name>%s</Name>'
                '<Bank BIC="044525000" CorrespAcc="30101810000000000000"/></Payer>'
                '<Payee PersonalAcc="40702810900000000002" INN="7700000002"><Name>АО Лютик</Name>'
                '<Bank BIC="044525999" CorrespAcc="30101810400000000999"/></Payee>'
                '<Purpose>Оплата по счету %d &amp; договору</Purpose></ED101>\r\n'
                % (no, day, day, day, summ, no, day, name, no))

    def packet(items, sums, extra=""):
        return ('<PacketEPD xmlns="urn:cbr-ru:ed:v2.0" EDNo="100" EDDate="%s" '
                'EDAuthor="4583001999" EDReceiver="4525999000" EDQuantity="%d" Sum="%d" '
                'SystemCode="02">\r\n%s%s</PacketEPD>\r\n' % (day, len(items), sum(sums), extra,
                                                             "".join(items)))

    sums = [150000, 2000, 99, 123456789, 1]
    items = [ed101(i + 1, s, 'ООО "Ромашка %d"' % i) for i, s in enumerate(sums)]
    decl = '<?xml version="1.0" encoding="%s"?>\r\n'
    return {
        "packet.xml": (decl % "windows-1251" + packet(items, sums)).encode("cp1251"),
        "packet8.xml": b"\xef\xbb\xbf" + (decl % "utf-8" + packet(
            items[:3], sums[:3], '<Session SessionID="1"/><!-- c --><?pi x?>')).encode("utf-8"),
    }


# The OIDs of the transport client's certificates: KA and ZK signing, recipient, and two more
# usages the bank's key set carries.
KEY_USAGE_OIDS = ",".join("1.3.6.1.4.1.3670.5.10." + n for n in ("15", "8", "322", "28"))

ENVELOPE_MESSAGE = ("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED101 "
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"123\" EDDate=\"2019-05-07\" "
                    "EDAuthor=\"4525999000\"><Purpose>payment</Purpose></ED101>\r\n").encode()


def make_crypto_seeds(tool, work):
    """A GOST key set made with openssl, then a transport envelope and a CMS enveloped message
    for it made by the tool. Nothing when openssl or its GOST engine is missing."""
    if not shutil.which("openssl"):
        return []
    engines = subprocess.run(["openssl", "version", "-e"], stdout=subprocess.PIPE,
                             text=True).stdout
    m = re.search(r'"([^"]+)"', engines)
    if not m or not os.path.exists(os.path.join(m.group(1), "gost.so")):
        return []
    cnf = os.path.join(work, "tq.cnf")
    with open(cnf, "w") as f:
        f.write("openssl_conf = tq_openssl\n[tq_openssl]\nengines = tq_engines\n"
                "[tq_engines]\ngost = tq_gost\n[tq_gost]\nengine_id = gost\n"
                "dynamic_path = %s/gost.so\ndefault_algorithms = ALL\n" % m.group(1))
    bank = os.path.join(work, "bank")
    os.makedirs(os.path.join(bank, "store"))
    env = dict(os.environ, OPENSSL_CONF=cnf)
    subprocess.run(["openssl", "req", "-x509", "-engine", "gost", "-newkey", "gost2012_256",
                    "-pkeyopt", "paramset:A", "-nodes", "-keyout", os.path.join(bank, "key.pem"),
                    "-out", os.path.join(bank, "cert.pem"), "-days", "30", "-subj",
                    "/C=RU/O=Bank/CN=Bank", "-addext", "keyUsage=digitalSignature,keyEncipherment",
                    "-addext", "extendedKeyUsage=" + KEY_USAGE_OIDS], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copy(os.path.join(bank, "cert.pem"), os.path.join(bank, "store", "bank.pem"))
    keyset = lambda el, kind: (
        '    <%s Type="%s" PSE="%s/local.pse" GDBM="%s/store/local.gdbm" LDAP="" FlagINIT="13" '
        'Flag="0">\r\n    </%s>\r\n' % (el, kind, bank, bank, el))
    profiles = os.path.join(work, "SPKI_Profiles.xml")
    with open(profiles, "w") as f:
        f.write('<?xml version="1.0" encoding="Windows-1251"?>\r\n<ProFileList Version="1">\r\n'
                '  <ProFile ID="3" Name="Bank" KeysSetType="KBRN" VZ="3" Flag="3">\r\n' +
                keyset("KeySet_Processing", "Processing") + keyset("KeySet_Control", "Control") +
                keyset("KeySet_ARMKBRN", "ARMKBRN") + "  </ProFile>\r\n</ProFileList>\r\n")
    msg = os.path.join(work, "ed.xml")
    with open(msg, "wb") as f:
        f.write(ENVELOPE_MESSAGE)
    envelope = os.path.join(work, "ED101.ubf")
    subprocess.run([tool, "envelope-write", "--type", "101", "--file", msg, "--bic", "044525999",
                    envelope] + envelope_keys(work), cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    cms = os.path.join(work, "msg.p7e")
    subprocess.run([tool, "cms-encrypt", os.path.join(bank, "cert.pem"), msg, cms], check=True)
    return [("envelope", envelope, {"": ENVELOPE_MESSAGE}),
            ("cms", cms, {"": ENVELOPE_MESSAGE})]


def envelope_keys(work):
    return ["--profiles", os.path.join(work, "SPKI_Profiles.xml"), "--profile", "3", "--ini",
            os.path.join(work, "zn.ini")]


def mutate_envelope(data, rng):
    """Half the time the envelope's text, else the encrypted object inside its Base64."""
    m = re.search(rb"<sen:Object>([^<]*)</sen:Object>", data)
    if not m or rng.randrange(2) == 0:
        return mutate(data, rng)
    der = base64.b64decode(re.sub(rb"\s", b"", m.group(1)))
    inner = base64.b64encode(mutate(der, rng))
    return data[:m.start(1)] + inner + data[m.end(1):]


def mutate_value(data, rng):
    """Half the time the text as mutate() damages it, else one value of an attribute or an
    element's text changed within well-formed XML: a character for another, one more or one
    less, doubled or emptied (what a schema's types, lengths and patterns refuse)."""
    spans = [m.span(1) for m in re.finditer(rb'="([^"<&]*)"', data)] + \
            [m.span(1) for m in re.finditer(rb'>([^<>&\s][^<>&]*)</', data)]
    if not spans or rng.randrange(2) == 0:
        return mutate(data, rng)
    start, end = rng.choice(spans)
    v = bytearray(data[start:end])
    kind = rng.randrange(6)
    if kind == 0 and v:
        v[rng.randrange(len(v))] = rng.choice(b"0123456789-.AZaz \x80\xc0")
    elif kind == 1:
        v.insert(rng.randrange(len(v) + 1), rng.choice(b"019-.Xx"))
    elif kind == 2 and v:
        del v[rng.randrange(len(v))]
    elif kind == 3:
        v = v * rng.choice((2, 8, 40))
    elif kind == 4:
        v = bytearray()
    else:
        v = bytearray(rng.choice((b"0", b"-1", b"2019-02-30", b"31.01.2019", b"1e3", b"12.345",
                                  b"0400", b"7701000001", b"x" * 300)))
    return data[:start] + bytes(v) + data[end:]


# What a hostile sender tries on purpose, beside the random damage above: every kind keeps the
# file's own checks whole (an ARJ header's CRC is made again), so the damage reaches what the
# reader does with the values, names and structure it believes.
EXTREMES = (0, 1, 0xFFFF, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x40000000, 0x10000)
# A text that an external entity must never bring into what a reader hands out.
SECRET = b"TQ-FUZZ-EXTERNAL-ENTITY"


def set_field(data, at, width, rng):
    if at + width <= len(data):
        data[at:at + width] = rng.choice(EXTREMES).to_bytes(4, "little")[:width]


def hostile_names(case):
    """Member names that point out of the extraction folder, or that no file system holds."""
    return ["../escaped.txt", "../../escaped.txt", "sub/../../escaped.txt", "..\\escaped.txt",
            "..\\..\\escaped.txt", os.path.join(case, "escaped.txt"), "/", "", ".", "..",
            "a" * 4000, "C:\\escaped.txt", "sub/", "x\x00y.txt", "\xff\xfe.txt"]


def arj_headers(data):
    """(offset, size) of each header of an ARJ archive, the main one first."""
    found, pos = [], data.find(b"\x60\xea")
    while 0 <= pos and pos + 4 <= len(data) and data[pos:pos + 2] == b"\x60\xea":
        size = int.from_bytes(data[pos + 2:pos + 4], "little")
        if size == 0 or pos + 8 + size > len(data):
            break
        found.append((pos, size))
        p = pos + 8 + size
        while p + 2 <= len(data):
            ext = int.from_bytes(data[p:p + 2], "little")
            p += 2
            if ext == 0:
                break
            p += ext + 4
        if len(found) > 1:
            p += int.from_bytes(data[pos + 16:pos + 20], "little")
        pos = p
    return found


def hostile_arj(data, rng, case):
    heads = arj_headers(data)
    if len(heads) < 2:
        return None
    pos, size = rng.choice(heads[1:])
    head = bytearray(data[pos + 4:pos + 4 + size])
    kind = rng.randrange(4)
    if kind == 0:
        # A member's packed or unpacked size, or the place of its name, set to an extreme.
        at, width = rng.choice(((12, 4), (16, 4), (24, 2), (0, 1)))
        set_field(head, at, width, rng)
    elif kind == 1:
        name = rng.choice(hostile_names(case)).encode("cp1251", "replace")[:2500]
        first = head[0]
        end = head.find(b"\x00", first)
        head = head[:first] + name + (head[end:] if end >= 0 else b"\x00\x00")
    elif kind == 2:
        # The name and comment left without their terminating zeros.
        head = head.rstrip(b"\x00")
    else:
        # A method no ARJ writes, or a packed member marked stored (and the reverse).
        head[5] = rng.choice((0, 1, 4, 5, 9, 0xFF))
    head = bytes(head)
    return (data[:pos] + b"\x60\xea" + len(head).to_bytes(2, "little") + head +
            zlib.crc32(head).to_bytes(4, "little") + data[pos + 8 + size:])


def hostile_zip(data, rng, case, members):
    kind = rng.randrange(3)
    if kind == 0 and members:
        # A whole archive with a member named to climb out of the folder, or beyond the name
        # limits.
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
            names = list(members)
            bad = rng.randrange(len(names))
            for i, name in enumerate(names):
                z.writestr(zipfile.ZipInfo(rng.choice(hostile_names(case)) if i == bad else name),
                           members[name])
        return buf.getvalue()
    data = bytearray(data)
    # A size, length, count or offset of a local header, the central directory or its end.
    fields = {b"PK\x03\x04": ((18, 4), (22, 4), (26, 2), (28, 2), (6, 2), (8, 2)),
              b"PK\x01\x02": ((20, 4), (24, 4), (28, 2), (30, 2), (32, 2), (42, 4), (10, 2)),
              b"PK\x05\x06": ((8, 2), (10, 2), (12, 4), (16, 4), (20, 2))}
    spots = [(m.start(), f) for sig, fs in fields.items() for m in re.finditer(re.escape(sig),
                                                                                bytes(data))
             for f in fs]
    if not spots:
        return None
    for _ in range(rng.choice((1, 1, 2))):
        at, (off, width) = rng.choice(spots)
        set_field(data, at + off, width, rng)
    return bytes(data)


def hostile_gz(data, rng):
    data = bytearray(data)
    kind = rng.randrange(4)
    if kind == 0 and len(data) > 18:
        set_field(data, len(data) - 4, 4, rng)  # the unpacked size the trailer declares
    elif kind == 1 and len(data) > 10:
        # An extra field whose declared length runs past the file, or a name never ended.
        data[3] |= rng.choice((4, 8, 16, 2))
        if data[3] & 4:
            data[10:10] = rng.choice((b"\xff\xff", b"\x00\x80", b"\x10\x00"))
    elif kind == 2:
        data += gz.compress(b"<second member/>")  # a second member, whole
    else:
        data += b"\x1f\x8b\x08\x00" + bytes(rng.randrange(256) for _ in range(12))
    return bytes(data)


# Counts, lengths and places a binary header declares: the dBASE header and the compound file's
# (the workbook's) header.
HEADER_FIELDS = {
    "dbf": ((4, 4), (8, 2), (10, 2), (32 + 16, 1), (32 + 17, 1), (64 + 16, 1)),
    "xls": ((0x1E, 2), (0x20, 2), (0x2C, 4), (0x30, 4), (0x38, 4), (0x3C, 4), (0x40, 4),
            (0x44, 4), (0x48, 4), (0x4C, 4), (0x50, 4)),
}


ATTRIBUTE = rb"""=["']([^"'<&]*)["']"""


def hostile_der(data, rng):
    """A length of the encrypted message's DER set past the data, to the indefinite form, or to
    a form of more bytes than any length needs."""
    spots = [m.start() + 1 for m in re.finditer(rb"[\x30\x31\x04\x06\x02\x03\xa0\xa1][\x81-\x84]",
                                                  data)]
    if not spots:
        return None
    at = rng.choice(spots)
    size = data[at] - 0x80
    value = rng.choice((b"\x80", b"\x84\xff\xff\xff\xff", b"\x84\x7f\xff\xff\xff",
                        b"\x88\xff\xff\xff\xff\xff\xff\xff\xff", b"\x8f" + b"\xff" * 15,
                        b"\x81\x00", b"\x00"))
    return data[:at] + value + data[at + 1 + size:]


def hostile_xml(data, rng):
    """Entities, deep nesting, a cut multibyte sequence, a huge number."""
    kind = rng.randrange(5)
    head = re.match(rb"(\xef\xbb\xbf)?<\?xml[^>]*\?>", data)
    at = head.end() if head else 0
    root = re.search(rb"<([^?!/\s>]+)", data[at:])
    if kind == 0:
        # A document type with entities: internal, nested past any sane expansion, external
        # (a file whose text must never be handed out), a parameter entity.
        name = root.group(1) if root else b"r"
        dtd = rng.choice((
            b'<!ENTITY e "x">',
            b'<!ENTITY e "<x/>">',
            b'<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
            b'<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;'
            b'&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">',
            b'<!ENTITY e SYSTEM "secret.txt">',
            b'<!ENTITY e SYSTEM "file:///etc/hostname">',
            b'<!ENTITY % p SYSTEM "secret.txt"> %p; <!ENTITY e "x">',
            b'<!ENTITY e "&e;">'))
        data = data[:at] + b"<!DOCTYPE " + name + b" [" + dtd + b"]>" + data[at:]
        spans = [m.span(1) for m in re.finditer(rb'>([^<>&]+)</', data)] + \
                [m.span(1) for m in re.finditer(ATTRIBUTE, data)]
        if spans:
            start, end = rng.choice(spans)
            data = data[:start] + b"&e;" + data[end:]
        return data
    if kind == 1:
        # Elements nested past any depth a document has, closed or not.
        closes = [m.end() for m in re.finditer(rb">", data[at:])]
        if not closes:
            return None
        where = at + rng.choice(closes[1:] or closes)
        depth = rng.choice((200, 5000, 100000))
        inner = b"<n>" * depth + (b"</n>" * depth if rng.randrange(2) else b"")
        return data[:where] + inner + data[where:]
    if kind == 2:
        # A multibyte sequence cut or spoilt: the file ends inside it, its continuation lost
        # or doubled, an overlong or a surrogate form; in the single-byte code page, the one
        # byte it leaves undefined.
        leads = [m.start() for m in re.finditer(rb"[\xc2-\xf4][\x80-\xbf]", data)]
        choice = rng.randrange(4)
        if leads and choice == 0:
            return data[:rng.choice(leads) + 1]
        if leads and choice == 1:
            i = rng.choice(leads) + 1
            return data[:i] + data[i + 1:]
        texts = [m.start(1) for m in re.finditer(rb'>([^<>&]+)</', data)] or [len(data)]
        i = rng.choice(texts)
        bad = rng.choice((b"\xc0\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\x80", b"\xd0",
                          b"\x98", b"\xef\xbf\xbe", b"&#0;", b"&#xD800;", b"&#x110000;",
                          b"&#99999999999;"))
        return data[:i] + bad + data[i:]
    if kind == 3:
        # A count, sum or length of digits past any integer type, or a number's odd forms.
        nums = [m.span() for m in re.finditer(rb"(?<=[\"'>])-?[0-9][0-9.]*(?=[\"'<])", data)]
        if not nums:
            return None
        start, end = rng.choice(nums)
        value = rng.choice((b"9" * 20, b"18446744073709551616", b"4294967296", b"2147483648",
                            b"-9223372036854775809", b"9223372036854775807", b"-0", b"1e308",
                            b"0x10", b"+1", b" 1", b"1" * 400, b"-2147483649", b"00000000000001"))
        return data[:start] + value + data[end:]
    # A huge attribute or text: a megabyte in one value.
    spans = [m.span(1) for m in re.finditer(ATTRIBUTE, data)]
    if not spans:
        return None
    start, end = rng.choice(spans)
    return data[:start] + rng.choice((b"x", b"\xd0", b" ")) * (1 << 20) + data[end:]


def hostile_text(data, rng):
    """The line texts (365-P, receipts, MT templates): a huge number, a megabyte line, a NUL."""
    kind = rng.randrange(3)
    nums = [m.span() for m in re.finditer(rb"[0-9]+", data)]
    if kind == 0 and nums:
        start, end = rng.choice(nums)
        return data[:start] + rng.choice((b"9" * 20, b"18446744073709551616", b"4294967296",
                                          b"1" * 400)) + data[end:]
    at = rng.randrange(len(data) + 1)
    if kind == 1:
        return data[:at] + b"x" * (1 << 20) + data[at:]
    return data[:at] + b"\x00" + data[at:]


def hostile(reader, data, rng, case, expected):
    """One of a hostile sender's tries on the seed, or None where none fits it."""
    if reader == "arj":
        return hostile_arj(data, rng, case)
    if reader == "zip":
        return hostile_zip(data, rng, case, expected)
    if reader == "gz":
        return hostile_gz(data, rng)
    if reader == "cms":
        return hostile_der(data, rng)
    if reader == "envelope":
        m = re.search(rb"<sen:Object>([^<]*)</sen:Object>", data)
        der = hostile_der(base64.b64decode(re.sub(rb"\s", b"", m.group(1))), rng) if m else None
        return None if der is None else \
            data[:m.start(1)] + base64.b64encode(der) + data[m.end(1):]
    if reader in HEADER_FIELDS:
        data = bytearray(data)
        for _ in range(rng.choice((1, 2))):
            at, width = rng.choice(HEADER_FIELDS[reader])
            set_field(data, at, width, rng)
        return bytes(data)
    if reader in XML_READERS + ("tree", "payload"):
        return hostile_xml(data, rng)
    if reader in ("kvt-text", "fns365", "mt"):
        return hostile_text(data, rng)
    return None


def mutate(data, rng):
    data = bytearray(data)
    for _ in range(rng.choice((1, 1, 2, 3, 8))):
        kind = rng.randrange(6)
        if not data:
            data += bytes([rng.randrange(256)])
            continue
        at = rng.randrange(len(data))
        if kind == 0:
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:
            data[at] = rng.choice((0, 0xFF, 0x7F, 0x80, rng.randrange(256)))
        elif kind == 2:
            del data[rng.randrange(len(data)):]
        elif kind == 3:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 16)))
        elif kind == 4:
            del data[at:at + rng.randrange(1, 32)]
        else:
            # A 16- or 32-bit field set to an extreme: sizes, counts and offsets.
            width = rng.choice((2, 4))
            value = rng.choice((0, 0xFFFFFFFF, 0x7FFFFFFF, 0x10000, rng.randrange(1 << 32)))
            data[at:at + width] = value.to_bytes(4, "little")[:width]
    return bytes(data)


# A tool built with the address sanitizer reserves terabytes of shadow memory at its start, which
# no address-space limit allows: its memory is limited by the sanitizer's own options instead (a
# run past the limit, or one allocation larger than it, ends with the sanitizer's report).
SANITIZED = [False]
SANITIZER_LIMITS = "hard_rss_limit_mb=%d:max_allocation_size_mb=%d" % (
    MEMORY_LIMIT >> 20, MEMORY_LIMIT >> 20)
# What a sanitizer prints when it finds a fault (the exit code alone does not tell: it is 1, as
# a refusal's).
SANITIZER_REPORT = re.compile(rb"(ERROR: (Address|Leak|Memory|Thread)Sanitizer|"
                              rb"SUMMARY: UndefinedBehaviorSanitizer|: runtime error: )[^\n]*")


def sanitized(tool):
    with open(tool, "rb") as f:
        return b"__asan_init" in f.read()


def limited():
    if not SANITIZED[0]:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    resource.setrlimit(resource.RLIMIT_CPU, (TIME_LIMIT, TIME_LIMIT + 1))
    resource.setrlimit(resource.RLIMIT_FSIZE, (256 << 20, 256 << 20))


def tool_env():
    env = dict(os.environ)
    if SANITIZED[0]:
        env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS"), SANITIZER_LIMITS)
                                       if o)
    return env


def run(tool, args, cwd):
    try:
        p = subprocess.run([tool] + args, cwd=cwd, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=WALL_LIMIT, preexec_fn=limited,
                           env=tool_env())
        if p.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
            return "timeout", p.stdout, p.stderr
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


def commands(reader, path, out, work):
    return {
        "envelope": [["envelope-read", path] + envelope_keys(work)],
        "cms": [["cms-decrypt", os.path.join(work, "bank"), path, os.path.join(out, "plain")]],
        "arj": [["arj-list", path], ["arj-x", path, out]],
        "zip": [["zip-list", path], ["zip-x", path, out]],
        "gz": [["gz-cat", path]],
        "dbf": [["dbf-dump", path]],
        "xls": [["xls-dump", path]],
        "xml": [["xmldump", path]],
        "day": [["day-load", "--ini", os.path.join(out, "zn.ini"), "--date", "2026-03-05",
                 "--dump", "log"]],
        "tree": [["day-load", "--ini", os.path.join(out, "zn.ini"), "--date", "2026-03-05",
                  "--tree", "SV"]],
        "packet": [["ufebs-packet", path], ["ufebs-parse", path]],
        "payload": [["ufebs-parse", path]],
        "mt": [["ufebs-mt", "template", path, "--sender", "TESTRUMMABC", "--date",
                "2026-03-05"]],
        "fns440": [["fns-read", path]],
        "fns365": [["fns-read", path]],
        "fts390": [["fts390-read", path]],
        "vf": [["vfos-read", path]],
        "gtd": [["esdt-read", path]],
        "bg": [["bg-read", path]],
        "notary": [["notary-read", path]],
        "tk": [["tk-read", path]],
        "kvt": [["receipt-read", k, path] for k in ("tu-arh", "tu-arh-es", "fns-xml")],
        "kvt-text": [["receipt-read", k, path] for k in ("fns", "uv-text")],
    }[reader]


def exits(args):
    """The exit codes a command ends with when it runs its course."""
    return (0, 2) if args[0] == "ufebs-packet" else (0, 1)


def packet_disagrees(stdout):
    """A packet handed out by ufebs-packet whose payments are not what its header says."""
    head, count, total = None, 0, 0
    # Lines end at "\n" only, and a text field may hold a tab or any other control character
    # the document carried: the counts are the first fields, the sum the last.
    for line in stdout.decode("utf-8", "replace").split("\n"):
        f = line.split("\t")
        if f[0] == "packet" and len(f) >= 8:
            head = (int(f[-2] or 0), int(f[-1] or 0))
        elif f[0] == "payment" and len(f) >= 6:
            count += 1
            total += int(f[-1] or 0)
    if head is None:
        return None
    quantity, summ = head
    if quantity and quantity != count:
        return "EDQuantity %d, %d payments handed out" % (quantity, count)
    if summ and summ != total:
        return "Sum %d, payments sum to %d" % (summ, total)
    return None


def extracted(out):
    files = {}
    for root, _, names in os.walk(out):
        for n in names:
            full = os.path.join(root, n)
            files[os.path.relpath(full, out).replace(os.sep, "/")] = open(full, "rb").read()
    return files


# The readers of XML documents: what is handed to the reader is a document libxml2 must find
# well-formed when the reader takes it. (The statement tree loads the day as "day" does, and tells
# nothing of the files it refused.)
XML_READERS = ("xml", "packet", "payload", "envelope", "day", "fns440", "fts390", "vf", "gtd",
               "bg", "tk", "notary", "kvt")
# The schema a reader holds its messages to, by the seed's file name (under --schemas).
SCHEMAS = {
    "packet.xml": "ufebs/2019/ed/cbr_packetepd_v2019.2.0.xsd",
    "packet8.xml": "ufebs/2019/ed/cbr_packetepd_v2019.2.0.xsd",
    "ed501.xml": "ufebs/2019/ed/cbr_ed501_v2019.2.0.xsd",
    "ed503.xml": "ufebs/2019/ed/cbr_ed503_v2019.2.0.xsd",
}
SCHEMAS.update({name: xsd for name, (_, _, xsd) in FNS440_DOCS.items()})
BATCH = 25  # rounds of one reader in one batch


def well_formed(path):
    """Whether libxml2 (xmllint) reads the file as a well-formed document. A document that names
    no encoding is read in windows-1251, as the program's readers take it (the encoding they are
    told from outside): its declaration gets that encoding, or one is put before it."""
    data = open(path, "rb").read()
    bom = data.startswith(b"\xef\xbb\xbf")
    head = re.match(rb"<\?xml[ \t\r\n][^>]*?\?>", data)
    if not bom and not (head and re.search(rb"encoding[ \t\r\n]*=", head.group(0))):
        decl = b'<?xml version="1.0" encoding="windows-1251"?>'
        if head:
            version = re.search(rb"version[ \t\r\n]*=[ \t\r\n]*(['\"])[^'\"]*\1", head.group(0))
            decl = head.group(0)[:-2].rstrip() + b' encoding="windows-1251"?>' if version else \
                None
            data = (decl + data[head.end():]) if decl else data
        else:
            data = decl + data
        path = path + ".judged"
        with open(path, "wb") as f:
            f.write(data)
    p = subprocess.run(["xmllint", "--noout", "--nonet", "--huge", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if path.endswith(".judged"):
        os.remove(path)
    return p.returncode == 0


def schema_valid(xsd, path):
    p = subprocess.run(["xmllint", "--noout", "--nonet", "--schema", xsd, path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p.returncode == 0


def gunzip(path):
    """What the gzip tool makes of the file: its exit code (1 when it refuses, 2 when it warns)
    and the content (a file of several members holds all of theirs); None where the tool is
    missing (the seed's content judges)."""
    if not shutil.which("gzip"):
        return None
    p = subprocess.run(["gzip", "-dc", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return p.returncode, p.stdout


def refused_in_log(stdout, path):
    """Whether the day load's log names the file as one it did not take."""
    name = os.path.basename(path)
    for line in stdout.decode("utf-8", "replace").split("\n"):
        if line.startswith("log\t") and name in line and (
                "поврежден" in line or "не загружается" in line or "пропущен" in line):
            return True
    return False


def run_batch(task):
    """One batch of rounds of one reader: its counts, findings and largest memory."""
    tool, work, seeds, reader, batch, rounds, seed, schemas, lint = task
    SANITIZED[0] = sanitized(tool)
    rng = random.Random("%d/%s/%d" % (seed, reader, batch))
    mine = [s for s in seeds if s[0] == reader]
    counts = {}
    crashes = timeouts = false = 0
    findings = []
    case = os.path.join(work, "case-%s-%d" % (reader, batch))
    for r in range(rounds):
        n = batch * BATCH + r
        _, path, expected = rng.choice(mine)
        shutil.rmtree(case, ignore_errors=True)
        out = os.path.join(case, "box", "out")
        os.makedirs(out)
        # A template's name is part of its content: the mutated one keeps it.
        bad = os.path.join(case, os.path.basename(path) if reader == "mt" else
                           "in" + os.path.splitext(path)[1])
        with open(bad, "wb") as f:
            seed_bytes = open(path, "rb").read()
            tried = hostile(reader, seed_bytes, rng, case, expected) if rng.randrange(3) == 0 \
                else None
            f.write(tried if tried is not None else
                    mutate_envelope(seed_bytes, rng) if reader == "envelope" else
                    mutate_value(seed_bytes, rng) if reader == "fns440" else
                    mutate(seed_bytes, rng))
        with open(os.path.join(case, "secret.txt"), "wb") as f:
            f.write(SECRET)
        day = prepare_day(path, bad, out) if reader in ("day", "tree") else None
        # Judged once per round: libxml2 on the mutated document, the schema where one holds.
        judged = {}

        def lint_refuses():
            if "wf" not in judged:
                judged["wf"] = well_formed(bad)
            return not judged["wf"]

        def schema_refuses():
            # The 440-P reader is held to the tax service's schemas always (beside the clone
            # when not given); the UFEBS readers under --schemas.
            where = schemas or (TAX_SCHEMAS if reader == "fns440" else None)
            xsd = SCHEMAS.get(os.path.basename(path)) if where else None
            if not xsd:
                return False
            xsd = os.path.join(where, xsd)
            if ("seed", path) not in judged:
                judged[("seed", path)] = schema_valid(xsd, path)
            if not judged[("seed", path)]:
                return False
            return not schema_valid(xsd, bad)

        for args in commands(reader, bad, out, work):
            rc, stdout, stderr = run(tool, args, os.path.join(case, "box"))
            if rc == "timeout":
                # Once more: a run that hits the limit only because the machine is busy
                # finishes the second time.
                if reader in ("day", "tree"):
                    shutil.rmtree(out)
                    os.makedirs(out)
                    day = prepare_day(path, bad, out)
                rc, stdout, stderr = run(tool, args, os.path.join(case, "box"))
            counts[rc] = counts.get(rc, 0) + 1
            problem = None
            took = rc == 0 and (reader not in ("day", "tree") or
                                not refused_in_log(stdout, path))
            report = SANITIZER_REPORT.search(stderr)
            if report:
                crashes += 1
                problem = "sanitizer: " + report.group(0).decode("utf-8", "replace")
            elif rc == "timeout":
                timeouts += 1
                problem = "time limit"
            elif rc not in exits(args):
                crashes += 1 if isinstance(rc, int) and rc < 0 else 0
                problem = "exit %s" % rc
            elif rc == 0 and args[0] == "ufebs-packet" and packet_disagrees(stdout):
                problem = "false success: " + packet_disagrees(stdout)
            elif rc == 0 and reader == "payload" and payload_damaged(open(bad, "rb").read()):
                problem = "false success: " + payload_damaged(open(bad, "rb").read())
            elif rc == 0 and reader == "mt" and mt_forged(stdout):
                problem = "false success: " + mt_forged(stdout)
            elif took and lint and reader in XML_READERS and lint_refuses():
                problem = "false success: libxml2 finds the document not well-formed"
            elif took and args[0] in ("ufebs-parse", "ufebs-packet", "fns-read") and \
                    schema_refuses():
                problem = "false success: the schema refuses the document"
            elif day is not None and day_listing(out) != day:
                problem = "changed the day folder"
            elif rc == 0 and SECRET in stdout:
                problem = "false success: an external entity's text handed out"
            elif set(os.listdir(case)) != {"box", "secret.txt", os.path.basename(bad)} or \
                    set(os.listdir(os.path.join(case, "box"))) != {"out"}:
                problem = "wrote outside its folder"
            elif rc == 0 and expected is not None:
                judge = gunzip(bad) if args[0] == "gz-cat" else None
                if judge and judge[0] == 1:
                    problem = "false success: gzip refuses the file"
                elif args[0] == "gz-cat" and stdout != (judge[1] if judge else expected[""]):
                    problem = "false success: content differs"
                elif args[0] in ("arj-x", "zip-x"):
                    for name, data in extracted(out).items():
                        if name in expected and expected[name] != data:
                            problem = "false success: %s differs" % name
                elif args[0] == "envelope-read" and \
                        not re.search(rb"\nBody=[^\n]* %d\n" % len(expected[""]), stdout):
                    problem = "false success: document differs"
            if problem:
                false += 1 if problem.startswith("false success") else 0
                keep = os.path.join(work, "finding-%s-%d%s" % (reader, n,
                                                              os.path.splitext(path)[1]))
                shutil.copy(bad, keep)
                if stderr:
                    with open(keep + ".stderr", "wb") as f:
                        f.write(stderr)
                findings.append("FINDING %s round %d %s: %s (%s)" % (reader, n, args[0], problem,
                                                                     keep))
    shutil.rmtree(case, ignore_errors=True)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    return reader, rounds, counts, crashes, timeouts, false, findings, peak


def main():
    argv = sys.argv[1:]
    jobs, schemas = 1, None
    while argv and argv[0].startswith("--"):
        opt = argv.pop(0)
        if opt == "--jobs":
            jobs = max(1, int(argv.pop(0)))
        elif opt == "--schemas":
            schemas = os.path.abspath(argv.pop(0))
        else:
            sys.exit("unknown option " + opt)
    tool = os.path.abspath(argv[0])
    SANITIZED[0] = sanitized(tool)
    rounds = int(argv[1]) if len(argv) > 1 else 2000
    seed = int(argv[2]) if len(argv) > 2 else 1
    only = set(argv[3:])
    lint = shutil.which("xmllint") is not None
    if not lint:
        print("xmllint is not installed: the readers of XML are not judged by libxml2",
              flush=True)
    work = tempfile.mkdtemp(prefix="tq_fuzz_")
    seeds = make_seeds(tool, work)
    readers = sorted({r for r, _, _ in seeds if not only or r in only})
    tasks = []
    for reader in readers:
        for batch in range((rounds + BATCH - 1) // BATCH):
            tasks.append((tool, work, seeds, reader, batch, min(BATCH, rounds - batch * BATCH),
                          seed, schemas, lint))
    totals = {r: [0, {}, 0, 0, 0, 0] for r in readers}
    findings = 0
    # Each batch in a process of its own: the largest memory of a run is told per batch.
    with multiprocessing.Pool(jobs, maxtasksperchild=1) as pool:
        for reader, n, counts, crashes, timeouts, false, found, peak in \
                pool.imap_unordered(run_batch, tasks):
            t = totals[reader]
            t[0] += n
            for k, v in counts.items():
                t[1][k] = t[1].get(k, 0) + v
            t[2] += crashes
            t[3] += timeouts
            t[4] += false
            t[5] = max(t[5], peak)
            for line in found:
                print(line, flush=True)
            findings += len(found)
    for reader in readers:
        n, counts, crashes, timeouts, false, peak = totals[reader]
        print("%s: %d rounds, exits %s, crashes %d, hangs %d, false successes %d, "
              "largest memory %d MB" % (reader, n, dict(sorted(counts.items(), key=str)),
                                        crashes, timeouts, false, peak // 1024), flush=True)
    print("findings: %d (work folder %s)" % (findings, work), flush=True)
    if findings == 0:
        shutil.rmtree(work, ignore_errors=True)
    return min(findings, 100)


if __name__ == "__main__":
    sys.exit(main())
