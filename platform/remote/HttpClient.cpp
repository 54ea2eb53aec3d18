/*
 * Sends one HTTP request through libcurl and turns the outcome into a reply that holds either a
 * status and body or a fault and its text. Send builds a fresh handle for each request, and
 * BoundExchange ties it to an Exchange that the callbacks share while curl_easy_perform runs. The
 * callbacks end a transfer by their return value and leave a flag saying why, since libcurl's own
 * code would only report a failed write or an abort. FaultOf then maps the code, and NameFault
 * reads the flags to correct the fault and word it.
 */
#include "platform/remote/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

namespace zandrel::remote {
namespace {

using Clock = std::chrono::steady_clock;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What one exchange has seen: the answer so far, whether the connection was
// made, whether the answer outgrew its limit, and when a byte last moved.
struct Exchange {
    // Refers to the reply's own body, so bytes land there directly and the reply must outlive the
    // exchange.
    std::string& body;
    // Zero or less switches the idle watch off.
    Clock::duration idleLimit;
    const std::atomic<bool>* stop = nullptr;
    bool stopped = false;
    bool connected = false;
    bool tooLarge = false;
    bool idle = false;
    // Counts from construction, so name lookup and connecting also use up the idle limit until a
    // first byte moves.
    Clock::time_point lastMoved = Clock::now();
    curl_off_t received = 0;
    curl_off_t sent = 0;
};

// Refusing the bytes (returning fewer than were given) ends the exchange.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& exchange = *static_cast<Exchange*>(target);
    const std::size_t bytes = size * count;
    // Every append passes this test, so the body never exceeds the limit and the subtraction
    // cannot wrap. With 10 bytes of room left, a chunk of 10 is taken and one of 11 is refused
    // whole.
    if (bytes > kLargestAnswerBytes - exchange.body.size()) {
        exchange.tooLarge = true;
        return 0;
    }
    exchange.body.append(data, bytes);
    return bytes;
}

// libcurl calls this once the connection is made, TLS handshake included, and before the request
// is sent. The flag lets NameFault tell a timeout while connecting from a slow answer, which share
// one libcurl code.
int NoteConnected(void* target, char*, char*, int, int) {
    static_cast<Exchange*>(target)->connected = true;
    return CURL_PREREQFUNC_OK;
}

// libcurl calls this at least about once a second; non-zero ends the exchange.
int WatchForIdle(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto& exchange = *static_cast<Exchange*>(target);
    // Looked at before the byte counts, so a stop takes effect even while data is flowing.
    if (exchange.stop != nullptr && exchange.stop->load()) {
        exchange.stopped = true;
        return 1;
    }
    const Clock::time_point now = Clock::now();
    // The counts are running totals, so a change in either means bytes have moved since the last
    // call.
    if (received != exchange.received || sent != exchange.sent) {
        exchange.received = received;
        exchange.sent = sent;
        exchange.lastMoved = now;
        return 0;
    }
    // With a limit of 30 seconds and the last movement seen at second 12, a call at second 41 goes
    // on and one at second 42 ends the exchange.
    exchange.idle = exchange.idleLimit > Clock::duration::zero() && now - exchange.lastMoved >= exchange.idleLimit;
    return exchange.idle ? 1 : 0;
}

std::string Seconds(long count) { return std::to_string(count) + (count == 1 ? " second" : " seconds"); }

// The scheme, host and port of the address: what names the server in a message.
std::string ServerOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    return url.substr(0, path);
}

TransportFault FaultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return TransportFault::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return TransportFault::BadAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return TransportFault::HostNotFound;
        case CURLE_COULDNT_CONNECT: return TransportFault::NotListening;
        case CURLE_OPERATION_TIMEDOUT: return TransportFault::TimedOut;
        case CURLE_FILESIZE_EXCEEDED: return TransportFault::TooLarge;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return TransportFault::Tls;
        // The codes for a refused write and a callback's abort land here too; NameFault replaces
        // Broken when a flag gives the real reason.
        default: return TransportFault::Broken;
    }
}

// The answer goes into the exchange's body, within its limit; the exchange
// is watched for bytes that stop moving.
void BoundExchange(CURL* handle, const HttpTimeouts& timeouts, Exchange& exchange) {
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeouts.totalSeconds);
    // An answer that declares a larger body is refused before any of it is read.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLargestAnswerBytes));
    // Counts the bytes as they arrive, which also bounds an answer that declares no length.
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, NoteConnected);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WatchForIdle);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    // libcurl calls WatchForIdle only while progress reporting is on; without this line neither
    // the idle limit nor a stop would work during a transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

