/*
 * Builds requests through the shared create helper and gives each request type its HTTP verb.
 */
#include "engine/net/HttpRequest.h"

#include "engine/base/Create.h"

namespace engine {

HttpRequest* HttpRequest::create() { return engine::create<HttpRequest>(); }

const char* HttpRequest::methodName(Type t) {
    switch (t) {
        case Type::Get: return "GET";
        case Type::Post: return "POST";
        case Type::Put: return "PUT";
        case Type::Delete: return "DELETE";
    }
    // Reached only by a value cast from outside the enum.
    return "GET";
}

}  // namespace engine
