// A power-cut model for tests: the program under test runs with a recorder preloaded
// (powercut_shim.cpp) that notes what each sync made durable and ends the program just before
// its n-th write, sync, rename, link or unlink under a root folder. rebuild() then puts in the
// folders what a machine that lost its power there would show: a folder's names as its last
// sync (or as they were before the run), a file's bytes as its last sync (before the run:
// as they were then; never synced: empty). Whatever was not synced is gone.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tq::test {

class PowerCut {
public:
    // `root`: the folder whose files count; `trees`: the folders under it that are rebuilt.
    PowerCut(const std::filesystem::path& root, std::vector<std::filesystem::path> trees);
    ~PowerCut();
    // Empty when the recorder can be preloaded here; else why not.
    static std::string missing();
    // The state before a run: call it once the folders hold what the run starts from.
    void snapshot();
    // The command run to its end under the recorder; the number of points it passed.
    int points(const std::vector<std::string>& argv);
    // The command run with the power cut before its n-th point; its exit code (99: cut).
    int cutAt(const std::vector<std::string>& argv, int n);
    // The folders as the cut left them on the disk. With `namesAsTheyStand` a folder's names
    // are taken as they stand at the cut (a file system that wrote them on its own meanwhile),
    // the files' bytes still only as synced.
    void rebuild(bool namesAsTheyStand = false);

private:
    struct Entry {
        std::string name;
        std::string id; // inode number and birth
        bool dir = false;
    };
    std::vector<std::string> withRecorder(const std::vector<std::string>& argv, int at) const;
    struct Node {
        bool dir = false;
        std::string bytes;
        std::map<std::string, Node> children;
    };
    void model(Node& into, const std::filesystem::path& at, const std::string& key,
               unsigned long long dev, bool namesAsTheyStand);
    static void write(const Node& node, const std::filesystem::path& at);
    static std::string idOf(const std::filesystem::path& p);

    std::filesystem::path root_, shadow_;
    std::vector<std::filesystem::path> trees_;
    std::map<std::string, std::vector<Entry>> dirs_; // before the run
    std::map<std::string, std::string> files_;       // before the run
};

} // namespace tq::test
