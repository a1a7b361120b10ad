// Small helpers of the tests: private temporary folders, files, running the tool.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tq::test {

// Where the tests find the project and what the build made. Only test_env.cpp is compiled
// with these folders, so no other test's compile line names the clone it was built in and
// the compiler cache serves a second clone of the same commit.
const std::string& sourceDir();
const std::string& binaryDir();
const std::string& tqtoolPath();
// The plug-in libraries some tests load: the dynamic-call test library, the frame's
// extension library (`withKi05` false: the one without tq_extki05) and the UFEBS hooks.
const std::string& dyntestLibrary();
// The power-cut recorder preloaded into a cut program (powercut.h).
const std::string& powercutShim();
const std::string& extensionTestLibrary(bool withKi05);
const std::string& ufebsHooksPlugin();

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points the file layer's start folder at `folder` and puts the previous start folder and
// settings file back when it goes, so no test leaves a removed folder to the next one.
class StartFolder {
public:
    explicit StartFolder(const std::string& folder);
    ~StartFolder();
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

private:
    std::string start_, settings_;
};

// Sets an environment variable (or removes it, with no value) and puts the previous state
// back when it goes: the cases of a test program share one process.
class EnvVar {
public:
    EnvVar(const char* name, const char* value);
    ~EnvVar();
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

void writeFile(const std::filesystem::path& p, const std::string& bytes);
std::string readFile(const std::filesystem::path& p);
// Writes an executable shell script `name` into `dir`: "#!/bin/sh" and `body`.
std::filesystem::path writeScript(const TempDir& dir, const std::string& name,
                                  const std::string& body);

// `n` bytes of every value, the same for the same seed.
std::string randomBytes(std::size_t n, unsigned seed);
// The text without any white space (output of tools that wrap or group their lines).
std::string withoutSpace(std::string s);
// A u8"..." literal as the UTF-8 bytes it holds (our narrow literals are CP1251).
inline std::string utf8(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a program with arguments (no shell), feeding `input` on standard input.
RunResult run(const std::vector<std::string>& argv, const std::string& input = {});
// Runs `python3 -c utf8Script args...` and gives its standard output; a failed run fails the
// calling test.
std::string python(const std::string& utf8Script, const std::vector<std::string>& args = {},
                   const std::string& input = {});
// Runs the test-support tool.
RunResult tqtool(const std::vector<std::string>& args, const std::string& input = {});
// True when a program is on the PATH (tests of round trips with outside tools).
bool haveProgram(const std::string& name);

} // namespace tq::test
