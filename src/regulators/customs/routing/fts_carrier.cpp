#include "regulators/customs/routing/fts_carrier.h"

#include "platform/clock.h"

namespace tq::modules::customs {

namespace {

class NoCarrier : public FtsCarrier {
public:
    int tuToBranchArj(const std::string&, Queue<tqLog>& log, const std::string&, const std::string&,
                      const std::string&) override {
        return refuse(log);
    }
    int tuToBranchFile(const std::string&, int32_t, int32_t, Queue<tqLog>& log, const std::string&,
                       const std::string&) override {
        return refuse(log);
    }
    int branchToTuResign(const std::string&, Queue<tqLog>& log, const std::string&,
                         const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {
        return refuse(log);
    }
    int branchToTuResignPs(const std::string&, Queue<tqLog>& log, const std::string&,
                           const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&) override {
        return refuse(log);
    }

private:
    static int refuse(Queue<tqLog>& log) {
        tqLog l;
        l.DATE = today();
        l.TIME = clockNow();
        l.LSTYLE1 = 3;
        l.SZSTR = "Переподпись и распаковка файлов ФТС в этой версии программы недоступны";
        log.add(l);
        return 0;
    }
};

} // namespace

FtsCarrier& ftsCarrier() {
    static NoCarrier carrier;
    return carrier;
}

} // namespace tq::modules::customs
