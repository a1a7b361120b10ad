/*
 * Shows received transport records in read-only windows and opens the desk for exchanging reports
 * in XML. setupContainerWindows() binds two static objects to the ContainerViewers and
 * XmlExchangeWindows interfaces, and calls then arrive through those. Each viewer method copies
 * the fields of its record into label and value pairs, adds a text where its kind has one, and
 * runs a TransportViewerWindow on them, so nothing done in a viewer reaches the record. The desk
 * differs: its window is given a live cXmlExchange and changes it.
 */
#include "regulators/cbr_reports/containers/ui/containers_windows.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "platform/base64.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"
#include "regulators/cbr_reports/containers/container_viewers.h"
#include "regulators/cbr_reports/containers/ui/transport_viewer_window.h"
#include "regulators/cbr_reports/containers/ui/xml_exchange_window.h"
#include "regulators/cbr_reports/containers/xml_exchange_windows.h"

#include <cctype>

namespace tq::modules::cbr_reports {

namespace {

using Pairs = TransportViewerWindow::Pairs;

class Viewers : public ContainerViewers {
public:
    // MessageType and AcknowledgementType each join a code and its description with a space, so a
    // field with neither shows a single blank. Rows are listed even when their values are empty.
    void envelope(const gEnvelope& e) override {
        const gMessageInfo& m = e.GHEADER.GMESSAGEINFO;
        const gAcknowledgementInfo& a = e.GHEADER.GACKNOWLEDGEMENTINFO;
        const std::string& group = TransportViewerWindow::kGroup;
        const Pairs pairs = {
            {"XMLNS:", e.SZXMLNS.str()},
            {"MessageInfo", group},
            {"To:", m.SZTO.str()},
            {"From:", m.SZFROM.str()},
            {"MessageID:", m.SZMESSAGEID.str()},
            {"CorrelationMessageID:", m.SZCORRELATIONMESSAGEID.str()},
            {"MessageType:", m.SZMESSAGETYPE.str() + " " + m.SZMESSAGETYPE_DESC.str()},
            {"Priority:", m.SZPRIORITY.str()},
            {"CreateTime:", m.SZCREATETIME.str()},
            {"SendTime:", m.SZSENDTIME.str()},
            {"AcknowledgementInfo", group},
            {"xmlns:", a.SZXMLNS.str()},
            {"AcknowledgementType:",
             a.SZACKNOWLEDGEMENTTYPE.str() + " " + a.SZACKNOWLEDGEMENTTYPE_DESC.str()},
            {"ResultCode:", a.SZRESULTCODE.str()},
            {"ResultText:", a.SZRESULTTEXT.str()}};
        // After trailing blanks are dropped, a code other than "0000" turns the result red: "0000
        // " stays plain, while "0001" and an empty code do not. The strings must equal the labels
        // in pairs, colon included, because the window finds its rows by label.
        std::vector<std::string> red;
        if (trimRight(a.SZRESULTCODE.view()) != "0000")
            red = {"ResultCode:", "ResultText:"};
        TransportViewerWindow("Просмотр Envelope", {{"Envelope", pairs}}, nullptr, nullptr, red,
                              {"ResultText:"})
            .run();
    }
    void receipt(const gTKvit& k) override {
        // An empty text is passed instead of a null pointer: the window tests the pointer, so a
        // receipt still gets a blank "Отчет" tab before its pairs.
        const std::string none;
        TransportViewerWindow("ТКВит",
                              {{"ТКвит",
                                {{"xmlns", k.SZXMLNS.str()},
                                 {"ОтправительТК", k.SZSENDERTK.str()},
                                 {"ПолучательТК", k.SZRECEIVERTK.str()},
                                 {"Файл", k.SZFILE.str()},
                                 {"Получен", k.SZACCEPTTIME.str()},
                                 {"УникИдКвит", k.SZUNIQIDTKVIT.str()},
                                 {"УникИдТК", k.SZUNIQIDTK.str()},
                                 {"Пояснение", k.SZDESC.str()},
                                 {"КА", k.SZKA.str()},
                                 {"УстановленКА", k.SZSETKA.str()}}}},
                              &none)
            .run();
    }
    // Without an embedded document the text stays empty and its tab is blank, since the address of
    // text is passed in either case.
    void container(cEXD& exd, const gContainer& c) override {
        std::string text;
        if (!c.GXDOC.empty()) {
            // Trailing blanks are dropped before the cut. A document of 9000 bytes is shortened to
            // 8083, one less than the size given to mXMLBuff2Text(); GXDOC itself stays whole, as
            // this works on a copy.
            text = std::string(trimRight(c.GXDOC)).substr(0, 8083);
            exd.mXMLBuff2Text(text, 8084);
        }
        const Pairs left = {{"xmlns", c.SZXMLNS.str()},
                            {"ТККА_ТипСКЗИ", c.SZTKKA_TIPSCZI.str()},
                            {"УникИдТК", c.SZUNIQIDTK.str()},
                            {"ОтправительТК", c.SZSENDERTK.str()},
                            {"ПолучательТК", c.SZRECEIVERTK.str()},
                            {"ДатаВремяРегистрации", c.SZDATATIMEREGISTRATION.str()},
                            {"ШифрованиеЭС_ТипСКЗИ", c.SZENCRYPTES_TIPSCZI.str()},
                            {"ДанныеТКИд", c.SZDATATKID.str()},
                            {"Содержит", c.SZCONTAIN.str()},
                            {"КАЭС_ТипСКЗИ", c.SZKAES_TIPSCZI.str()},
                            {"ПочтАдрПолучЭС", c.SZPOSTADDRRECES.str()},
                            {"ПочТрансПолучЭС", c.SZPOSTTRANSRECES.str()},
                            {"ИдентификаторКАЭС", c.SZIDKAES.str()},
                            {"КАЭС", c.SZKAES.str()},
                            {"КодФормы", c.SZCODEFORM.str()},
                            {"ДругоеТУ", c.SZOTHERTU.str()},
                            {"iAllParts", c.SZIALLPARTS.str()},
                            {"iCurrentPartNum", c.SZICURRENTPARTNUM.str()},
                            {"guidFirstPart", c.SZGUIDFIRSTPART.str()},
                            {"ИмяЗадачи", c.SZNAMETASK.str()},
                            {"ФорматДанных", c.SZFORMATDATA.str()},
                            {"КА_под_ЭС", c.SZKA_UNDER_ES.str()},
                            {"ИмяФайлаЭС", c.SZNAMEFILEES.str()},
                            {"КодЭС", c.SZCODEES.str()},
                            {"ВидОрг", c.SZVIDORG.str()},
                            {"КодОрг", c.SZCODEORG.str()},
                            {"Тип_СКАД_КА_под_ЭС", c.SZTIP_SCAD_KA_UNDER_ES.str()},
                            {"УникИдОЭС", c.SZUNIQIDOES.str()},
                            {"ОтчДата", c.SZREPDATE.str()},
                            {"Периодичность", c.SZPERIODICALITY.str()},
                            {"ПочтАдрТехнологии", c.SZPOSTADDRTECH.str()}};
        TransportViewerWindow("Контейнер", {{"Контейнкр", left}}, &text).run();
    }
    // Shows the part held in GDATATK, the last one read: for a container of three parts that is
    // the third, and the window does not go through QDATATK. The order is decode, warn, convert
    // XML, write the text file, open the window, so the file and the window get the same text.
    void tk(cEXD& exd, const gTransportDoc& doc) override {
        const gTK& t = doc.GTK;
        const gDataTK& d = t.GDATATK;
        std::string text;
        if (!d.GES.GDATABASE64.empty()) {
            (void)decodeBase64(d.GES.GDATABASE64, text, {" \t\r\n", true});
            // The warning does not stop the viewer: nothing here decrypts, and the decoded bytes
            // are shown and written as they are. An empty attribute also differs from "Нет" and
            // brings the warning.
            if (trimRight(d.GES.SZENCODEES.view()) != "Нет")
                message("", "Требуется расшифровка ЭС", Icon::Warning);
            // Case and trailing blanks do not matter here: "XML" and "Xml " both count as "xml".
            std::string format(trimRight(d.GES.SZFORMATES.view()));
            // tolower() is defined for unsigned char values, and a CP1251 letter can be negative
            // as a plain char, so the cast must stay.
            for (char& ch : format)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // The size passed grows with the text: 1000 decoded bytes give 1000 * 4 + 4096 = 8096.
            // Other formats are shown as decoded.
            if (format == "xml")
                exd.mXMLBuff2Text(text, text.size() * 4 + 4096);
        }
        // The text shown is also kept in a file of its own, replaced each time (a failed write
        // says so in its own box).
        tcIO().Buff2File("d:\\ZN_EXD_MPSO.txt", text.data(), text.size());
        const gRegistration& r = d.GREGISTRATION;
        const std::string& group = TransportViewerWindow::kGroup;
        // The pair with an empty label closes the "Регистрация" frame, so the three signature rows
        // stand on the page itself; without it they would land inside that frame.
        const Pairs pairs = {{"xmlns", t.SZXMLNS.str()},
                             {"ОтправительТК", t.SZSENDERTK.str()},
                             {"ПолучательТК", t.SZRECEIVERTK.str()},
                             {"ИмяЗадачи", t.SZTASKNAME.str()},
                             {"ДатаВремяТК", t.SZDATETIMETK.str()},
                             {"УникИдТК", t.SZUNIQIDTK.str()},
                             {"ЧастьПакета", group},
                             {"НомерЧасти", t.GPACKETPART.SZNUMPART.str()},
                             {"КоличЧастей", t.GPACKETPART.SZAMOUNTPART.str()},
                             {"УникИдПакета", t.GPACKETPART.SZUNIQIDPACKET.str()},
                             {"ДанныеТК", group},
                             {"ИдДанныхТК", d.SZIDDATATK.str()},
                             {"ЭС", group},
                             {"Содержит", d.GES.SZCONTENT.str()},
                             {"ВидОрг", d.GES.SZVIDORG.str()},
                             {"КодОрг", d.GES.SZCODEORG.str()},
                             {"КодЭС", d.GES.SZCODEES.str()},
                             {"ФорматЭС", d.GES.SZFORMATES.str()},
                             {"ШифрованиеЭС", d.GES.SZENCODEES.str()},
                             {"ИмяФайлаЭС", d.GES.SZFILENAMEES.str()},
                             {"УникИдЭС", d.GES.SZUNIQIDES.str()},
                             {"Регистрация", group},
                             {"ПредставленВ", r.SZPREDSTAVLENB.str()},
                             {"ОтправительИсхТК", r.SZSENDERISHTK.str()},
                             {"ДатаВремяРегистрИсхТК", r.SZDATATIMEREGISTRISHTK.str()},
                             {"СпособПредставления", r.SZSPOSOBPREDSTAVLENIA.str()},
                             {"УникИдИсхТК", r.SZUNIQIDISHTK.str()},
                             {"ИдДанныхИсхТК", r.SZIDDATAISHTK.str()},
                             {"", group},
                             {"КА 1", d.GKA[0].SZSETKA.str() + " " + d.GKA[0].SZDATA.str()},
                             {"КА 2", d.GKA[1].SZSETKA.str() + " " + d.GKA[1].SZDATA.str()},
                             {"КА TK", t.GTKKA.SZSETKA.str() + " " + t.GTKKA.SZDATA.str()}};
        TransportViewerWindow("TK", {{"TK", pairs}}, &text).run();
    }
};

class ExchangeWindows : public XmlExchangeWindows {
public:
    // No window appears when there is no cEXD_MPSO handler or when mOpen() returns false. The
    // window gets x by reference, so x has to stay alive until run() returns.
    void open(cEXD& exd) override {
        cEXD_MPSO* h = exd.modules().handler<cEXD_MPSO>();
        if (!h)
            return;
        cXmlExchange x(exd, *h);
        if (!x.mOpen())
            return;
        XmlExchangeWindow(x).run();
    }
};

} // namespace

// The objects are static because their addresses are handed over and must stay valid after this
// function returns. A second call binds the same two objects again.
void setupContainerWindows() {
    static Viewers viewers;
    ContainerViewers::bind(&viewers);
    static ExchangeWindows exchange;
    XmlExchangeWindows::bind(&exchange);
}

} // namespace tq::modules::cbr_reports
