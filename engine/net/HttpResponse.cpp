/*
 * Ties a response to its request, which stays retained for as long as the response refers to it.
 */
#include "engine/net/HttpResponse.h"

#include "engine/base/Create.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) { return engine::create<HttpResponse>(request); }

bool HttpResponse::init(HttpRequest* request) {
    request_ = request;
    return true;
}

}  // namespace engine
