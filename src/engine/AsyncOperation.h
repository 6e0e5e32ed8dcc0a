#pragma once

#include <string>

namespace grombolt {

// A scene load or unload running across frames. A held load stops at 0.9 until activation is allowed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

  // The loader's side.
  void SetProgress(float progress) { progress_ = progress; }
  void Finish() {
    progress_ = 1;
    done_ = true;
  }
  void Fail(std::string error) {
    error_ = std::move(error);
    Finish();
  }

 private:
  float progress_ = 0;
  bool done_ = false;
  bool allowSceneActivation_ = true;
  std::string error_;
};

}  // namespace grombolt
