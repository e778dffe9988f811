#pragma once
// One HTTP exchange to hand to HttpClient::send. Engine thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Object {
public:
    enum class Type { Get, Post, Put, Delete };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();
    virtual bool init() { return true; }

    void setRequestType(Type t) { type_ = t; }
    Type requestType() const { return type_; }
    // "GET", "POST", "PUT" or "DELETE".
    static const char* methodName(Type t);

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& url() const { return url_; }

    // Complete header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& headers() const { return headers_; }

    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& requestData() const { return data_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& tag() const { return tag_; }

    void setResponseCallback(ResponseCallback cb) { callback_ = std::move(cb); }
    const ResponseCallback& responseCallback() const { return callback_; }

    // A private request's address carries secrets: the client's log lines name neither its host
    // nor the transfer's error text (which may quote the host). False by default.
    void setPrivate(bool on) { private_ = on; }
    bool isPrivate() const { return private_; }

private:
    Type type_ = Type::Get;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    ResponseCallback callback_;
    bool private_ = false;
};

}  // namespace engine
