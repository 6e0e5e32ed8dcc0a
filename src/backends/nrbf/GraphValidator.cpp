/*
 * Walks the linked graph depth first with an explicit stack, rejecting cycles and chains that are
 * too deep. Enter pushes a node and marks it unfinished, Leave pops it, records its height and
 * passes that up to the parent, and Explore moves between the two. Results in visits_ are kept
 * across starting points, so shared nodes are walked once.
 */
#include "backends/nrbf/GraphValidator.h"

#include <algorithm>
#include <string>

#include "backends/nrbf/FormatError.h"

namespace grombolt::nrbf {

GraphValidator::GraphValidator(const ObjectTable& objects, std::size_t maxDepth) : maxDepth_(maxDepth) {
  for (const ObjectTable::Entry& entry : objects.entries()) {
    // These pointers go into the table's entries, so nothing may be added to the table before
    // Check is done.
    roots_.push_back(&entry.value);
    entryByNode_.emplace(entry.value.Identity(), &entry);
  }
}

// Every object is a starting point, not only the root: a cycle among objects the root never
// reaches would still keep them alive.
void GraphValidator::Check() {
  for (const Value* root : roots_) Explore(*root);
}

void GraphValidator::Explore(const Value& start) {
  if (!IsNode(start) || visits_.contains(start.Identity())) return;
  Enter(start);
  while (!stack_.empty()) {
    // Enter below may reallocate stack_, so top must not be used after it.
    Frame& top = stack_.back();
    const Value* child = ChildAt(*top.node, top.nextChild++);
    if (child == nullptr) {
      Leave();
      continue;
    }
    if (!IsNode(*child)) continue;
    const auto visit = visits_.find(child->Identity());
    if (visit == visits_.end()) {
      Enter(*child);
    } else if (!visit->second.finished) {
      // An unfinished node is still on the stack, so reaching it again closes a cycle.
      const ObjectTable::Entry& entry = EntryOf(*child);
      throw FormatError("reference cycle through object " + std::to_string(entry.id), entry.offset);
    } else {
      top.tallestChild = std::max(top.tallestChild, visit->second.height);
    }
  }
}

void GraphValidator::Enter(const Value& node) {
  if (stack_.size() >= maxDepth_) ThrowTooDeep(node);
  visits_[node.Identity()] = Visit{};
  stack_.push_back({&node, 0, 0});
}

void GraphValidator::Leave() {
  const Frame frame = stack_.back();
  stack_.pop_back();
  const std::size_t height = frame.tallestChild + 1;
  // The stack size alone misses chains through finished nodes: with a limit of 3, a new parent of
  // a node of height 3 gets height 4 and fails here.
  if (height > maxDepth_) ThrowTooDeep(*frame.node);
  visits_[frame.node->Identity()] = Visit{true, height};
  if (!stack_.empty()) stack_.back().tallestChild = std::max(stack_.back().tallestChild, height);
}

void GraphValidator::ThrowTooDeep(const Value& node) const {
  const ObjectTable::Entry& entry = EntryOf(node);
  throw FormatError("objects nest more than " + std::to_string(maxDepth_) + " deep at object " +
                        std::to_string(entry.id),
                    entry.offset);
}

const ObjectTable::Entry& GraphValidator::EntryOf(const Value& node) const {
  return *entryByNode_.at(node.Identity());
}

const Value* GraphValidator::ChildAt(const Value& node, std::size_t index) {
  if (node.IsObject()) {
    const auto& members = node.AsObject().members();
    return index < members.size() ? &members[index].value : nullptr;
  }
  const auto& elements = node.AsArray().elements;
  return index < elements.size() ? &elements[index] : nullptr;
}

}  // namespace grombolt::nrbf
