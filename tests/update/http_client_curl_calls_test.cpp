// Linked with --wrap for the libcurl functions below: the test sees every call that
// HttpClient::get makes to them, in order, while the calls still reach libcurl. The Windows
// form's program wraps curl_easy_setopt alone (its libcurl is a static library, part of the
// link), so the handle's and the header list's calls are seen on Linux only
// (TONQUIL_WRAPS_HANDLE_AND_LIST_CALLS, set where the link wraps them).

#include "update/http_client.h"
#include "update/update_checker.h"
#include "update/update_endpoint.h"

#include "tests/update/test_servers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <new>
#include <string>
#include <vector>

namespace {

// Each wrapper adds a Call to one shared vector and passes the call on to libcurl, unless a
// failure setting makes it return null instead. The tests run HttpClient::get or
// UpdateChecker::check and then compare the recorded sequence, or one option's recorded argument,
// with what they expect. The fixture resets the vector and the failure settings before each test,
// and a test that makes several requests clears the vector between them. Nothing here takes a
// lock, so the requests have to be made one at a time.
struct Call
{
    std::string what;  // "init", "setopt", "append", "free_all", "cleanup"
    // Stays 0 for calls other than setopt, so a search by option has to check what as well.
    CURLoption option = CURLoption(0);
    long number = 0;
    std::string text;                // string options
    std::vector<std::string> lines;  // header list options
    // The bare address: get() may have ended the object's life by the time a test looks, so
    // compare it but don't read through it.
    const void* pointer = nullptr;
};

// text must not be null, because it is assigned to a std::string.
Call callOf(const char* what, const char* text = "")
{
    Call call;
    call.what = what;
    call.text = text;
    return call;
}

std::vector<Call> calls;
bool failEasyInit = false;
int failAppendAt = 0;  // 1-based count of the append that fails; 0: none
// Keeps rising over all requests until SetUp() resets it, so failAppendAt counts from the last
// reset and not from the start of a request.
int appendCount = 0;

}  // namespace

extern "C" {
// The linker binds this name to libcurl's own function and sends calls of the plain name to the
// __wrap_ one.
CURLcode __real_curl_easy_setopt(CURL* handle, CURLoption option, ...);

// Variadic arguments can't be handed on as they are, so each must be read with its exact type,
// which libcurl encodes in the option's number: below 10000 a long, from 10000 a pointer, from
// 20000 a function. CURLOPT_URL, 10002, therefore takes the second branch. The comparisons rely on
// this rising order.
CURLcode __wrap_curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    Call call = callOf("setopt");
    call.option = option;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
    {
        call.number = va_arg(arguments, long);
        result = __real_curl_easy_setopt(handle, option, call.number);
    }
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    {
        void* pointer = va_arg(arguments, void*);
        call.pointer = pointer;
        // Just these two are read as text, and neither may be null. Other pointer options, such as
        // CURLOPT_WRITEDATA, need not point to a string.
        if (option == CURLOPT_URL || option == CURLOPT_USERAGENT)
            call.text = static_cast<const char*>(pointer);
        // The lines are copied now because get() frees the list before it returns.
        if (option == CURLOPT_HTTPHEADER)
            for (const curl_slist* item = static_cast<const curl_slist*>(pointer); item; item = item->next)
                call.lines.push_back(item->data);
        result = __real_curl_easy_setopt(handle, option, pointer);
    }
    else if (option == CURLOPT_WRITEFUNCTION)
    {
        const curl_write_callback function = va_arg(arguments, curl_write_callback);
        call.pointer = reinterpret_cast<const void*>(function);
        result = __real_curl_easy_setopt(handle, option, function);
    }
    else
    {
        // With the argument's type unknown it can't be read or forwarded, so the call is neither
        // recorded nor passed on, and the test fails.
        va_end(arguments);
        ADD_FAILURE() << "option of an unexpected kind: " << option;
        return CURLE_UNKNOWN_OPTION;
    }
    va_end(arguments);
    calls.push_back(call);
    return result;
}

#ifdef TONQUIL_WRAPS_HANDLE_AND_LIST_CALLS
CURL* __real_curl_easy_init(void);
curl_slist* __real_curl_slist_append(curl_slist* list, const char* line);
void __real_curl_slist_free_all(curl_slist* list);
void __real_curl_easy_cleanup(CURL* handle);

CURL* __wrap_curl_easy_init(void)
{
    calls.push_back(callOf("init"));
    // The attempt is recorded even when it is made to fail, so a refused handle still shows as
    // "init".
    return failEasyInit ? nullptr : __real_curl_easy_init();
}

curl_slist* __wrap_curl_slist_append(curl_slist* list, const char* line)
{
    calls.push_back(callOf("append", line));
    // Counting before comparing makes the first append number 1, so a failAppendAt of 0 never
    // matches. The null return leaves the list built so far untouched, and freeing it remains the
    // caller's job.
    if (++appendCount == failAppendAt)
        return nullptr;
    return __real_curl_slist_append(list, line);
}

