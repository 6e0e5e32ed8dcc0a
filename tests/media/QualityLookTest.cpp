/*
 * Renders one small scene in a real window at several quality levels and compares the screenshots.
 * The fixture builds the scene and a folder for the pictures; At switches the level, draws a frame
 * and reads the saved PNG back as bytes. The test then measures how far the pictures lie apart,
 * with no stored reference images. Where no window can be opened the test is skipped.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestWindowOptions.h"
#include "engine/World.h"
#include "media/Media.h"
#include "media/render/Camera.h"
#include "media/render/Light.h"
#include "media/render/MeshRenderer.h"
#include "media/render/Quality.h"
#include "media/sdl/SdlWindow.h"

namespace grombolt {
namespace {

// Three bytes a pixel, row after row. An empty rgb means that the screenshot could not be read.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// A grey ball over a grey floor in a real window (under a virtual display), photographed at the
// quality levels the settings screen offers.
class QualityLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>(WorldSettings{});
    Media::Install(*world, TestWindowOptions(320, 240));
    if (!world->FindSystem<SdlWindow>()) GTEST_SKIP() << "no display to open a window on";
    Object& camera = world->CreateObject("Camera");
    // Six up and six back with a pitch of 45 degrees points the camera straight at the origin,
    // where the ball rests.
    camera.transform().SetPosition({0, 6, -6});
    camera.transform().SetEulerAngles({45, 0, 0});
    camera.AddComponent<Camera>().fieldOfView = 40;
    Object& sun = world->CreateObject("Sun");
    sun.transform().SetEulerAngles({60, 30, 0});
    sun.AddComponent<Light>();
    Object& floor = world->CreateObject("Floor");
    floor.transform().SetLocalScale({20, 0.1f, 20});
    auto& ground = floor.AddComponent<MeshRenderer>();
    ground.castShadows = false;
    ground.material().color = {0.3f, 0.32f, 0.3f, 1};
    Object& ball = world->CreateObject("Ball");
    ball.transform().SetPosition({0, 1.5f, 0});
    ball.transform().SetLocalScale({3, 3, 3});
    auto& look = ball.AddComponent<MeshRenderer>();
    look.mesh = "Sphere";
    look.material().color = {0.55f, 0.55f, 0.6f, 1};
    // The process id keeps test runs at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("grombolt-quality-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The order matters: the level and the request must be in place before the Step that draws the
  // frame and saves it, and the file is read after that.
  Picture At(int level) {
    Quality::Of(*world).SetLevel(level);
    std::string file = (folder / ("level" + std::to_string(level) + ".png")).string();
    Media::RequestScreenshot(*world, file);
    world->Step(1.0 / 60);
    Picture picture;
    int channels = 0;
    // The final 3 makes the loader deliver RGB whatever the file holds, which the size computed
    // below relies on; channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
  }
  // The mean step between matching bytes, from 0 to 255: if a third of the bytes differ by 3, the
  // result is 1. Both pictures need the same size and at least one pixel.
  static double MeanDifference(const Picture& a, const Picture& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) total += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return total / static_cast<double>(a.rgb.size());
  }
  // Takes the highest single colour byte, so the picture must not be empty.
  static int Brightest(const Picture& p) { return *std::max_element(p.rgb.begin(), p.rgb.end()); }

  std::unique_ptr<World> world;
  std::filesystem::path folder;
};

TEST_F(QualityLookTest, LowMediumAndHighLookDifferent) {
  Picture low = At(0);
  Picture medium = At(2);
  Picture high = At(4);
  // Fatal checks, as the measures below can't work on empty pictures.
  ASSERT_FALSE(low.rgb.empty() || medium.rgb.empty() || high.rgb.empty());
  ASSERT_EQ(low.rgb.size(), high.rgb.size());
  EXPECT_GT(MeanDifference(low, medium), 0.5) << "blocks, facets and no shadow";
  EXPECT_GT(MeanDifference(medium, high), 1.0) << "highlights and darker corners";
  EXPECT_GT(Brightest(high), Brightest(medium) + 10) << "a highlight on the ball";
  // Level 4 was drawn in between, so an exact 0 also shows that going back to a level leaves no
  // trace of another.
  EXPECT_EQ(MeanDifference(medium, At(2)), 0) << "a level looks the same each time";
}

}  // namespace
}  // namespace grombolt
