/*
 * Holds the replaceable service pointer; while none is set, every request goes to the libcurl
 * service.
 */
#include "platform/http/http.h"

namespace platform {

HttpService& curlHttpService();

namespace {

HttpService*& currentService()
{
    static HttpService* current = nullptr;
    return current;
}

}  // namespace

HttpService& httpService()
{
    return currentService() ? *currentService() : curlHttpService();
}

void setHttpService(HttpService* service)
{
    currentService() = service;
}

}  // namespace platform
