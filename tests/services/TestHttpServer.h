/*
 * Serves canned HTTP answers on the loopback address. The constructor opens the listening socket
 * and starts a worker thread, which takes one connection at a time, reads the request to the end
 * of its body, stores the body, sends the current answer and counts the request. The test's thread
 * sets the answer and reads the bodies under the same mutex, and waits on the count.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace grombolt {

// A one-connection-at-a-time HTTP server on this machine for the analytics tests: it keeps every
// request's body and answers each with the status and body it is set to.
class TestHttpServer {
 public:
  TestHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the system picks a free one; getsockname then tells which, for
    // url().
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 8);
    worker_ = std::thread([this] { Serve(); });
  }
  // Shutting the listener down makes a blocked accept fail, which ends Serve and lets the join
  // return.
  ~TestHttpServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    worker_.join();
  }

  std::string url(const std::string& path = "/events") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Answer(int status, std::string body = {}) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  // Waits until `count` requests have been answered; false if that takes more than a minute,
  // which only a broken client does.
  bool WaitForRequests(std::size_t count) {
    // The count runs from the server's start, so a second wait must ask for the total and not for
    // the number of further requests.
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, std::chrono::minutes(1), [&] { return requests_ >= count; });
  }

 private:
  void Serve() {
    for (;;) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      Handle(connection);
      ::close(connection);
    }
  }
  void Handle(int connection) {
    std::string request;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t expected = 0;
    for (;;) {
      // The 4 is the blank line's "\r\n\r\n". With the headers ending at 100 and a Content-Length
      // of 20, reading goes on until 124 bytes are in. Without that field the body counts as
      // empty.
      if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + expected) break;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      // A client that goes away before its request is complete gets no answer and is neither
      // stored nor counted.
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
      // Searches everything received so far, as the blank line may be split between two reads.
      if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
        const std::size_t field = request.find("Content-Length: ");
        if (field != std::string::npos && field < headerEnd) expected = std::stoul(request.substr(field + 16));
      }
    }
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      bodies_.push_back(request.substr(headerEnd + 4, expected));
      reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " + std::to_string(body_.size()) +
              "\r\nConnection: close\r\n\r\n" + body_;
    }
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    {
      // Counted after the send, so once WaitForRequests returns, that many bodies are already
      // stored.
      std::lock_guard lock(mutex_);
      ++requests_;
    }
    answered_.notify_all();
  }

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::vector<std::string> bodies_;
  std::size_t requests_ = 0;
  std::condition_variable answered_;
  std::thread worker_;
};

}  // namespace grombolt
