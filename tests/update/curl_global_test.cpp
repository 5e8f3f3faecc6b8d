// Linked with --wrap=curl_global_init and --wrap=curl_global_cleanup: every call that our
// code makes is counted (curl_global_calls.cpp). Each scenario runs in a child process that
// then exits normally, so that the counts also take in what static destruction does.

#include "tests/support/http/http_test_server.h"
#include "tests/update/curl_global_calls.h"
#include "update/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Dravlin {
namespace {

using Counts = Testing::CurlGlobalCalls;

struct Report
{
    Counts whileRunning;
    Counts atExit;
};

int reportFd = -1;
Counts snapshotWhileRunning;

void writeReport()
{
    const Report report{snapshotWhileRunning, Testing::curlGlobalCalls()};
    (void)!write(reportFd, &report, sizeof report);
}

// Runs the scenario in a child process and returns the counts it saw once the scenario was
// done and once every static object was destroyed.
Report runInChild(void (*scenario)())
{
    // This process itself never builds a client, so every child starts from scratch.
    EXPECT_EQ(Testing::curlGlobalCalls().initCalls, 0);

    int fds[2];
    if (pipe(fds) != 0)
        ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        reportFd = fds[1];
        // Registered before the scenario builds anything, so it runs after the destructors of
        // the static objects that the scenario brings into being.
        std::atexit(writeReport);
        scenario();
        snapshotWhileRunning = Testing::curlGlobalCalls();
        std::exit(0);
    }
    close(fds[1]);
    Report report{};
    const ssize_t got = read(fds[0], &report, sizeof report);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof report));
    return report;
}

TEST(CurlGlobal, ProcessWithoutClientsNeverTouchesLibcurl)
{
    const Report report = runInChild([] {});
    EXPECT_EQ(report.whileRunning.initCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 0);
    EXPECT_EQ(report.atExit.cleanupCalls, 0);
}

TEST(CurlGlobal, TwoClientsBuiltAtOnceInitialiseOnce)
{
    const Report report = runInChild([] {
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
    });
    EXPECT_EQ(report.whileRunning.initCalls, 1);
    EXPECT_EQ(report.whileRunning.initFlags, CURL_GLOBAL_ALL);
    EXPECT_EQ(report.whileRunning.cleanupCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 1);
    EXPECT_EQ(report.atExit.cleanupCalls, 1);
}

TEST(CurlGlobal, LaterClientsAndRequestsReuseTheInitialisation)
{
    const Report report = runInChild([] {
        const Testing::RefusingPort refusing;
        for (int i = 0; i < 3; ++i)
        {
            const HttpClient client({"X-Round: " + std::to_string(i)}, "agent");
            (void)client.get(refusing.url("/"), {}, 2000, false);
            (void)client.get(refusing.url("/again"), {}, 2000, true);
        }
    });
    EXPECT_EQ(report.whileRunning.initCalls, 1);
    EXPECT_EQ(report.whileRunning.cleanupCalls, 0);
    EXPECT_EQ(report.atExit.initCalls, 1);
    EXPECT_EQ(report.atExit.cleanupCalls, 1);
}

}  // namespace
}  // namespace Dravlin
