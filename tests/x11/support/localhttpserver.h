#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

namespace x11test {

// A web server on 127.0.0.1 that answers every request with one prepared answer, or,
// when silent, takes connections and never answers. Programs reach it as their
// proxy, whatever host they ask for (see ProxyThrough).
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::optional<QByteArray> body);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // The requests answered so far; a silent server counts none.
    int requests() const { return requests_; }

private:
    void serve();

    std::optional<QByteArray> body_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
};

// While it lives, the programs that the test starts send their web requests to the
// server; the environment is restored afterwards.
class ProxyThrough {
public:
    explicit ProxyThrough(const LocalHttpServer& server);
    ~ProxyThrough();
    ProxyThrough(const ProxyThrough&) = delete;
    ProxyThrough& operator=(const ProxyThrough&) = delete;

private:
    QByteArray proxy_;
    QByteArray noProxy_;
    QByteArray noProxyUpper_;
};

}  // namespace x11test
