/*
 * Installs itself as the HTTP service while it lives; its end restores libcurl rather than any
 * earlier service.
 */
#include "platform/http/fakehttp.h"

namespace platform {

FakeHttp::FakeHttp() { setHttpService(this); }

FakeHttp::~FakeHttp() { setHttpService(nullptr); }

HttpResponse FakeHttp::get(const QString& address)
{
    requested.append(address);
    return response;
}

}  // namespace platform
