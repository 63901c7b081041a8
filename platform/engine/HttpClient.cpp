#include "HttpClient.h"
#include "Log.h"
#include "Stage.h"

namespace eng {

HttpClient& HttpClient::instance() {
    static HttpClient c;
    return c;
}

void HttpClient::send(const HttpRequest& request, Callback callback) {
    HttpResponse response;
    response.url = request.url;
    response.tag = request.tag;
    response.error = kNoNetwork;
    ++pending_;
    // Answered like a real client would: later, on the engine's thread.
    std::string key = "http-" + std::to_string(++next_);
    Stage::instance().getScheduler().scheduleOnce(
        this, key,
        [this, response, callback](float) {
            if (pending_ > 0) --pending_;
            // Without the query: it may carry a token.
            std::string shown = response.url.substr(0, response.url.find('?'));
            log("http: %s failed: %s", shown.c_str(), response.error.c_str());
            if (callback) callback(response);
        },
        0);
}

} // namespace eng
