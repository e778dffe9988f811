#pragma once
// The outcome of one HttpRequest, built on the engine thread when the callback is delivered.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpResponse : public Object {
public:
    static HttpResponse* create(HttpRequest* request);
    virtual bool init(HttpRequest* request);

    HttpRequest* request() const { return request_.get(); }

    // True when the exchange completed with a 2xx status.
    bool succeeded() const { return responseCode_ >= 200 && responseCode_ < 300; }
    // The HTTP status, or -1 when no status arrived (blocked, refused, timed out).
    int responseCode() const { return responseCode_; }
    // Why the exchange failed; empty when a status arrived.
    const std::string& errorBuffer() const { return error_; }
    const std::vector<char>& responseData() const { return data_; }
    // Header lines of the reply, "Name: value", without the status line.
    const std::vector<std::string>& responseHeaders() const { return headers_; }

    void setResponseCode(int code) { responseCode_ = code; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }

private:
    RefPtr<HttpRequest> request_;
    int responseCode_ = -1;
    std::string error_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
};

}  // namespace engine
