// Linked with --wrap=curl_global_init and --wrap=curl_global_cleanup: every call that our
// code makes is counted (curl_global_calls.cpp). Each scenario runs in a process of its own (this
// program, started again with --scenario) that then exits normally, so that the counts also
// take in what static destruction does.

#include "tests/update/curl_global_calls.h"
#include "tests/update/loopback_servers.h"
#include "update/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace Dravlin {
namespace {

using Counts = Testing::CurlGlobalCalls;

struct Report
{
    Counts whileRunning;
    Counts atExit;
};

// Where the child with that process id leaves its report.
std::filesystem::path reportFile(DWORD processId)
{
    return std::filesystem::temp_directory_path()
           / ("tonquil-curl-global-" + std::to_string(processId) + ".bin");
}

Counts snapshotWhileRunning;

void writeReport()
{
    const Report report{snapshotWhileRunning, Testing::curlGlobalCalls()};
    std::ofstream(reportFile(GetCurrentProcessId()), std::ios::binary)
        .write(reinterpret_cast<const char*>(&report), sizeof report);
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
    const std::string refusing = Testing::refusingUrl("/");
    for (int i = 0; i < 3; ++i)
    {
        const HttpClient client({"X-Round: " + std::to_string(i)}, "agent");
        (void)client.get(refusing, {}, 2000, false);
        (void)client.get(refusing, {}, 2000, true);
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

// In the child: argv is this program, "--scenario" and the scenario's name.
int runScenario(const char* name)
{
    for (const Scenario& scenario : kScenarios)
    {
        if (std::strcmp(scenario.name, name) != 0)
            continue;
        // Registered before the scenario builds anything, so it runs after the destructors of
        // the static objects that the scenario brings into being.
        std::atexit(writeReport);
        scenario.run();
        snapshotWhileRunning = Testing::curlGlobalCalls();
        return 0;
    }
    return 2;
}

// Runs the scenario in a child process and returns the counts it saw once the scenario was
// done and once every static object was destroyed.
Report runInChild(const char* scenario)
{
    // This process itself never builds a client, so every child starts from scratch.
    EXPECT_EQ(Testing::curlGlobalCalls().initCalls, 0);

    wchar_t self[MAX_PATH];
    EXPECT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring commandLine =
        L"\"" + std::wstring(self) + L"\" --scenario " + std::filesystem::u8path(scenario).wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    Report report{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &child))
    {
        ADD_FAILURE() << "CreateProcessW: " << GetLastError();
        return report;
    }
    const std::filesystem::path file = reportFile(child.dwProcessId);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(status, 0u);

    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(&report), sizeof report);
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(sizeof report));
    in.close();
    std::filesystem::remove(file);
    return report;
}

TEST(CurlGlobal, ProcessWithoutClientsNeverTouchesLibcurl)
{
    const Report report = runInChild("no-clients");
    EXPECT_EQ(report.whileRunning.initCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 0);
    EXPECT_EQ(report.atExit.cleanupCalls, 0);
}

TEST(CurlGlobal, ClientsInitialiseOnceAndCleanUpAtExit)
{
    for (const char* scenario : {"two-clients-at-once", "clients-one-after-another"})
    {
        SCOPED_TRACE(scenario);
        const Report report = runInChild(scenario);
        EXPECT_EQ(report.whileRunning.initCalls, 1);
        EXPECT_EQ(report.whileRunning.initFlags, CURL_GLOBAL_ALL);
        EXPECT_EQ(report.whileRunning.cleanupCalls, 0);
        EXPECT_EQ(report.atExit.initCalls, 1);
        EXPECT_EQ(report.atExit.cleanupCalls, 1);
    }
}

}  // namespace
}  // namespace Dravlin

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--scenario") == 0)
        return Dravlin::runScenario(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
