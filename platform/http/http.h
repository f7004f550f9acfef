#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct HttpResponse {
    bool ok = false;     // a whole answer with a success status arrived
    QByteArray body;     // at most maximumHttpBody bytes
    QString error;       // what went wrong, for a log or a test; empty when ok
};

// A body larger than this is no answer we asked for: the request fails.
inline constexpr qsizetype maximumHttpBody = 64 * 1024;
// How long a request may take: to connect, and in all.
inline constexpr int httpConnectTimeoutMs = 5000;
inline constexpr int httpTotalTimeoutMs = 10000;

// One blocking GET of an http or https address. The caller waits, without its event
// loop running, until the answer is there or a time-out ends the request: both are
// short, so a server that never answers holds the caller for seconds, not for ever.
// The desktop's proxy settings (http_proxy, https_proxy, no_proxy) apply. A request
// still running when the program terminates (platform::isTerminating) gives up
// within a few hundredths of a second, so that nobody waits for it at the end.
class HttpService {
public:
    virtual ~HttpService() = default;
    virtual HttpResponse get(const QString& address) = 0;
};

// The service in use: libcurl unless a test replaced it.
HttpService& httpService();
// Replaces the service (nullptr restores libcurl); the caller keeps ownership.
void setHttpService(HttpService* service);

}  // namespace platform
