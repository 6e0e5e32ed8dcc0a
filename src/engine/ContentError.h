#pragma once

#include <stdexcept>
#include <string>

namespace grombolt {

// Bad content: names the file, the object's path and the field so the author can find it.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string objectPath, std::string field, const std::string& problem);

  const std::string& file() const { return file_; }
  const std::string& objectPath() const { return objectPath_; }
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string objectPath_;
  std::string field_;
  std::string problem_;
};

// A problem with one value, before the reader adds where it was found.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace grombolt
