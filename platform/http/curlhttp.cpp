/*
 * Serves HTTP GET requests through libcurl. get checks the address, sets limits and the collect
 * callback on an easy handle, and hands it to perform, which drives it through a multi handle in
 * short polls so that program termination can cut it off. collect gathers the body into a Download
 * and stops the transfer once it would exceed maximumHttpBody. curlHttpService hands out one
 * shared instance.
 */
#include "platform/http/http.h"

#include "platform/app/terminating.h"

#include <curl/curl.h>

#include <QUrl>

namespace platform {

namespace {

// tooLarge tells the size limit apart from other write errors, which libcurl reports alike.
struct Download {
    QByteArray body;
    bool tooLarge = false;
};

// How often a running request looks whether the program is on its way out.
constexpr int terminationPollMs = 50;

// Runs the transfer to its end, or until the program terminates; the transfer's
// result, CURLE_ABORTED_BY_CALLBACK when it was given up.
CURLcode perform(CURL* curl)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    // Stays the result when termination ends the loop before any transfer result arrives.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(multi, curl) == CURLM_OK) {
        int running = 1;
        while (running && !isTerminating()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK
                || (running && curl_multi_poll(multi, nullptr, 0, terminationPollMs, nullptr) != CURLM_OK)) {
                result = CURLE_RECV_ERROR;
                break;
            }
        }
        int queued = 0;
        // The transfer's own result comes only through its CURLMSG_DONE message.
        while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        }
        curl_multi_remove_handle(multi, curl);
    }
    curl_multi_cleanup(multi);
    return result;
}

size_t collect(char* data, size_t size, size_t count, void* target)
{
    auto* download = static_cast<Download*>(target);
    const size_t bytes = size * count;
    // Checked before appending: with 60000 bytes held, 8000 more would pass 65536 and end the
    // transfer.
    if (download->body.size() + qsizetype(bytes) > maximumHttpBody) {
        download->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    download->body.append(data, qsizetype(bytes));
    return bytes;
}

class CurlHttp : public HttpService {
public:
    // The instance is a function-local static, so global initialisation runs once, on first use.
    CurlHttp() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    HttpResponse get(const QString& address) override
    {
        HttpResponse response;
        const QUrl url(address);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            response.error = QStringLiteral("only http and https addresses are fetched");
            return response;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            response.error = QStringLiteral("no HTTP client");
            return response;
        }
        Download download;
        const QByteArray encoded = url.toEncoded();
        curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are not followed, so the request stays at the address that passed the scheme
        // check.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // A status of 400 or above makes the transfer fail instead of delivering an error page as
        // the body.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Time-outs then work without signals, which a program with several threads needs.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(httpConnectTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(httpTotalTimeoutMs));
        // A server announcing a larger body is refused at once; collect catches bodies that
        // announce nothing.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maximumHttpBody));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        const CURLcode result = perform(curl);
        curl_easy_cleanup(curl);
        // Tested first, since the size limit otherwise surfaces only as libcurl's generic write
        // error.
        if (download.tooLarge) {
            response.error = QStringLiteral("the answer is too large");
        } else if (result != CURLE_OK) {
            response.error = QString::fromUtf8(curl_easy_strerror(result));
        } else {
            response.ok = true;
            response.body = download.body;
        }
        return response;
    }
};

}  // namespace

HttpService& curlHttpService()
{
    static CurlHttp curl;
    return curl;
}

}  // namespace platform
