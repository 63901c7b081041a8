#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::string tag;  // handed back in the response
};

struct HttpResponse {
    bool succeeded = false;
    int statusCode = 0;
    std::string error;
    std::string body;
    std::string url;
    std::string tag;
};

// The engine's HTTP client. This build has no network: every request is answered,
// on the next frame, with a failure and an error text.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse& response)>;
    static inline const char* kNoNetwork = "network unavailable: this build sends no requests";

    static HttpClient& instance();
    void send(const HttpRequest& request, Callback callback);
    // Requests not answered yet.
    size_t pending() const { return pending_; }

private:
    HttpClient() = default;
    uint64_t next_ = 0;
    size_t pending_ = 0;
};

} // namespace eng
