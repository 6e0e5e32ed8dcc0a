#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "backends/nrbf/ObjectTable.h"

namespace grombolt::nrbf {

// Checks a linked graph before it is handed out: a value graph cannot hold a reference cycle, and
// no chain of nested objects may exceed the depth limit, so that whoever walks or frees the graph
// recursively stays within the stack. The walk itself keeps its own stack.
class GraphValidator {
 public:
  GraphValidator(const ObjectTable& objects, std::size_t maxDepth);

  void Check();

 private:
  struct Visit {
    bool finished = false;
    std::size_t height = 0;  // objects on the longest chain that starts here
  };
  struct Frame {
    const Value* node;
    std::size_t nextChild;
    std::size_t tallestChild;
  };

  void Explore(const Value& start);
  void Enter(const Value& node);
  void Leave();
  [[noreturn]] void ThrowTooDeep(const Value& node) const;
  const ObjectTable::Entry& EntryOf(const Value& node) const;
  static const Value* ChildAt(const Value& node, std::size_t index);
  static bool IsNode(const Value& value) { return value.IsObject() || value.IsArray(); }

  std::size_t maxDepth_;
  std::vector<const Value*> roots_;
  std::unordered_map<const void*, const ObjectTable::Entry*> entryByNode_;
  std::unordered_map<const void*, Visit> visits_;
  std::vector<Frame> stack_;
};

}  // namespace grombolt::nrbf
