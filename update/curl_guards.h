#pragma once

#include <curl/curl.h>

#include <memory>

namespace Dravlin {

// Scope guards for the libcurl objects that one request makes and ends.
struct CurlEasyDeleter
{
    void operator()(CURL* handle) const
    {
        if (handle != nullptr)
            curl_easy_cleanup(handle);
    }
};

struct CurlSlistDeleter
{
    void operator()(curl_slist* list) const
    {
        if (list != nullptr)
            curl_slist_free_all(list);
    }
};

using CurlEasyHandle = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlSlistHandle = std::unique_ptr<curl_slist, CurlSlistDeleter>;

}  // namespace Dravlin
