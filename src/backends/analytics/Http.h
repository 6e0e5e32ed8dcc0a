#pragma once

#include <string>

namespace grombolt {

// Plain HTTP requests for the analytics service, blocking: call them from a worker.
class Http {
 public:
  struct Response {
    long status = 0;  // 0 when no answer came (no connection, a time-out)
    std::string body;
    std::string error;  // why no answer came

    bool ok() const { return status >= 200 && status < 300; }
  };

  static Response Get(const std::string& url);
  static Response PostJson(const std::string& url, const std::string& body);
};

}  // namespace grombolt
