// Linked with --wrap=curl_global_init and --wrap=curl_global_cleanup: every call that our
// code makes is counted (curl_global_calls.cpp). Each scenario runs in a process of its own (this
// program, started again with --scenario) that then exits normally, so that the counts also
// take in what static destruction does.

#include "tests/support/temp_folder.h"
#include "tests/update/curl_global_calls.h"
#include "tests/update/test_servers.h"
#include "update/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace Dravlin {
namespace {

using Counts = Testing::CurlGlobalCalls;

struct Report
{
    Counts whileRunning;
    Counts atExit;
};

const char* reportFile = nullptr;
Counts snapshotWhileRunning;

void writeReport()
{
    const Report report{snapshotWhileRunning, Testing::curlGlobalCalls()};
    std::ofstream(reportFile, std::ios::binary).write(reinterpret_cast<const char*>(&report), sizeof report);
}

void noClients() {}

void twoClientsAtOnce()
{
    std::atomic<int> arrived{0};
    const auto build = [&arrived] {
        ++arrived;
        while (arrived.load() < 2)
            std::this_thread::yield();
        const HttpClient client({}, "agent");
    };
    std::thread first(build);
    std::thread second(build);
    first.join();
    second.join();
}

void clientsOneAfterAnother()
{
    const Testing::TestServers servers;
    for (int i = 0; i < 3; ++i)
    {
        const HttpClient client({"X-Round: " + std::to_string(i)}, "agent");
        (void)client.get(servers.refusingUrl("/"), {}, 2000, false);
        (void)client.get(servers.refusingUrl("/again"), {}, 2000, true);
    }
}

struct Scenario
{
    const char* name;
    void (*run)();
};

constexpr Scenario kScenarios[] = {
    {"no-clients", &noClients},
    {"two-clients-at-once", &twoClientsAtOnce},
    {"clients-one-after-another", &clientsOneAfterAnother},
};

// This program again, with these arguments; its exit status, or -1 when it could not be run.
#ifdef _WIN32
int runSelf(const std::vector<std::string>& arguments)
{
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return -1;
    // Each argument quoted; none holds a quote or ends in a backslash.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    for (const std::string& argument : arguments)
        commandLine += L" \"" + std::filesystem::u8path(argument).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &child))
        return -1;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return static_cast<int>(status);
}
#else
int runSelf(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "/proc/self/exe");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif

// Runs the scenario in a child process and returns the counts it saw once the scenario was
// done and once every static object was destroyed.
Report runInChild(const char* scenario)
{
    // This process itself never builds a client, so every child starts from scratch.
    EXPECT_EQ(Testing::curlGlobalCalls().initCalls, 0);

    const Testing::TempFolder folder("tonquil-curl-global");
    const std::filesystem::path file = folder.path() / "report.bin";
    EXPECT_EQ(runSelf({"--scenario", scenario, file.u8string()}), 0) << scenario;

    Report report{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(&report), sizeof report);
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(sizeof report)) << scenario;
    return report;
}

TEST(CurlGlobal, ProcessWithoutClientsNeverTouchesLibcurl)
{
    const Report report = runInChild("no-clients");
    EXPECT_EQ(report.whileRunning.initCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 0);
    EXPECT_EQ(report.atExit.cleanupCalls, 0);
}

// Once initialised with every feature while the clients live, once cleaned up when the
// process ends.
void expectOneInitialisationAndOneCleanup(const Report& report)
{
    EXPECT_EQ(report.whileRunning.initCalls, 1);
    EXPECT_EQ(report.whileRunning.initFlags, CURL_GLOBAL_ALL);
    EXPECT_EQ(report.whileRunning.cleanupCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 1);
    EXPECT_EQ(report.atExit.cleanupCalls, 1);
}

TEST(CurlGlobal, TwoClientsBuiltAtOnceInitialiseOnce)
{
    expectOneInitialisationAndOneCleanup(runInChild("two-clients-at-once"));
}

TEST(CurlGlobal, LaterClientsAndRequestsReuseTheInitialisation)
{
    expectOneInitialisationAndOneCleanup(runInChild("clients-one-after-another"));
}

}  // namespace

// In the child: this program, "--scenario", the scenario's name and the file for its report.
int runScenario(const char* name, const char* report)
{
    for (const Scenario& scenario : kScenarios)
    {
        if (std::strcmp(scenario.name, name) != 0)
            continue;
        reportFile = report;
        // Registered before the scenario builds anything, so it runs after the destructors of
        // the static objects that the scenario brings into being.
        std::atexit(writeReport);
        scenario.run();
        snapshotWhileRunning = Testing::curlGlobalCalls();
        return 0;
    }
    return 2;
}

}  // namespace Dravlin

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--scenario") == 0)
        return Dravlin::runScenario(argv[2], argv[3]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
