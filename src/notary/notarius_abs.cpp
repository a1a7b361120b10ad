// The import of pledges from the core banking system: the contracts and property arrays the
// core system's procedure (setting NotariusSP) delivers, the notifications built from them,
// the checks before they are written, and the registration data stored back.
#include "notary/notarius.h"

#include "formats/odbc.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>

namespace tq {

namespace {

// A core system never holds this many pledge contracts or property values for one request.
constexpr int kMaxRows = 100000;

// A day number of zero or below gives an empty string, so an unset date reaches the notification
// as an empty field and not as a false date. The sample contract's DATE_SET comes out as
// "2026-01-15".
std::string isoDate(int32_t day) {
    if (day <= 0)
        return {};
    const Ymd d = ymdFromDate(day);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

// A row of the procedure into a record, value by value in the order of its descriptor from
// field `first` on; dates come as yyyy-mm-dd.
template <class T> void fillRecord(T& rec, const std::vector<std::string>& values, int first) {
    const RecordDesc& d = descriptor<T>();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values are matched to fields by position alone. With `first` = 2, values[0] goes to
        // field 2 and values[3] to field 5, so the order of the procedure's columns and the order
        // of the descriptor must change together.
        const int index = first + static_cast<int>(i);
        // Values beyond the last field are dropped. When the answer is shorter than the record,
        // the remaining fields keep what the record already held.
        const FlatField* f = d.at(index);
        if (!f)
            break;
        const std::string& label = f->f->label;
        // This is a prefix test: the label alone decides that a value is parsed as a date, so a
        // new date field needs a label starting with DATE_.
        if (label.rfind("DATE_", 0) == 0) {
            int y = 0, m = 0, day = 0;
            // All three numbers must be read, otherwise the field is left untouched; an empty date
            // is therefore no error. Text after the day, such as a time, is ignored. The date is
            // stored as a day number, handed over as text because set() is given text for every
            // field.
            if (std::sscanf(values[i].c_str(), "%d-%d-%d", &y, &m, &day) == 3)
                d.set(&rec, index, std::to_string(dateFromYmd(y, m, day)));
            continue;
        }
        d.set(&rec, index, values[i]);
    }
}

// The sample contract: a vehicle pledged by a resident private person.
tqABSContract sampleContract() {
    // The values are chosen to pass the later steps: LAST_NAME selects the private person branch,
    // ADCODE is filled, NAME_ADDRESS equals the literal mBuildOpenNotary compares with, and IDZ
    // has 17 characters. Changing one of them can leave the sample row unmarked.
    tqABSContract c;
    c.ID_CONTRACT = 1;
    c.ID_CLIENT = 1;
    c.REDUCE_NAME = "Иванов И.И.";
    c.NUM_CONTRACT = "ЗЛ-0001";
    c.DATE_SET = dateFromYmd(2026, 1, 15);
    c.DATE_END = dateFromYmd(2029, 1, 15);
    c.MEANING = "Договор залога транспортного средства";
    c.LAST_NAME = "Иванов";
    c.FIRST_NAME = "Иван";
    c.MIDDLE_NAME = "Иванович";
    c.IS_REZIDENT = 1;
    c.DATE_BIRTH = dateFromYmd(1980, 5, 20);
    c.CODE_DOCUMENT = "21";
    c.DOCUMENT = "Паспорт гражданина РФ";
    c.SERIES_DOC = "45 01 123456";
    c.NAME_ADDRESS = "Адрес регистрации";
    c.ADCODE = "77";
    c.ADCODENAME = "Москва";
    c.ADCITY = "Москва";
    c.ADSTREET = "Тверская";
    c.ADHOUSE = "1";
    c.ADAPARTMENT = "10";
    c.DESCZ = "Легковой автомобиль LADA GRANTA, 2020 года выпуска";
    c.IDZ = "XTA219070L0000001";
    c.TYPE_ZALOG = 1;
    return c;
}

// A non-empty SZERR is what makes mCheckABSList pass the row over, so mark and reason are changed
// together. A later call replaces the earlier reason, while the user has seen a message for each.
void unmark(tqABSContract& row, const std::string& reason) {
    row.M = "";
    row.SZERR = reason;
    message("Ошибка", row.REDUCE_NAME.str() + "|" + row.NUM_CONTRACT.str() + "||" + reason);
}

// A row carries one address, used for a resident person and for a resident organization alike.
void fillAddress(gNotaryAddressRF& a, const tqABSContract& c) {
    a.SZREGIONCODE = c.ADCODE.view();
    a.SZREGION = c.ADCODENAME.view();
    a.SZDISTRICT = c.ADDISTRICT.view();
    a.SZCITY = c.ADCITY.view();
    a.SZLOCALITY = c.ADLOCALITY.view();
    a.SZSTREET = c.ADSTREET.view();
    a.SZHOUSE = c.ADHOUSE.view();
    a.SZBUILDING = c.ADBUILDING.view();
    a.SZAPARTMENT = c.ADAPARTMENT.view();
}

// A property entry: `vehicle` puts the identifier as the VIN.
tqPersonalProperty propertyEntry(bool vehicle, std::string_view id, std::string_view desc) {
    tqPersonalProperty p;
    // The notification numbers the kinds the other way round from the core system's rows: here 2
    // is a vehicle and 1 other property, while TYPE_ZALOG and tqABSProperty::LTYPE use 1 for a
    // vehicle. Callers pass a bool so that the two numberings do not mix.
    p.LTYPE = vehicle ? 2 : 1;
    if (vehicle) {
        p.GVEHICLEPROPERTY.SZVIN = id;
        p.GVEHICLEPROPERTY.SZDESCRIPTION = desc;
    } else {
        p.GOTHERPROPERTY.SZID = id;
        p.GOTHERPROPERTY.SZDESCRIPTION = desc;
    }
    // Called last, when the kind, identifier and description are already in the entry.
    cNotarius::mPropertySummary(p);
    return p;
}

// The core system's procedure (setting NotariusSP) and a connection to call it: false after
// the message when the name is no identifier or no connection is made.
bool openABS(const cNotarius& n, cODBC& db, std::string& proc) {
    // The name comes from a settings file and ends up in a database call, hence the identifier
    // check before anything is opened.
    proc = n.mGetINI("NotariusSP", "ZN_spNotarius");
    if (!cODBC::isIdentifier(proc)) {
        message("", "Имя процедуры АБС (NotariusSP) должно быть идентификатором: " + proc);
        return false;
    }
    db.INIFILE = n.INIFILE.empty() ? std::string_view("ZN_Notarius.ini") : n.INIFILE.view();
    // The two calls report success differently: mInit by 0, mConnect by 1. On true the caller has
    // to end with mKill; on false the callers here just return.
    return db.mInit() == 0 && db.mConnect() == 1;
}

// A contract's notification started afresh (the row marked, no reason): the default header
// and the common fields of the form.
template <class Row> gNotary& startNotary(const cNotarius& n, Row& row, int32_t form) {
    // Building the same row a second time starts from nothing: the old document, mark and reason
    // are all replaced. mBuildOpenNotary depends on the empty SZERR to recognise the first bad
    // VIN.
    cNotarius::mResetNotary(row.GNOTARY);
    row.GNOTARY = gNotary{};
    row.M = "*";
    row.SZERR = "";
    cNotarius::mXML_DefHeader(row.GNOTARY);
    row.GNOTARY.LTYPE = 1;
    n.mLoadCommonFields(row.GNOTARY.GPLEDGENOTIFICATIONTONOTARY, form);
    // The reference points into the row itself, so whatever the caller fills in is stored there.
    // It holds only as long as the row stays where it is.
    return row.GNOTARY;
}

} // namespace

// A wrong length ends the check at once, but wrong characters are all reported, one message each,
// with positions counted from 1. In XTA219070L0000001 a letter O typed for the zero after L is
// reported at position 11. Lower-case letters are refused too.
bool cNotarius::mCheckVIN(std::string_view vin) {
    const std::string quoted = "\"" + std::string(vin) + "\"";
    if (vin.size() != 17 && vin.size() != 11) {
        message("", "VIN д.б. длиной 17 или 11 символов, у " + quoted + " длина " +
                        std::to_string(vin.size()));
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < vin.size(); ++i) {
        const char c = vin[i];
        bool good = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        // I, O and Q are refused only in the 17-character form; an 11-character number may contain
        // them.
        if (vin.size() == 17 && (c == 'I' || c == 'O' || c == 'Q'))
            good = false;
        if (!good) {
            message("", "VIN: " + quoted + " недопустимый символ \"" + std::string(1, c) +
                            "\" позиция " + std::to_string(i + 1));
            ok = false;
        }
    }
    return ok;
}

// Turns single cells (row, column, text) into property rows. Column 0 is the identifier, column 1
// the description of other property, column 2 the description of a vehicle; which description
// column is filled decides the type. Returns 0, or -1 when a row number is out of range or out of
// order.
int cNotarius::mABS_Arr_2_ListProperty(const Queue<tqABSArrCell>& cells, Queue<tqABSProperty>& rows) {
    rows.free();
    for (const tqABSArrCell& c : cells) {
        // INDEX_ROW counts from 0 and the queue from 1, so INDEX_ROW 0 is record 1.
        const std::size_t row = static_cast<std::size_t>(c.INDEX_ROW) + 1;
        if (c.INDEX_ROW < 0 || row > static_cast<std::size_t>(kMaxRows))
            return -1;
        // Only the row directly after the last one is appended. With one row present, INDEX_ROW 1
        // adds record 2, but INDEX_ROW 2 asks for record 3, finds nothing and ends in the message
        // below.
        if (!rows.get(row) && rows.records() + 1 == row)
            rows.add(tqABSProperty{});
        tqABSProperty* r = rows.get(row);
        if (!r) {
            message("Имущество из АБС",
                    "Строки имущества договора пришли из АБС не по порядку: имущество не "
                    "прочитано.||Подробности: Строка " +
                        std::to_string(row) + " не найдена (mABS_Arr_2_ListProperty)");
            return -1;
        }
        // The trimmed text only decides whether the cell is blank; the value is stored as it came.
        // A row whose description cells are both blank is given no type here. If both are filled,
        // the cell that comes later wins.
        const std::string_view v = trimRight(c.FIELD_STRING.view(), " \t");
        if (c.INDEX_COLUMN == 0) {
            r->SZID = c.FIELD_STRING.view();
        } else if (c.INDEX_COLUMN == 1 && !v.empty()) {
            r->SZDESC = c.FIELD_STRING.view();
            r->LTYPE = 2;
            r->SZTYPE = "Иное движемое имущество";
        } else if (c.INDEX_COLUMN == 2 && !v.empty()) {
            r->SZDESC = c.FIELD_STRING.view();
            r->LTYPE = 1;
            r->SZTYPE = "Тр. средство";
        }
    }
    return 0;
}

namespace {

// A procedure answer: tab-separated values.
std::vector<std::string> splitValues(std::string_view text) {
    // Empty values are kept, because a value's position tells its field: "a", tab, tab, "b" gives
    // three values, the second empty. An empty text still gives one empty value, so callers test
    // for an empty answer first.
    std::vector<std::string> values;
    for (std::size_t at = 0;;) {
        const std::size_t tab = text.find('\t', at);
        values.emplace_back(text.substr(at, tab == std::string_view::npos ? text.npos : tab - at));
        if (tab == std::string_view::npos)
            break;
        at = tab + 1;
    }
    return values;
}

} // namespace

// Reads a whole list for one request kind: "open" and "closed" are asked with key 0, "arrays" with
// the contract's ID. The result is empty when no connection is made.
std::vector<std::vector<std::string>> cNotarius::mCallABS(std::string_view kind, int32_t key) {
    std::vector<std::vector<std::string>> rows;
    cODBC db;
    std::string proc;
    if (!openABS(*this, db, proc))
        return rows;
    // One call per row: the procedure answers the request kind, the key and the row number
    // with that row's values (tab-separated), and with nothing after the last row.
    std::vector<char> buf(16384);
    for (int n = 1; n <= kMaxRows; ++n) {
        // An empty first byte means the end of the list, so the previous row's text must be gone
        // before each call.
        std::fill(buf.begin(), buf.end(), '\0');
        // A failed call ends the loop just as an empty answer does, and the rows read so far are
        // returned.
        if (db.mCallProc(proc, {std::string(kind), std::to_string(key), std::to_string(n)},
                         buf.size(), buf.data()) != 0 ||
            !buf[0])
            break;
        rows.push_back(splitValues(std::string_view(buf.data())));
    }
    db.mKill();
    return rows;
}

// One call outside the row-by-row protocol. Returns 0 or -1; `answer` may be null and is left
// untouched on failure. A successful call without text gives an empty vector, not one with a
// single empty value.
int cNotarius::mCallABSOnce(const std::vector<std::string>& params, std::vector<std::string>* answer) {
    cODBC db;
    std::string proc;
    if (!openABS(*this, db, proc))
        return -1;
    std::vector<char> buf(16384, '\0');
    const int rc = db.mCallProc(proc, params, buf.size(), buf.data()) == 0 ? 0 : -1;
    db.mKill();
    if (rc == 0 && answer)
        *answer = buf[0] ? splitValues(std::string_view(buf.data())) : std::vector<std::string>{};
    return rc;
}

// Collects all cells of the contract first and then folds them into rows, so the cells must arrive
// with their row numbers ascending without gaps.
int cNotarius::mLoadABSArrays(Queue<tqABSProperty>& rows, int32_t idContract) {
    Queue<tqABSArrCell> cells;
    // A test installation has no core system behind its sample contract.
    if (mGetINI("NotariusSample") == "1") {
        rows.free();
        return 0;
    }
    for (const auto& values : mCallABS("arrays", idContract)) {
        tqABSArrCell c;
        fillRecord(c, values, 1);
        cells.add(c);
    }
    mABS_Arr_2_ListProperty(cells, rows);
    return 0;
}

int cNotarius::mLoadOpenContracts(Queue<tqABSContract>& list) {
    list.free();
    // The sample contract stands in for the core system only on a test installation.
    if (mGetINI("NotariusSample") == "1") {
        list.add(sampleContract());
        return static_cast<int>(list.records());
    }
    for (const auto& values : mCallABS("open", 0)) {
        tqABSContract c;
        fillRecord(c, values, 2);
        // These are this program's own working fields, so they start empty whatever the answer
        // held.
        c.M = "";
        c.SZFN = "";
        c.SZERR = "";
        list.add(c);
    }
    return static_cast<int>(list.records());
}

// A shorter listing of the open contracts, taken from mLoadOpenContracts, so the sample setting
// works here as well. The description goes to SZZDESC_AUTO for TYPE_ZALOG 1 and to SZZDESC_OTHER
// for every other type.
int cNotarius::mLoadABSPledges(Queue<tqABSPledge>& list) {
    list.free();
    Queue<tqABSContract> open;
    mLoadOpenContracts(open);
    for (const tqABSContract& c : open) {
        tqABSPledge p;
        p.ID_CONTRACT = c.ID_CONTRACT;
        p.ID_CLIENT = c.ID_CLIENT;
        p.REDUCE_NAME = c.REDUCE_NAME.view();
        p.NUM_CONTRACT = c.NUM_CONTRACT.view();
        p.DATE_SET = c.DATE_SET;
        p.DATE_END = c.DATE_END;
        p.MEANING = c.MEANING.view();
        p.SZIDZ = c.IDZ.view();
        (c.TYPE_ZALOG == 1 ? p.SZZDESC_AUTO : p.SZZDESC_OTHER) = c.DESCZ.view();
        list.add(p);
    }
    return static_cast<int>(list.records());
}

int cNotarius::mLoadClosedContracts(Queue<tqABSContractClosed>& list) {
    list.free();
    if (mGetINI("NotariusSample") == "1")
        return 0;
    for (const auto& values : mCallABS("closed", 0)) {
        tqABSContractClosed c;
        fillRecord(c, values, 2);
        c.SZFN = "";
        c.SZERR = "";
        list.add(c);
    }
    return static_cast<int>(list.records());
}

// Fills the form 1 notification inside the row: property, pledgor, contract, then the file name. A
// problem found on the way does not stop the build; it only takes the mark off and leaves a
// reason. Must run before mCheckABSList, which needs the file name and the property list.
void cNotarius::mBuildOpenNotary(tqABSContract& row) {
    gNotary& doc = startNotary(*this, row, 1);
    gFormUZ1& f = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    if (!f.PQPERSONALPROPERTY)
        f.PQPERSONALPROPERTY.emplace();
    // The contract's own property always comes first in the list. A type other than 1 or 2 yields
    // an entry that carries just that number, so the list is not left empty.
    if (row.TYPE_ZALOG == 1 || row.TYPE_ZALOG == 2) {
        f.PQPERSONALPROPERTY->add(propertyEntry(row.TYPE_ZALOG == 1, row.IDZ.view(), row.DESCZ.view()));
    } else {
        tqPersonalProperty empty;
        empty.LTYPE = row.TYPE_ZALOG;
        f.PQPERSONALPROPERTY->add(empty);
    }
    // The count saves a further round of calls for contracts with a single property.
    if (row.LCOUNTARR != 0) {
        Queue<tqABSProperty> more;
        mLoadABSArrays(more, row.ID_CONTRACT);
        for (const tqABSProperty& p : more) {
            if (p.LTYPE != 1 && p.LTYPE != 2)
                continue;
            f.PQPERSONALPROPERTY->add(propertyEntry(p.LTYPE == 1, p.SZID.view(), p.SZDESC.view()));
            // A bad VIN keeps the row unmarked with its reason (the check pass leaves it so).
            if (p.LTYPE == 1 && !mCheckVIN(p.SZID.view()) && row.SZERR.empty()) {
                // The first reason stays, since this branch is taken only while SZERR is empty;
                // mCheckVIN has still shown its messages for later bad numbers.
                row.M = "";
                row.SZERR = "Недопустимый VIN транспортного средства: " + p.SZID.str();
            }
            if (p.SZDESC.empty())
                unmark(row, "Поле описание залога пустое");
        }
    }
    if (!f.PQPLEDGOR)
        f.PQPLEDGOR.emplace();
    tqParty pledgor;
    const bool resident = row.IS_REZIDENT != 0;
    // The last name alone separates the two kinds of pledgor: filled means a private person (2),
    // empty an organization (1). Below that, 1 stands for resident or Russian and 2 for foreign.
    if (!row.LAST_NAME.empty()) {
        pledgor.LTYPE = 2;
        gPartyPrivatePerson& p = pledgor.GPRIVATEPERSON;
        p.LTYPE = resident ? 1 : 2;
        p.GNAME.SZLAST = row.LAST_NAME.view();
        p.GNAME.SZFIRST = row.FIRST_NAME.view();
        p.GNAME.SZMIDDLE = row.MIDDLE_NAME.view();
        p.SZBIRTHDATE = isoDate(row.DATE_BIRTH);
        p.SZEMAIL = row.EMAIL.view();
        p.GPERSONDOCUMENT.SZPRIVATEPERSONDOCUMENTCODE = row.CODE_DOCUMENT.view();
        p.GPERSONDOCUMENT.SZNAME = row.DOCUMENT.view();
        p.GPERSONDOCUMENT.SZSERIESNUMBER = row.SERIES_DOC.view();
        p.GPERSONADDRESS.LTYPE = resident ? 1 : 2;
        if (resident) {
            // The flag is text, not a bool, and only this exact address name gives "true".
            p.GPERSONADDRESS.GADDRESSRF.SZREGISTRATION =
                row.NAME_ADDRESS == "Адрес регистрации" ? "true" : "false";
            fillAddress(p.GPERSONADDRESS.GADDRESSRF, row);
        }
    } else {
        pledgor.LTYPE = 1;
        gPartyOrganization& o = pledgor.GORGANIZATION;
        o.LTYPE = resident ? 1 : 2;
        if (resident) {
            o.GRUSSIANORGANIZATION.SZNAMEFULL = row.LONG_NAME.view();
            o.GRUSSIANORGANIZATION.SZOGRN = row.OGRN.view();
            o.GRUSSIANORGANIZATION.SZINN = row.INN.view();
            o.GRUSSIANORGANIZATION.SZEMAIL = row.EMAIL.view();
            fillAddress(o.GRUSSIANORGANIZATION.GADDRESSRF, row);
        }
    }
    // The foreign part of a non-resident is not delivered by the core system: such a
    // notification would go out incomplete, so the row stays unmarked.
    if (!resident)
        unmark(row, "Залогожатель - Нерезидент. Заглущка");
    mPledgorSummary(pledgor);
    f.PQPLEDGOR->add(pledgor);
    gPledgeContract& c = f.GPLEDGECONTRACT;
    c.SZNAME = row.MEANING.view();
    c.SZDATE = isoDate(row.DATE_SET);
    c.SZNUMBER = row.NUM_CONTRACT.view();
    c.SZTERMOFCONTRACT = isoDate(row.DATE_END);
    // The name is made once the document is filled. mCheckABSList looks for files under it.
    row.SZFN = mMakeFileName(doc);
    // Tested for all pledgors, non-residents included. When several reasons apply, this one is
    // what remains in SZERR.
    if (row.ADCODE.empty())
        unmark(row, "Не заполнено поле Код Региона (Поле Индекс в адресе)");
}

// The form 2 notification refers to the earlier registration by its number, so neither property
// nor pledgor is filled in. No check here can take the mark off.
void cNotarius::mBuildClosedNotary(tqABSContractClosed& row) {
    gNotary& doc = startNotary(*this, row, 2);
    gFormUP1& f = doc.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUP1;
    f.SZCREATIONREFERENCENUMBER = row.UVN.view();
    f.SZCLIENT = trim(row.SHORT_NAME.view());
    f.SZCONTRACT = trim(row.NUM_CONTRACT.view());
    row.SZFN = mMakeFileName(doc);
}

// Drops contracts whose message file already exists, marks the good ones and returns how many
// passed. That can be less than the length of the list, because rows with a reason stay in it. The
// log receives the text of what this pass itself finds.
int cNotarius::mCheckABSList(Queue<tqABSContract>& list, Queue<tqABSLog>& log) {
    log.free();
    int count = 0;
    const std::pair<std::string, const char*> folders[] = {
        {mPathIn(), " уже есть: "},
        {mPathOut(), " уже есть на отправку: "},
        {mPathArh(), " уже есть в архиве: "},
    };
    auto say = [&log](const std::string& s) {
        tqABSLog l;
        l.SZSTR = s;
        log.add(l);
    };
    // Runs from the end because rows are deleted on the way: removing record 5 moves only records
    // already visited. Records count from 1, so the unsigned index stops at 0 without wrapping.
    for (std::size_t i = list.records(); i >= 1; --i) {
        tqABSContract& row = list[i];
        // A reason left by mBuildOpenNotary is final for this pass; the mark set next would
        // otherwise bring the row back.
        if (!row.SZERR.empty())
            continue;
        row.M = "*";
        bool present = false;
        for (const auto& [folder, where] : folders) {
            // Folder and name are joined without a separator, so the folder value has to end with
            // one. An empty folder is skipped, as the name alone would be looked up in the current
            // directory.
            const std::string path = folder + row.SZFN.str() + ".xml";
            if (!folder.empty() && fs::exists(path)) {
                const std::string line = "Сообщение " + row.SZFN.str() + where + path;
                row.SZERR = line;
                say(line);
                present = true;
                break;
            }
        }
        if (present) {
            // `row` refers into the list and must not be used after this. The reason has already
            // been written to the log, which is where it survives.
            list.del(i);
            continue;
        }
        const auto& props = row.GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1
                                .PQPERSONALPROPERTY;
        if (row.TYPE_ZALOG == 1 && !props) {
            message("", "Договор " + row.NUM_CONTRACT.str() +
                            ": в уведомлении о залоге транспортного средства нет списка имущества"
                            "||Подробности: Bad pointer pqPersonalProperty");
            continue;
        }
        if (props && !props->empty()) {
            // The index is the last entry, as records count from 1. Property that is not a vehicle
            // has no VIN set by propertyEntry, and the empty value passes.
            const std::string_view vin = (*props)[props->records()].GVEHICLEPROPERTY.SZVIN.view();
            if (!vin.empty() && vin.size() != 17) {
                row.M = "";
                row.SZERR = "VIN авто должен содержать 17 символов";
                say(row.SZERR.str());
                continue;
            }
        }
        ++count;
    }
    return count;
}

// Stores the data of a registration certificate (type 2); for any other document it returns 0
// without a call. The parameter lists are prepared first and the connection is opened only
// afterwards, so it is held just for the calls themselves.
int cNotarius::mSaveRegistrationToABS(std::string_view contractNumber, const gNotary& cert) {
    if (cert.LTYPE != 2)
        return 0;
    const auto& cd = cert.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA;
    const auto& nd = cert.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATENOTARYDATA;
    const gNotificationData& d = cd.GNOTIFICATIONDATA;
    std::vector<std::vector<std::string>> calls;
    if (d.LTYPE == 1) {
        const gFormUZ1& f = d.GFORMUZ1;
        const std::string contract(contractNumber);
        // Index 1 is the first pledgor. "0" is sent when the certificate names none, so the number
        // and order of parameters stay the same.
        const std::string pledgorKind =
            f.PQPLEDGOR && !f.PQPLEDGOR->empty() ? std::to_string((*f.PQPLEDGOR)[1].LTYPE) : "0";
        calls.push_back({"registration", contract, pledgorKind, nd.SZREGISTRYNUMBER.str(),
                         cd.SZREGISTRATIONTIME.str(), cd.SZNOTIFICATIONREFERENCENUMBER.str()});
        if (f.PQPERSONALPROPERTY && !f.PQPERSONALPROPERTY->empty()) {
            // Only the first property entry is sent. Type 2 is the vehicle here, the
            // notification's numbering as in propertyEntry.
            const tqPersonalProperty& p = (*f.PQPERSONALPROPERTY)[1];
            calls.push_back({"property", contract, std::to_string(p.LTYPE),
                             p.LTYPE == 2 ? p.GVEHICLEPROPERTY.SZDESCRIPTION.str()
                                          : p.GOTHERPROPERTY.SZDESCRIPTION.str(),
                             p.LTYPE == 2 ? p.GVEHICLEPROPERTY.SZVIN.str() : p.GOTHERPROPERTY.SZID.str()});
        }
    } else if (d.LTYPE == 2) {
        // A cancellation is identified by the reference number of the original registration, so
        // the contract number is not sent.
        calls.push_back({"cancel", d.GFORMUP1.SZCREATIONREFERENCENUMBER.str(),
                         cd.SZREGISTRATIONTIME.str(), cd.SZNOTIFICATIONREFERENCENUMBER.str()});
    } else if (d.LTYPE == 3) {
        message("", "Загрушка UI Save in ABS");
        return -1;
    }
    cODBC db;
    std::string proc;
    if (!openABS(*this, db, proc))
        return -1;
    int rc = 0;
    char result[256] = {};
    // The calls go out in the order they were prepared, registration before property, and the
    // first failure ends the run with -1. Only the return code counts; the text in `result` is not
    // read.
    for (const auto& params : calls)
        if (db.mCallProc(proc, params, sizeof result, result) != 0) {
            rc = -1;
            break;
        }
    db.mKill();
    return rc;
}

} // namespace tq
