#include "platform/http/http.h"

#include <curl/curl.h>

#include <QUrl>

namespace platform {

namespace {

struct Download {
    QByteArray body;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* target)
{
    auto* download = static_cast<Download*>(target);
    const size_t bytes = size * count;
    if (download->body.size() + qsizetype(bytes) > maximumHttpBody) {
        download->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    download->body.append(data, qsizetype(bytes));
    return bytes;
}

class CurlHttp : public HttpService {
public:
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
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(httpConnectTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(httpTotalTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maximumHttpBody));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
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
