/*
 * Implements LocalHttpServer with plain POSIX sockets and one background thread, and ProxyThrough
 * by swapping proxy environment variables. The constructor binds port 0 on loopback so the system
 * picks a free port, then reads it back with getsockname. Only a server given a body starts the
 * thread; a silent one leaves connections waiting in the listen backlog, unanswered. The
 * destructor sets stopping_ and shuts the listener down so the thread's accept returns, then joins
 * it.
 */
#include "tests/x11/support/localhttpserver.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace x11test {

LocalHttpServer::LocalHttpServer(std::optional<QByteArray> body) : body_(std::move(body))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // When any step fails, port_ stays 0 and no thread starts.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    if (body_)
        thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // Set before the shutdown, so a thread woken by it does not wait on another accept.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable())
        thread_.join();
}

void LocalHttpServer::serve()
{
    while (!stopping_) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        char request[4096];
        (void)::read(connection, request, sizeof request);
        ++requests_;
        // HTTP/1.0 with a Content-Length, then closing the connection, marks where the answer
        // ends.
        const QByteArray answer = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                  + QByteArray::number(body_->size()) + "\r\n\r\n" + *body_;
        // The client may hang up early; that must not end the test.
        (void)::send(connection, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        ::close(connection);
    }
}

ProxyThrough::ProxyThrough(const LocalHttpServer& server)
    : proxy_(qgetenv("http_proxy")), noProxy_(qgetenv("no_proxy")), noProxyUpper_(qgetenv("NO_PROXY"))
{
    // Both spellings of no_proxy are unset so that no entry in them lets a host skip the proxy.
    qputenv("http_proxy", server.address().toLatin1());
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

namespace {

void restore(const char* name, const QByteArray& value)
{
    // An empty value and an unset variable are both restored as unset.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

}  // namespace

ProxyThrough::~ProxyThrough()
{
    restore("http_proxy", proxy_);
    restore("no_proxy", noProxy_);
    restore("NO_PROXY", noProxyUpper_);
}

}  // namespace x11test
