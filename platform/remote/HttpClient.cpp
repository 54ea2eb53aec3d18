/*
 * Sends one HTTP request through libcurl and returns either a status with a body or a transport
 * fault with its text. Each Send builds its own handle, so calls share no connection or options,
 * only the timeouts. An HTTP error such as 404 is not a fault: it arrives as a status with its
 * body.
 */
#include "platform/remote/HttpClient.h"

#include <curl/curl.h>

#include <memory>

namespace zandrel::remote {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl may call this many times per reply, so it appends. Returning any other count would make
// libcurl abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Groups libcurl's codes into the few kinds callers tell apart; codes not listed, such as a
// connection dropped midway, become Broken.
TransportFault FaultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return TransportFault::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return TransportFault::BadAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return TransportFault::HostNotFound;
        case CURLE_COULDNT_CONNECT: return TransportFault::NotListening;
        case CURLE_OPERATION_TIMEDOUT: return TransportFault::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return TransportFault::Tls;
        default: return TransportFault::Broken;
    }
}

void StartCurl() {
    // The static initialiser runs once per process even when several threads create clients, and
    // it runs before any handle exists.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)started;
}

}  // namespace

HttpClient::HttpClient(HttpTimeouts timeouts) : timeouts_(timeouts) { StartCurl(); }

HttpReply HttpClient::Send(const HttpRequest& request) const {
    HttpReply reply;
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        reply.fault = TransportFault::Broken;
        reply.faultText = "libcurl cannot start";
        return reply;
    }
    curl_slist* list = nullptr;
    for (const auto& header : request.headers) list = curl_slist_append(list, header.c_str());
    // No "Expect: 100-continue" wait before a larger body.
    list = curl_slist_append(list, "Expect:");
    // libcurl keeps only a pointer to the list, so it must live until the transfer is over.
    const std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Any other scheme fails as an unsupported protocol and is reported as BadAddress.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // With no file given, libcurl's default certificate authorities apply.
    if (!request.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, request.caFile.c_str());
    // Redirects are not followed; a 302 reaches the caller as the reply's status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeouts_.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeouts_.totalSeconds);
    // A POST without a body still takes this branch, so it is sent with a length of 0. The
    // explicit size lets a body contain zero bytes.
    if (!request.body.empty() || request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(handle);
    reply.fault = FaultOf(code);
    if (reply.fault != TransportFault::None) {
        // libcurl does not fill the buffer for every failure, hence the generic text as a
        // fallback.
        reply.faultText = *error != '\0' ? error : curl_easy_strerror(code);
        // Drops what arrived before the failure, so a partial body is not mistaken for a reply.
        reply.body.clear();
        return reply;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace zandrel::remote
