/*
 * Runs a local HTTPS server that plays the rates service for the tests. The constructor makes a CA
 * and a server certificate signed by it, then starts a Python script over a folder of answers.
 * Tests put answers there with serve, point the program at the server with writeIni, and read back
 * what was asked through requests. URLs and settings depend on the port, which is known once the
 * process has started.
 */
#include "rates/rates_peer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tq::test {

namespace {

// ASSERT_EQ needs a function returning void, which a constructor is not; on failure it leaves this
// helper alone and the caller goes on.
void openssl(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"openssl"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult r = run(argv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// Each CA gets the same subject name, so two of them differ by key and not by name.
void makeCa(const std::string& base) {
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
             "/CN=Test CA", "-keyout", base + ".key", "-out", base + ".pem"});
}

} // namespace

// Time and price are copied as text, so malformed values reach the reader unchanged. The
// instrument is fixed: a test that wants another one edits the result.
std::string portionCsv(const std::string& day, const std::vector<PortionTrade>& trades) {
    std::string s = "\ntrades\nTRADENO;TRADETIME;BOARDID;SECID;PRICE;QUANTITY;VALUE;PERIOD;"
                    "TRADETIME_GRP;SYSTIME;BUYSELL;DECIMALS\n";
    for (const PortionTrade& t : trades)
        s += std::to_string(t.no) + ";" + t.time + ";CETS;USD000000TOD;" + t.price +
             ";1;1000;N;1000;" + day + " " + t.time + ";B;4\n";
    return s;
}

RatesPeer::RatesPeer(const std::vector<std::string>& redirects,
                     const std::vector<std::string>& endless) {
    files = (dir / "files").string();
    std::filesystem::create_directories(files);
    const std::string base = dir.str() + "/";
    makeCa(base + "ca");
    ca = base + "ca.pem";
    // The URLs name the host by address, so the certificate must carry that address as an
    // alternative name.
    writeFile(dir / "san.cnf", "subjectAltName=IP:127.0.0.1\n");
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
             base + "server.key", "-out", base + "server.csr"});
    openssl({"x509", "-req", "-in", base + "server.csr", "-CA", ca, "-CAkey", base + "ca.key",
             "-CAcreateserial", "-days", "2", "-extfile", base + "san.cnf", "-out",
             base + "server.pem"});
    std::vector<std::string> argv{"/usr/bin/python3", "-u",
                                  sourceDir() + "/tests/net/peers/https_peer.py",
                                  "--dir",    files,
                                  "--cert",   base + "server.pem",
                                  "--key",    base + "server.key",
                                  "--log",    base + "requests.log"};
    for (const std::string& r : redirects) {
        argv.push_back("--redirect");
        argv.push_back(r);
    }
    for (const std::string& e : endless) {
        argv.push_back("--endless");
        argv.push_back(e);
    }
    peer_ = std::make_unique<PeerProcess>(argv);
    port = peer_->port();
    root = base + "MOEX/";
    out = base + "MOEX/Rates/CurRates.txt";
    ini = base + "TQ_EXD.ini";
}

std::string RatesPeer::otherCa() {
    makeCa(dir.str() + "/other");
    return dir.str() + "/other.pem";
}

std::string RatesPeer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port) + path;
}

// The extra text lands inside the [MOEX] section and must bring its own line ends, as in
// "Login=user\r\n".
std::string RatesPeer::writeIni(const std::string& extra) {
    writeFile(ini, "[MOEX]\r\nPathRoot=" + root + "\r\nFileOut=" + out + "\r\nUrlUSD=" +
                       url("/usd/trades.csv") + "\r\nUrlEUR=" + url("/eur/eurtrades.csv") +
                       "\r\nCAFile=" + ca + "\r\n" + extra);
    return ini;
}

std::vector<std::string> RatesPeer::requests() const {
    std::vector<std::string> l;
    std::istringstream in(readFile(dir / "requests.log"));
    for (std::string line; std::getline(in, line);)
        l.push_back(line);
    return l;
}

// The query is part of the name: "trades.csv.501" answers a request with tradeno=501. Answers can
// be added while the server runs.
void RatesPeer::serve(const std::string& name, const std::string& body) {
    writeFile(std::filesystem::path(files) / name, body);
}

} // namespace tq::test