// Our own words for the faults of the bounds, each naming the server; the
// other faults keep libcurl's.
void NameFault(CURLcode code, const Exchange& exchange, const HttpTimeouts& timeouts, const std::string& server,
               HttpReply& reply) {
    // The flags come before the codes, because a stopped or idle exchange carries only libcurl's
    // abort code. Branches that set just the text rely on FaultOf having already chosen the fault;
    // a text left empty is filled in by Send.
    if (exchange.stopped) {
        reply.fault = TransportFault::Stopped;
        reply.faultText = "the wait for the server " + server + " was stopped";
    } else if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        reply.fault = TransportFault::TooLarge;
        reply.faultText = "the answer of the server " + server + " is too large: it holds more than " +
                          std::to_string(kLargestAnswerBytes) + " bytes, and no answer of a Slurm REST daemon is that large";
    } else if (exchange.idle) {
        reply.fault = TransportFault::TimedOut;
        reply.faultText = "the server " + server + " took too long: not a byte went either way for " +
                          Seconds(timeouts.idleSeconds);
    } else if (code == CURLE_OPERATION_TIMEDOUT && exchange.connected) {
        reply.faultText = "the server " + server + " took too long: its answer did not end within " +
                          Seconds(timeouts.totalSeconds);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        reply.faultText = "the server " + server + " took too long: it took no connection within " +
                          Seconds(timeouts.connectSeconds);
    } else if (code == CURLE_COULDNT_CONNECT) {
        // Most often a wrong address or port, which the user can check themselves.
        reply.faultText = "nothing answered at " + server + ": check the server's address and port";
    }
}

void StartCurl() {
    // A static local is initialised once, even when several threads construct clients at the same
    // time, so libcurl's global setup is not repeated.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)started;
}

}  // namespace

// The stop flag is not owned and may be null; otherwise it must outlive every Send, which reads it
// throughout the transfer.
HttpClient::HttpClient(HttpTimeouts timeouts, const std::atomic<bool>* stop) : timeouts_(timeouts), stop_(stop) {
    StartCurl();
}

HttpReply HttpClient::Send(const HttpRequest& request) const {
    HttpReply reply;
    // Declared before the curl handle and so destroyed after it, which keeps the callbacks' target
    // valid for the handle's whole life.
    Exchange exchange{reply.body, std::chrono::seconds(timeouts_.idleSeconds), stop_};
    // A stop raised beforehand ends here, before any connection is tried.
    if (stop_ != nullptr && stop_->load()) {
        reply.fault = TransportFault::Stopped;
        reply.faultText = "the wait for the server " + ServerOf(request.url) + " was stopped";
        return reply;
    }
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
    // libcurl uses the list without copying it, so this owner has to live until the transfer is
    // over.
    const std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Any other scheme fails as an unsupported protocol, which FaultOf reports as BadAddress.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Changes only the method word; whether a body is sent depends on the POSTFIELDS options
    // below.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // The first option checks the certificate's chain, the second that it was issued for the host
    // in the address. A caFile replaces libcurl's default bundle file for this request.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, request.caFile.c_str());
    // A redirect comes back as its own 3xx status, and the request's headers are not sent on to
    // the address it names.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A POST with an empty body still goes through here, so that it is sent as a post of length 0.
    // The explicit size lets a body contain zero bytes; libcurl reads it in place, so the request
    // must stay unchanged until the transfer ends.
    if (!request.body.empty() || request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    BoundExchange(handle, timeouts_, exchange);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(handle);
    reply.fault = FaultOf(code);
    // A raised flag makes the exchange a failure whatever code libcurl returned.
    if (reply.fault != TransportFault::None || exchange.tooLarge || exchange.idle || exchange.stopped) {
        NameFault(code, exchange, timeouts_, ServerOf(request.url), reply);
        // libcurl does not fill the buffer for every error; the general text for the code then
        // serves instead.
        if (reply.faultText.empty()) reply.faultText = *error != '\0' ? error : curl_easy_strerror(code);
        // Part of an answer may have arrived before the fault; it is dropped so that it cannot be
        // taken for a whole one.
        reply.body.clear();
        return reply;
    }
    // An HTTP error status such as 404 or 500 is no transport fault: the reply keeps its body, and
    // the caller has to look at the status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace zandrel::remote
