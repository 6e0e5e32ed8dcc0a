/*
 * Sends one blocking request through libcurl and returns the outcome as a Response, with transport
 * failures as text in its error field. Get and PostJson both end in Perform, where a null body
 * means GET and a non-null one, even if empty, means POST. An answer such as 404 is not a
 * transport failure: it sets status and leaves error empty, so callers must also ask ok().
 */
#include "backends/analytics/Http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace grombolt {
namespace {

constexpr long kConnectSeconds = 10;
// Short enough that a collector out of reach never holds up the game's exit for long.
constexpr long kMostSeconds = 10;

// libcurl calls this for each piece of the body that arrives; a smaller return value than the
// bytes given would abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

Http::Response Perform(const std::string& url, const std::string* postBody) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Http::Response response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.error = "no HTTP client";
    return response;
  }
  // libcurl keeps only a pointer to the header list, so it must live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Only the web's own schemes: a setting must not make the service read local files.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, since they affect the whole process and
  // requests may run on worker threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, kMostSeconds);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  if (postBody) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // The body is not copied either; it stays valid because the call blocks until the transfer
    // ends.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  }
  const CURLcode result = curl_easy_perform(curl.get());
  if (result != CURLE_OK) {
    response.error = curl_easy_strerror(result);
    return response;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace

Http::Response Http::Get(const std::string& url) { return Perform(url, nullptr); }

Http::Response Http::PostJson(const std::string& url, const std::string& body) { return Perform(url, &body); }

}  // namespace grombolt
