#pragma once

// The store's in-app review prompt.

namespace grombolt::review {

// Asks the platform to show its review prompt; the platform may decline unless `forced`.
// Throws std::runtime_error when the prompt cannot be reached.
void RequestReview(bool forced);

}  // namespace grombolt::review
