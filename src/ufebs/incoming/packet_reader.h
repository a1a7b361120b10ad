// PacketReader: the four incoming packet kinds (PacketEPD, PacketESID, PacketEID,
// PacketCash): reading a packet element with its messages into a header and two work lists,
// taking a read packet into the day, and finding the first packet of a parsed file, also
// inside a signature envelope whose authentication code (KA) the transport server checks.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;

class PacketReader {
public:
    // An interactive reader shows what the operator must see; with `deferred` it keeps those
    // texts there for its caller to show once it holds no lock.
    explicit PacketReader(cUFEBC& u, bool interactive = false,
                          std::vector<std::string>* deferred = nullptr);

    // The most messages a packet may hold: every payment costs a list row and its record, and a
    // packet beyond this would not fit the memory a day load has.
    static constexpr std::size_t kMaxPacketMessages = 50000;

    // ---- Readers: 0 read (pos on the packet's last entry), -1 no entry, -2 not the packet --
    // -3 damaged: the queue holds an error entry inside the packet (the document was cut), more
    // than kMaxPacketMessages messages, a packet inside it, a header value or a message's value
    // that does not read, a payment without a number, an EDQuantity other than the number of its
    // messages or a Sum other than the sum of its payments. An error line in the day's log says
    // which; nothing is handed out (the lists are as before the call, the header's EDNo is 0), pos
    // is on the packet's last entry and the day's file row of `fileId` is marked as an error.
    int mXML_gPacketCash(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                         std::vector<tqED2>& others, std::size_t& pos, tqXML& q);
    int mXML_gPacketEID(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                        std::vector<tqED2>& others, std::size_t& pos, tqXML& q);
    int mXML_gPacketEPD(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                        std::size_t& pos, tqXML& q);
    int mXML_gPacketESID(gPacket& g, int32_t fileId, std::vector<tqED2>& others, std::size_t& pos,
                         tqXML& q);
    int mXML_gInitialPacketED(gEDRef& g, std::size_t& pos, tqXML& q);
    // Any of the four by its kind name.
    int read(std::string_view kind, gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
             std::vector<tqED2>& others, std::size_t& pos, tqXML& q);

    // ---- Loaders: 0 taken in, -1 already in the day, or the address check's refusal -------
    // The named loaders take the packet into the object's day list, under the day's file with
    // the identifier; the day transfer gives its own context (file, row, day list).
    int mXML_gPacketCash_to_UFEBS(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                                  std::vector<tqED2>& others);
    int mXML_gPacketEID_to_UFEBS(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments,
                                 std::vector<tqED2>& others);
    int mXML_gPacketEPD_to_UFEBS(gPacket& g, int32_t fileId, std::vector<tqED1__>& payments);
    int mXML_gPacketESID_to_UFEBS(gPacket& g, int32_t fileId, std::vector<tqED2>& others);
    int load(std::string_view kind, gPacket& g, const EdLoadContext& file,
             std::vector<tqED1__>& payments, std::vector<tqED2>& others);
    // What one walk over a packet's entries finds: its last entry, its messages and of them the
    // payments (EDnnn elements right below it), and its first entry of a cut parse (0 none).
    struct Shape {
        std::size_t pos = 0; // the packet's element
        std::size_t last = 0;
        std::size_t messages = 0, payments = 0;
        std::size_t damaged = 0;
        // Whether it still stands for the packet at `pos` of `q` (its end is the subtree's).
        bool fits(const tqXML& q) const;
    };
    static Shape shapeOf(const tqXML& q, std::size_t pos);
    // The day transfer of the packet at `pos`: read as read() reads it and, when it has a
    // number, taken in as load() takes it (its work list `others` given up). Its payments' rows
    // are made where the day keeps them (PQED1__; PQED11_ for the information packet's), so each
    // is made once and moved never; those the packet or the loader refuses are taken out again.
    // `shape`: the packet's walk made ahead (shapeOf), walked again when it does not fit. The
    // reader's result.
    int transfer(std::string_view kind, gPacket& g, const EdLoadContext& file,
                 std::vector<tqED2>& others, std::size_t& pos, tqXML& q,
                 const Shape* shape = nullptr);

    // ---- The first packet of a parsed file (one envelope level at most) -------------------
    // 1 when a packet with a non-zero EDNo was read, else 0. A refused KA writes nothing; a
    // checked envelope without a packet goes to a new file of a private folder. A damaged
    // packet (see the readers) ends the search with 0.
    int mXML_GetPacketEDs(gPacket& g, std::vector<tqED2>& others, std::vector<tqED1__>& payments,
                          tqXML& q);

    static bool isPacketKind(std::string_view name);
    // "Пакет ЭПС" ... for a kind.
    static const char* kindText(std::string_view kind);

private:
    int readPacket(std::string_view kind, gPacket& g, int32_t fileId,
                   std::vector<tqED1__>* payments, std::vector<tqED2>* others, std::size_t& pos,
                   tqXML& q, const Shape* known = nullptr);
    // `inList`: the packet's payments are the rows of `payments` from there on, a day's payment
    // list they stand in already; kNotInList: every row of `payments`, a work list.
    static constexpr std::size_t kNotInList = SIZE_MAX;
    int loadPacket(std::string_view kind, gPacket& g, const EdLoadContext& file,
                   std::vector<tqED1__>* payments, std::vector<tqED2>* others,
                   std::size_t inList = kNotInList);
    EdLoadContext dayContext(int32_t fileId);
    // Room in the day lists for the messages about to be loaded, and in the day's packet items
    // when `items`.
    void reserveRoom(const std::vector<tqED2>& others, bool items);
    int search(gPacket& g, std::vector<tqED2>& others, std::vector<tqED1__>& payments, tqXML& q,
               int depth);
    cUFEBC& u_;
    bool interactive_;
    std::vector<std::string>* deferred_;
};

} // namespace tq