void __wrap_curl_slist_free_all(curl_slist* list)
{
    // Recorded for a null list too, so a needless call would show up in the sequence.
    calls.push_back(callOf("free_all"));
    __real_curl_slist_free_all(list);
}

void __wrap_curl_easy_cleanup(CURL* handle)
{
    calls.push_back(callOf("cleanup"));
    __real_curl_easy_cleanup(handle);
}
#endif
}

namespace Dravlin {
namespace {

class HttpClientCurlCalls : public testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        failEasyInit = false;
        failAppendAt = 0;
        appendCount = 0;
    }

    static std::vector<std::string> kinds()
    {
        std::vector<std::string> out;
        for (const Call& call : calls)
            out.push_back(call.what);
        return out;
    }

    static std::vector<CURLoption> options()
    {
        std::vector<CURLoption> out;
        for (const Call& call : calls)
            if (call.what == "setopt")
                out.push_back(call.option);
        return out;
    }

    // Returns the first match, as a reference into calls that holds only until the vector is
    // cleared or grows.
    static const Call& option(CURLoption wanted)
    {
        for (const Call& call : calls)
            if (call.what == "setopt" && call.option == wanted)
                return call;
        // Static because it is returned by reference; the caller can go on comparing after the
        // failure is noted.
        static const Call none;
        ADD_FAILURE() << "option not set: " << wanted;
        return none;
    }
};

TEST_F(HttpClientCurlCalls, OptionsAreSetInOrderAndNothingElse)
{
    Testing::TestServers servers;
    const std::string ok = servers.url(servers.reply(200, "fine"));
    const std::string padded = ok + "#tail";
    // The view stops before the five characters of "#tail". If get() took data() for a terminated
    // string, the recorded URL would end in "#tail" and differ from ok.
    const std::string_view url(padded.data(), padded.size() - 5);

    struct Case
    {
        std::vector<std::string> defaults, extras;
        bool follow;
        uint32_t timeoutMs;
        std::string agent;
    };
    const Case cases[] = {
        {{}, {}, true, 15000, "Tonquil VST 1.0"},
        {{}, {}, false, 4294967295u, ""},
        {{"X-A: 1", "X-B: 2"}, {}, false, 1, "agent"},
        {{}, {"X-C: 3"}, true, 0, "agent"},
        {{"X-A: 1", "X-B: 2"}, {"X-C: 3", "X-D: 4"}, true, 250000, "agent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.agent + " " + std::to_string(c.timeoutMs));
        calls.clear();
        const HttpResponse response =
            HttpClient(c.defaults, c.agent).get(url, c.extras, c.timeoutMs, c.follow);
        // No answer is sure to come within 1 ms: under wine it never does, and on a busy
        // machine the loopback server may take longer too.
        const bool answeredInTime = c.timeoutMs != 1;
        if (answeredInTime)
        {
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(response.body, "fine");
        }

        // Default lines come before the request's own: with X-A, X-B and then X-C, X-D, the list
        // must hold them in just that order.
        std::vector<std::string> lines = c.defaults;
        lines.insert(lines.end(), c.extras.begin(), c.extras.end());
        std::vector<CURLoption> expected = {CURLOPT_URL};
        if (!lines.empty())
            expected.push_back(CURLOPT_HTTPHEADER);
        for (CURLoption o :
             {CURLOPT_USERAGENT, CURLOPT_FOLLOWLOCATION, CURLOPT_TIMEOUT_MS, CURLOPT_NOPROGRESS,
              CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA, CURLOPT_ERRORBUFFER})
            expected.push_back(o);
        EXPECT_EQ(options(), expected);

        EXPECT_EQ(option(CURLOPT_URL).text, ok);
        if (!lines.empty())
        {
            EXPECT_EQ(option(CURLOPT_HTTPHEADER).lines, lines);
        }
        EXPECT_EQ(option(CURLOPT_USERAGENT).text, c.agent);
        EXPECT_EQ(option(CURLOPT_FOLLOWLOCATION).number, c.follow ? 1 : 0);
        // The same cast to long on both sides: 4294967295 stays as it is where long has 64 bits
        // and becomes -1 where it has 32.
        EXPECT_EQ(option(CURLOPT_TIMEOUT_MS).number, static_cast<long>(c.timeoutMs));
        EXPECT_EQ(option(CURLOPT_NOPROGRESS).number, 1);
        EXPECT_EQ(option(CURLOPT_WRITEFUNCTION).pointer, reinterpret_cast<const void*>(&appendToString));
        EXPECT_NE(option(CURLOPT_WRITEDATA).pointer, nullptr);
        EXPECT_NE(option(CURLOPT_ERRORBUFFER).pointer, nullptr);

#ifdef TONQUIL_WRAPS_HANDLE_AND_LIST_CALLS
        // The list goes first, then the handle, and each exactly once.
        std::vector<std::string> tail = {"cleanup"};
        if (!lines.empty())
            tail.insert(tail.begin(), "free_all");
        const std::vector<std::string> all = kinds();
        // Without this, a sequence shorter than tail would put the iterator below before the
        // beginning.
        ASSERT_GE(all.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(tail.size()), all.end()),
                  tail);
        EXPECT_EQ(all.front(), "init");
        EXPECT_EQ(std::count(all.begin(), all.end(), "cleanup"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "free_all"), lines.empty() ? 0 : 1);
#endif
    }
}

