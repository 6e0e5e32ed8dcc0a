#pragma once

#include <btBulletDynamicsCommon.h>

namespace grombolt {

class ProjectSettings;

// Lets two bodies meet only when the project's layer table lets their layers touch, never two
// parts of one rigid body, and never two static bodies.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const ProjectSettings& project) : project_(project) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const ProjectSettings& project_;
};

}  // namespace grombolt
