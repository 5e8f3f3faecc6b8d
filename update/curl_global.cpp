#include "update/curl_global.h"

#include <curl/curl.h>

namespace Dravlin {

CurlGlobal::CurlGlobal()
{
    // A failed initialisation shows up later as failed transfers, each with its own error text.
    (void)curl_global_init(CURL_GLOBAL_ALL);
}

CurlGlobal::~CurlGlobal()
{
    curl_global_cleanup();
}

const CurlGlobal& CurlGlobal::instance()
{
    static const CurlGlobal global;
    return global;
}

}  // namespace Dravlin