#ifdef TONQUIL_WRAPS_HANDLE_AND_LIST_CALLS
TEST_F(HttpClientCurlCalls, NoHandleMeansNothingElseIsDone)
{
    failEasyInit = true;
    const HttpResponse response =
        HttpClient({"X-A: 1"}, "agent").get("http://127.0.0.1:9/", {"X-B: 2"}, 1000, true);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(response.error, "curl_easy_init() failed");
    EXPECT_EQ(kinds(), (std::vector<std::string>{"init"}));
}

TEST_F(HttpClientCurlCalls, HeaderListThatCannotGrowFreesWhatWasBuilt)
{
    // The two default lines succeed and the request's own line fails. The expected sequence has no
    // "setopt", so the list must be complete before the first option is set.
    failAppendAt = 3;
    const HttpClient client({"X-A: 1", "X-B: 2"}, "agent");
    EXPECT_THROW((void)client.get("http://127.0.0.1:9/", {"X-C: 3"}, 1000, true), std::bad_alloc);
    EXPECT_EQ(kinds(),
              (std::vector<std::string>{"init", "append", "append", "append", "free_all", "cleanup"}));

    // The first line cannot be added: there is no list to free.
    SetUp();
    failAppendAt = 1;
    EXPECT_THROW((void)client.get("http://127.0.0.1:9/", {}, 1000, true), std::bad_alloc);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"init", "append", "cleanup"}));
}
#endif

// Not one option of the TLS layer is set, for HTTPS as for HTTP: certificate and host-name
// checks stay at libcurl's defaults, which check against the system's own store.
TEST_F(HttpClientCurlCalls, OnlyTheseOptionsAreSetForAnyRequest)
{
    Testing::TestServers servers;
    const std::vector<CURLoption> expected = {
        CURLOPT_URL,        CURLOPT_HTTPHEADER, CURLOPT_USERAGENT,     CURLOPT_FOLLOWLOCATION,
        CURLOPT_TIMEOUT_MS, CURLOPT_NOPROGRESS, CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA,
        CURLOPT_ERRORBUFFER};
    const std::string path = servers.reply(200, "1.0.2.0");
    // The HTTPS response is ignored: the options are recorded whether or not the certificate is
    // accepted.
    for (const std::string& url : {servers.url(path), servers.httpsUrl(path)})
    {
        calls.clear();
        (void)HttpClient({"X-A: 1"}, "agent").get(url, {}, 10000, true);
        EXPECT_EQ(options(), expected) << url;
    }

    std::vector<CURLoption> withoutLines = expected;
    // Index 1 is CURLOPT_HTTPHEADER; the update check sends no header lines, so that option must
    // be missing.
    withoutLines.erase(withoutLines.begin() + 1);
    calls.clear();
    (void)UpdateChecker(kUpdateUserAgent).check(servers.httpsUrl(kUpdateTextPath), kCurrentVersionText);
    EXPECT_EQ(options(), withoutLines);
}

// The fixed values the update endpoint expects, spelled out rather than taken from the
// constants they must equal.
TEST_F(HttpClientCurlCalls, UpdateCheckSendsTheProductsAgentAndWaitsFifteenSeconds)
{
    Testing::TestServers servers;
    // The line break after the version must not keep the check from reporting UpToDate.
    const std::string url = servers.url(servers.reply(200, std::string(kCurrentVersionText) + "\r\n"));
    const UpdateCheckResult result = UpdateChecker(kUpdateUserAgent).check(url, kCurrentVersionText);
    EXPECT_EQ(result.status, UpdateStatus::UpToDate);
    EXPECT_EQ(option(CURLOPT_USERAGENT).text, "Tonquil VST 1.0");
    EXPECT_EQ(option(CURLOPT_TIMEOUT_MS).number, 15000);
    EXPECT_EQ(option(CURLOPT_FOLLOWLOCATION).number, 1);
    for (CURLoption o : options())
        EXPECT_NE(o, CURLOPT_HTTPHEADER);
    EXPECT_STREQ(kUpdateTextPath, "/tonquil/updates/vst/update.txt");
}

}  // namespace
}  // namespace Dravlin
