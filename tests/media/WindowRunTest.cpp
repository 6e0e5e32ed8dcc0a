#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RunProgram.h"

namespace grombolt {
namespace {

// Runs the examples' binary (the game's application with the demo kinds) in a virtual display.
RunResult Grombolt(const std::string& arguments) {
  return RunProgram(std::string("xvfb-run -a -s '-screen 0 1920x1080x24' ") + GROMBOLT_BINARY + " " + arguments);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The real binary in a virtual display: one run of the demo scene, driven by a script, checked
// through its log and its screenshot.
class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("grombolt-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The info lines of the run, which go to the log file only.
  std::string Logged() const {
    std::ifstream log(folder_ / "data" / "log.txt");
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path folder_;
};

TEST_F(WindowRunTest, DemoDrawsClicksAndDragsAt720p) {
  std::ofstream(folder_ / "script.txt") << "0.1 click 1150 655\n"
                                           "0.2 pointer down 173 173\n"
                                           "0.3 pointer move 200 180\n"
                                           "0.4 pointer move 240 190\n"
                                           "0.5 pointer up 240 190\n";
  std::string shot = (folder_ / "shot.png").string();
  RunResult run = Grombolt("--scene MediaDemo --window 1280x720 --frames 40 --data " + (folder_ / "data").string() +
                     " --input-script " + (folder_ / "script.txt").string() + " --screenshot " + shot);
  ASSERT_EQ(run.status, 0) << run.output;
  std::string logged = Logged();
  EXPECT_EQ(Count(logged, "Play clicked"), 1u) << logged;
  EXPECT_NE(logged.find("Pad pressed at (173.0, 173.0)\n"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Pad dragged at (200.0, 180.0)\n[info] Pad dragged at (240.0, 190.0)\n[info] Pad released at (240.0, 190.0)"),
            std::string::npos)
      << logged;

  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int yFromBottom) {
    const unsigned char* p = pixels + ((h - 1 - yFromBottom) * w + x) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The swatch in the top-left corner, drawn exactly as given.
  EXPECT_EQ(at(40, 680), (std::array<int, 3>{255, 0, 255}));
  // The red marker where the camera says it is (read from the log), lit.
  float mx = 0;
  float my = 0;
  auto line = logged.find("Marker on screen at (");
  ASSERT_NE(line, std::string::npos);
  ASSERT_EQ(std::sscanf(logged.c_str() + line, "Marker on screen at (%f, %f)", &mx, &my), 2);
  auto marker = at(static_cast<int>(mx), static_cast<int>(my) + 10);
  EXPECT_GT(marker[0], 150);
  EXPECT_LT(marker[1], 80);
  // Green ground away from everything.
  auto ground = at(640, 150);
  EXPECT_GT(ground[1], ground[0]);
  EXPECT_GT(ground[1], ground[2]);
  // The health bar is filled over its left two thirds only, and the reload ring, filled clockwise
  // from the top for 70 %, covers its right side but not its left (canvas scaled by 2/3).
  EXPECT_GT(at(482, 680)[1], 180);
  EXPECT_LT(at(798, 680)[1], 120);
  auto ringRight = at(1199, 133);
  auto ringLeft = at(1094, 133);
  EXPECT_GT(ringRight[2], 220);
  EXPECT_LT(ringRight[0], 120);
  EXPECT_LT(ringLeft[2], 150) << "the unfilled part of the ring shows the ground";
  stbi_image_free(pixels);
}

TEST_F(WindowRunTest, HeadlessNeedsNoDisplay) {
  RunResult run = Grombolt("--headless --scene MediaDemo --frames 5 --data " + (folder_ / "data").string());
  EXPECT_EQ(run.status, 0) << run.output;
  std::string command = std::string("env -u DISPLAY SDL_AUDIODRIVER=none ") + GROMBOLT_BINARY +
                        " --headless --scene MediaDemo --frames 5 --data " + (folder_ / "data2").string() + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace grombolt
