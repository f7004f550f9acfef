#pragma once

#include "platform/http/http.h"

#include <QStringList>

namespace platform {

// Answers every request with one prepared response and records the addresses asked
// for; in use while it lives.
class FakeHttp : public HttpService {
public:
    FakeHttp();
    ~FakeHttp() override;

    HttpResponse get(const QString& address) override;

    HttpResponse response;
    QStringList requested;
};

}  // namespace platform
