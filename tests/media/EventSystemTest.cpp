/*
 * Feeds queued touch and mouse events to a canvas of overlapping, masked and draggable elements
 * and checks which of them answers. The fixture loads the screen, runs a frame and attaches
 * listeners that append to shared lists of clicks, stick events and stick positions. The tests
 * give points in canvas units, turn them into pixels, queue the events and step the world before
 * they read the lists. One test also inspects the canvas's draw items, so that what is shown and
 * what can be hit are held to the same mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaWorld.h"
#include "media/input/Input.h"
#include "media/ui/Button.h"
#include "media/ui/Canvas.h"
#include "media/ui/EventTrigger.h"
#include "media/ui/Graphic.h"

namespace grombolt {
namespace {

// Two overlapping buttons (Front drawn over Back), a stick on the right, and a masked panel whose
// wide child sticks out over a button below it. Rectangles are in canvas units around the centre.
const char* const kScreen = R"([{"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}],
  "children": [
    {"name": "Back", "components": [{"kind": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [400, 400]},
                                    {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Front", "components": [{"kind": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [400, 400]},
                                     {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Stick", "components": [{"kind": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [300, 300]},
                                     {"kind": "Image", "sprite": "Circle"}, {"kind": "EventTrigger"}]},
    {"name": "Under", "components": [{"kind": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [900, 100]},
                                     {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Panel", "components": [{"kind": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [200, 100]},
                                     {"kind": "Image"}, {"kind": "Mask", "showMaskGraphic": false}],
     "children": [{"name": "Wide", "components": [{"kind": "RectTransform", "sizeDelta": [800, 100]},
                                                  {"kind": "Image"}, {"kind": "Button"}]}]}]}])";

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media.Read(kScreen);
    media.world->Step(MediaWorld::kFrame);
    for (const char* path : {"Canvas/Back", "Canvas/Front", "Canvas/Under", "Canvas/Panel/Wide"}) {
      // Keeps what follows the last slash, so "Canvas/Panel/Wide" is recorded as "Wide".
      std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
      // The name is captured by value because the loop's string is gone before the first click
      // arrives.
      media.Get<Button>(path).AddListener([this, name] { clicks.push_back(name); });
    }
    auto& stick = media.Get<EventTrigger>("Canvas/Stick");
    for (auto [type, label] : {std::pair{PointerEventType::PointerDown, "down"}, {PointerEventType::Drag, "drag"},
                               {PointerEventType::PointerUp, "up"}}) {
      stick.AddEntry(type, [this, label](const PointerEventData& data) {
        stickEvents.push_back(std::string(label) + " " + std::to_string(data.pointerId));
        stickPositions.push_back(data.position);
      });
    }
  }

  // A point given in canvas units around the screen's centre, in screen pixels.
  Vector2 At(float x, float y) const {
    // With the centre at (480, 270) and a scale factor of 0.5, for example, the point (400, 60)
    // becomes (680, 300).
    const Canvas& canvas = media.Get<Canvas>("Canvas");
    Vector3 centre = canvas.transform().position();
    return {centre.x + x * canvas.scaleFactor(), centre.y + y * canvas.scaleFactor()};
  }
  void Touch(InputEvent::Type type, int finger, Vector2 position) {
    Input::Of(*media.world).Queue({type, Key::A, 0, finger, position});
  }
  void Mouse(InputEvent::Type type, Vector2 position) { Input::Of(*media.world).Queue({type, Key::A, 0, 0, position}); }
  // Press and release are queued for the same frame and must still make a click.
  void Click(Vector2 position) {
    Mouse(InputEvent::Type::MouseDown, position);
    Mouse(InputEvent::Type::MouseUp, position);
    media.world->Step(MediaWorld::kFrame);
  }

  MediaWorld media;
  std::vector<std::string> clicks;
  std::vector<std::string> stickEvents;
  std::vector<Vector2> stickPositions;
};

TEST_F(EventSystemTest, EachFingerGoesToTheTopmostTargetUnderIt) {
  using Type = InputEvent::Type;
  // Back spans x from -500 to -100 and Front from -400 to 0, so -250 lies on both. The finger ids
  // neither start at zero nor follow one another, so the stick's events must carry the finger's
  // own id.
  Touch(Type::TouchDown, 3, At(-250, 0));
  Touch(Type::TouchDown, 7, At(400, 0));
  media.world->Step(MediaWorld::kFrame);
  Touch(Type::TouchMove, 7, At(400, 60));
  // A slight slide that stays on the button must not cost it the click.
  Touch(Type::TouchMove, 3, At(-252, 2));
  media.world->Step(MediaWorld::kFrame);
  Touch(Type::TouchUp, 3, At(-252, 2));
  media.world->Step(MediaWorld::kFrame);
  // The move and the release arrive in one frame; both must be delivered, and in this order.
  Touch(Type::TouchMove, 7, At(400, 90));
  Touch(Type::TouchUp, 7, At(400, 90));
  media.world->Step(MediaWorld::kFrame);

  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"})) << "the button drawn on top takes the overlap";
  // Finger 3 was lifted while finger 7 was still down, and none of its events may show up here.
  EXPECT_EQ(stickEvents, (std::vector<std::string>{"down 7", "drag 7", "drag 7", "up 7"}));
  ASSERT_EQ(stickPositions.size(), 4u);
  // Entry 1 is the first drag and entry 3 the release; positions are compared in screen pixels.
  EXPECT_NEAR(stickPositions[1].y, At(400, 60).y, 1e-3);
  EXPECT_NEAR(stickPositions[3].y, At(400, 90).y, 1e-3);

  // Front begins at -400, so -450 is on Back alone.
  Click(At(-450, 0));
  EXPECT_EQ(clicks.back(), "Back") << "where only the lower button is, it takes the click";
}

TEST_F(EventSystemTest, AMaskClipsWhatItsChildrenShowAndWherePointersHitThem) {
  // Wide reaches 400 units to each side but the panel only 100. The first click lands inside the
  // mask. The second, at 300, is within Wide's rectangle but beyond the mask, so it falls through
  // to Under.
  Click(At(0, 400));
  Click(At(300, 400));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Wide", "Under"})) << "outside the mask the child is not there";

  const Canvas& canvas = media.Get<Canvas>("Canvas");
  Rect panel = media.Get<RectTransform>("Canvas/Panel").screenRect();
  bool wideSeen = false;
  for (const CanvasItem& item : canvas.Items()) {
    EXPECT_NE(&item.graphic->object(), media.world->Find("Canvas/Panel")) << "showMaskGraphic is off";
    if (&item.graphic->object() != media.world->Find("Canvas/Panel/Wide")) continue;
    wideSeen = true;
    // Ends the test here if there is no clip, since the next lines read through it. The clip must
    // match the panel's 200-unit width, not Wide's 800.
    ASSERT_TRUE(item.clip);
    EXPECT_FLOAT_EQ(item.clip->x, panel.x);
    EXPECT_FLOAT_EQ(item.clip->width, panel.width);
  }
  // Without this, the loop's checks on Wide would pass unnoticed if the canvas did not list it.
  EXPECT_TRUE(wideSeen);
}

TEST_F(EventSystemTest, ANonInteractableButtonOrAPressReleasedElsewhereClicksNothing) {
  media.Get<Button>("Canvas/Back").interactable = false;
  // Only Back lies under this point, so no other button could take the click in its place.
  Click(At(-450, 0));
  // Pressed on one button, released on another: no click for either.
  Mouse(InputEvent::Type::MouseDown, At(-250, 0));
  // The frame in between makes the press take effect on Front before the pointer is released over
  // Wide.
  media.world->Step(MediaWorld::kFrame);
  Mouse(InputEvent::Type::MouseUp, At(0, 400));
  media.world->Step(MediaWorld::kFrame);
  // The message is evaluated only when the expectation fails, that is when there is a first click
  // to name.
  EXPECT_TRUE(clicks.empty()) << clicks.front();
}

}  // namespace
}  // namespace grombolt
