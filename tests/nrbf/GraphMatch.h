#pragma once

#include <gtest/gtest.h>

#include "platform/nrbf.h"

namespace grombolt::nrbf::test {

// Whether two graphs are the same up to node addresses: same kinds, primitives, texts, class
// names, libraries, member names and types, elements, and the same sharing (a node reached twice
// in one graph is reached twice, as one node, in the other).
::testing::AssertionResult GraphsMatch(const Value& expected, const Value& actual);

}  // namespace grombolt::nrbf::test
