/*
 * Judges the look of the user interface by counting pixels in screenshots of a real window. SetUp
 * reads the scene in kScreen into a World; CountPixels draws one frame, loads the picture it wrote
 * and counts the pixels a colour test accepts. The tests change an outline or queue an input event
 * between counts, and the change takes effect in the frame that the next count steps.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentReader.h"
#include "engine/FieldCodec.h"
#include "engine/SceneManager.h"
#include "TestWindowOptions.h"
#include "engine/World.h"
#include "media/Media.h"
#include "media/MediaComponents.h"
#include "media/input/Input.h"
#include "media/sdl/SdlWindow.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

// White text and a button on a white screen, drawn in a real window (under a virtual display).
const char* const kScreen = R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}],
  "children": [
    {"name": "Back", "components": [{"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                    {"kind": "Image", "raycastTarget": false}]},
    {"name": "Title", "components": [{"kind": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [1600, 200]},
                                     {"kind": "Text", "text": "SNOW 3", "fontSize": 120, "bold": true}]},
    {"name": "Play", "components": [{"kind": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [500, 160]},
                                    {"kind": "Image"}, {"kind": "Button"}]}]}]})";

class UiLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>(WorldSettings{});
    // The scene names its components by kind, so the kinds are registered before it is read.
    RegisterMediaComponents(world->registry());
    Media::Install(*world, TestWindowOptions(480, 270));
    if (!world->FindSystem<SdlWindow>()) GTEST_SKIP() << "no display to open a window on";
    World::CreationBatch batch(*world);
    ContentReader(*world, "inline.json").ReadScene(Json::parse(kScreen), *world->scenes().activeScene());
    // The process id keeps test processes that run at the same time from sharing a picture.
    file = (std::filesystem::temp_directory_path() / ("grombolt-ui-" + std::to_string(::getpid()) + ".png")).string();
  }
  void TearDown() override { std::filesystem::remove(file); }

  // Pixels of the next frame that `wanted` picks out.
  int CountPixels(const std::function<bool(int r, int g, int b)>& wanted) {
    // Asked for before the step, because the step draws the frame that is written, and the file is
    // read straight after.
    Media::RequestScreenshot(*world, file);
    world->Step(1.0 / 60);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    // With no readable picture, -1 fails both the checks for exactly 0 and those for more than
    // some number.
    if (!pixels) return -1;
    int count = 0;
    // stbi_load was asked for 3 channels, so pixel i starts at byte 3 * i: pixel 2 is bytes 6, 7
    // and 8.
    for (int i = 0; i < width * height; ++i) count += wanted(pixels[i * 3], pixels[i * 3 + 1], pixels[i * 3 + 2]) ? 1 : 0;
    stbi_image_free(pixels);
    return count;
  }
  // The sum runs to 765: a grey of 99 (297) is dark, one of 100 (300) is not.
  static bool Dark(int r, int g, int b) { return r + g + b < 300; }
  // The selection frame's yellow.
  static bool Yellow(int r, int g, int b) { return r > 200 && g > 160 && b < 140; }

  std::unique_ptr<World> world;
  std::string file;
};

TEST_F(UiLookTest, AnOutlineMakesWhiteTextShowOnWhite) {
  EXPECT_EQ(CountPixels(Dark), 0) << "white on white, no rim";
  Text* title = world->Find("Canvas/Title")->GetComponent<Text>();
  title->outline = {0, 0, 0, 0.9f};
  EXPECT_GT(CountPixels(Dark), 200);
  title->outline = {0, 0, 0, 0};
  EXPECT_EQ(CountPixels(Dark), 0) << "alpha 0 draws none";
}

TEST_F(UiLookTest, TheSelectedButtonHasAFrameAroundIt) {
  // Nothing is selected at first, so the yellow counted after the key press can only come from the
  // selection.
  EXPECT_EQ(CountPixels(Yellow), 0);
  Input::Of(*world).Queue({InputEvent::Type::KeyDown, Key::Down, 0, 0, {}});
  EXPECT_GT(CountPixels(Yellow), 100);
  Input::Of(*world).Queue({InputEvent::Type::MouseMove, Key::A, 0, 0, {3, 3}});
  EXPECT_EQ(CountPixels(Yellow), 0) << "the pointer took over";
}

}  // namespace
}  // namespace grombolt
