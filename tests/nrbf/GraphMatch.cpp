/*
 * Walks two value graphs in step, depth first, and stops at the first difference, which it reports
 * with the path that led there. Two maps filled during the walk record which node of one graph
 * stands for which node of the other. They let a shared node be compared once and expose graphs
 * that hold equal contents but share them differently. Each comparison starts with a fresh
 * matcher, because pairs left from an earlier walk would distort the result.
 */
#include "GraphMatch.h"

#include <string>
#include <unordered_map>

namespace grombolt::nrbf::test {

namespace {

class GraphMatcher {
 public:
  ::testing::AssertionResult Match(const Value& expected, const Value& actual, const std::string& path) {
    // Comes first because the cases below read both values as the kind of `expected`.
    if (expected.kind() != actual.kind()) return Fail(path, expected.Describe() + " vs " + actual.Describe());
    switch (expected.kind()) {
      case Value::Kind::Null: return ::testing::AssertionSuccess();
      case Value::Kind::PrimitiveValue:
        if (expected.AsPrimitive() == actual.AsPrimitive()) return ::testing::AssertionSuccess();
        return Fail(path, "different " + expected.Describe() + " values");
      case Value::Kind::String:
        if (expected.AsString() != actual.AsString()) {
          return Fail(path, "\"" + expected.AsString() + "\" vs \"" + actual.AsString() + "\"");
        }
        // Strings are nodes too: one string used twice does not match two strings with the same
        // text. Primitives have no such check and compare by value alone.
        return MatchIdentity(expected, actual, path);
      case Value::Kind::Object:
      case Value::Kind::Array: return MatchNode(expected, actual, path);
    }
    return Fail(path, "unknown kind");
  }

 private:
  static ::testing::AssertionResult Fail(const std::string& path, const std::string& what) {
    return ::testing::AssertionFailure() << "at " << path << ": " << what;
  }

  // The first meeting pairs the two nodes; every later meeting of either must find the same pair.
  ::testing::AssertionResult MatchIdentity(const Value& expected, const Value& actual, const std::string& path) {
    // try_emplace leaves an existing pair in place, so a later meeting is checked against the
    // first. If A is met twice but its counterparts are X and then Y, the forward map still says X
    // and the match fails. If A and then B both meet X, only the backward map notices, which is
    // why both are kept.
    const auto [forward, addedForward] = partner_.try_emplace(expected.Identity(), actual.Identity());
    const auto [backward, addedBackward] = reversePartner_.try_emplace(actual.Identity(), expected.Identity());
    if (forward->second != actual.Identity() || backward->second != expected.Identity()) {
      return Fail(path, "sharing differs");
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult MatchNode(const Value& expected, const Value& actual, const std::string& path) {
    // Has to be read before MatchIdentity adds the pair; afterwards each node would count as seen
    // and its contents would go uncompared. Returning early for a seen node also keeps the walk
    // finite should a graph contain a cycle.
    const bool seen = partner_.contains(expected.Identity());
    if (auto identity = MatchIdentity(expected, actual, path); !identity || seen) return identity;
    return expected.IsObject() ? MatchObject(expected.AsObject(), actual.AsObject(), path)
                               : MatchArray(expected.AsArray(), actual.AsArray(), path);
  }

  ::testing::AssertionResult MatchObject(const ClassObject& expected, const ClassObject& actual,
                                         const std::string& path) {
    if (expected.name() != actual.name() || expected.library() != actual.library()) {
      return Fail(path, expected.name() + " vs " + actual.name());
    }
    if (expected.members().size() != actual.members().size()) return Fail(path, "member counts differ");
    // Members are compared by position, so the same members in another order do not match. The
    // size check above keeps the index valid in both.
    for (std::size_t i = 0; i < expected.members().size(); ++i) {
      const Member& want = expected.members()[i];
      const Member& got = actual.members()[i];
      const std::string memberPath = path + "." + want.name;
      if (want.name != got.name || !(want.type == got.type)) return Fail(memberPath, "member differs");
      if (auto match = Match(want.value, got.value, memberPath); !match) return match;
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult MatchArray(const ArrayObject& expected, const ArrayObject& actual,
                                        const std::string& path) {
    if (!(expected.elementType == actual.elementType)) return Fail(path, "element types differ");
    if (expected.elements.size() != actual.elements.size()) return Fail(path, "lengths differ");
    for (std::size_t i = 0; i < expected.elements.size(); ++i) {
      if (auto match = Match(expected.elements[i], actual.elements[i], path + "[" + std::to_string(i) + "]");
          !match) {
        return match;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Keyed by node address, which identifies a node only while both graphs are alive; the caller
  // holds them for the whole walk.
  std::unordered_map<const void*, const void*> partner_;
  std::unordered_map<const void*, const void*> reversePartner_;
};

}  // namespace

::testing::AssertionResult GraphsMatch(const Value& expected, const Value& actual) {
  // Paths grow from this word, as in "root._items[3].name".
  return GraphMatcher().Match(expected, actual, "root");
}

}  // namespace grombolt::nrbf::test
