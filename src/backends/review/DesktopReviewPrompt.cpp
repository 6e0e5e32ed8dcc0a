// A desktop build has no store to rate the game in: the request is only logged.

#include "engine/Log.h"
#include "platform/review.h"

namespace grombolt::review {

void RequestReview(bool forced) { Log::Info(forced ? "Review prompt requested (forced)" : "Review prompt requested"); }

}  // namespace grombolt::review
