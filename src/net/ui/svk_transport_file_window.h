// The transport-file viewer: a transport file's tags, the parts of its envelope and, after
// decoding, decryption and decompression, the message inside, on three pages.
#pragma once

#include "net/svk/svk.h"
#include "platform/ui/kit.h"

class QPushButton;

namespace tq {

// One row of the viewer's tag lists.
struct SvkTagRow {
    int32_t LEVEL = 0;
    cstring<128> SZFIELD;
    cstring<255> SZVALUE;
};
TQ_RECORD(SvkTagRow, TQ_FIELD(LEVEL), TQ_FIELD(SZFIELD).name("Поле"),
          TQ_FIELD(SZVALUE).name("Значение"))

class SvkTransportFileWindow : public kit::Window {
    Q_OBJECT
public:
    SvkTransportFileWindow(cSVK& svk, std::string_view file, int32_t profile,
                           QWidget* parent = nullptr);
    // The page shown (0 to 2) and the page buttons.
    void showPage(int page);
    int page() const { return page_; }
    // The parts step (page 2) and the decoding step (page 3).
    void partsStep();
    void decodeStep();
    int lastUncompressResult() const { return uncompress_; }

    struct Values {
        int32_t FDECODE = 1, FDECRYPT = 1, FUNZIP = 1;
        int32_t ID_PROFILE = 0;
        int32_t LSIZE = 0;
        cstring<31> SZENCODING;
        cstring<256> SZKA;
    };
    Values& values() { return v_; }
    const Queue<SvkTagRow>& tags() const { return tags_; }
    const Queue<SvkTagRow>& result() const { return result_; }
    const std::string& cryptInfo() const { return cryptInfo_; }

private:
    cSVK& svk_;
    std::string file_;
    std::string object_;
    std::string cryptInfo_;
    int page_ = 0;
    int uncompress_ = 0;
    Values v_;
    Queue<SvkTagRow> tags_, result_;
    kit::ListView* tagList_ = nullptr;
    kit::ListView* resultList_ = nullptr;
    QLabel* objectText_ = nullptr;
    QLabel* infoText_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* create_ = nullptr;
};

TQ_RECORD(SvkTransportFileWindow::Values, TQ_FIELD(FDECODE), TQ_FIELD(FDECRYPT), TQ_FIELD(FUNZIP),
          TQ_FIELD(ID_PROFILE), TQ_FIELD(LSIZE), TQ_FIELD(SZENCODING), TQ_FIELD(SZKA))

} // namespace tq
