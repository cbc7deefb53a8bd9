// "Open a web page in the device browser", limited to the one address the game may open: the configured
// privacy-policy page.
#pragma once

#include <string>

namespace engine {

class WebOpener {
public:
    // allowedUrl is the configured privacy-policy address; nothing else is ever opened.
    explicit WebOpener(std::string allowedUrl) : allowedUrl_(std::move(allowedUrl)) {}
    virtual ~WebOpener() = default;
    WebOpener(const WebOpener&) = delete;
    WebOpener& operator=(const WebOpener&) = delete;

    // Opens url if it is exactly the allowed address and returns whether it was handed on. Any other
    // address is refused with a warning (which does not repeat the address) and nothing happens.
    bool open(const std::string& url);

protected:
    // Hands the allowed address to the browser; false if that failed (the implementation logs why).
    virtual bool launch(const std::string& url) = 0;

private:
    std::string allowedUrl_;
};

}  // namespace engine
