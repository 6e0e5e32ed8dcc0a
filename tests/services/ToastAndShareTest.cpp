/*
 * Covers the toast overlay and the share button in a headless world. The toast tests step frames
 * of 0.02 s and watch when the overlay shows and hides. The share tests write pictures into the
 * content folder, press the button, and then look at the copied file, the clipboard and the log.
 */
#include <fstream>
#include <string>
#include <vector>

#include "ServicesTest.h"
#include "game/services/OrvalleUtils.h"
#include "game/services/Share.h"
#include "game/services/ToastOverlay.h"
#include "platform/sharing.h"
#include "platform/ui.h"

namespace grombolt::test {
namespace {

class ToastTest : public ServicesTest {
 protected:
  ToastTest() {
    overlay = &PlaceToastOverlay();
    world->Step(0.02);
  }
  ToastOverlay* overlay = nullptr;
};

TEST_F(ToastTest, AToastIsShownFromTheNextTurnOfTheLoopForTwoRealSeconds) {
  EXPECT_FALSE(overlay->isShowing());
  world->time().SetTimeScale(0);  // a paused battle: the toast still goes
  OrvalleUtils::showToastOnUiThread("No ad available!");
  EXPECT_FALSE(overlay->isShowing());  // never in the middle of the caller's step
  world->Step(0.02);
  EXPECT_TRUE(overlay->isShowing());
  EXPECT_EQ(overlay->message->text, "No ad available!");
  // 90 frames are 1.8 s, still inside the two seconds; the 15 after them make 2.1 s, just past.
  for (int i = 0; i < 90; ++i) world->Step(0.02);
  EXPECT_TRUE(overlay->isShowing());
  for (int i = 0; i < 15; ++i) world->Step(0.02);
  EXPECT_FALSE(overlay->isShowing());
}

TEST_F(ToastTest, ANewToastReplacesTheOneShowingAndGetsItsFullTime) {
  overlay->Show("one");
  // Each toast is up for 1.5 s. Had the second kept the first one's end, it would be gone 0.5 s
  // after it appeared.
  for (int i = 0; i < 75; ++i) world->Step(0.02);
  overlay->Show("two");
  for (int i = 0; i < 75; ++i) world->Step(0.02);
  EXPECT_TRUE(overlay->isShowing());
  EXPECT_EQ(overlay->message->text, "two");
}

TEST_F(ToastTest, WithoutAnOverlayTheToastGoesToTheLog) {
  // The fixture's overlay pointer must not be used once its object is destroyed.
  world->Destroy(overlay->object());
  world->Step(0.02);
  LogCapture log;
  OrvalleUtils::showToastOnUiThread("No ad available!");
  world->Step(0.02);
  EXPECT_TRUE(log.Contains("Toast: No ad available!"));
}

class ShareTest : public ServicesTest {
 protected:
  ShareTest() { WritePicture("Promo_1024x500", kPicture); }
  void WritePicture(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(data / "content/resources/Textures/UI");
    std::ofstream(data / "content/resources/Textures/UI" / (name + ".png"), std::ios::binary) << bytes;
  }
  void Press(const std::string& imageName) {
    Share& share = world->CreateObject("ShareButton").AddComponent<Share>();
    share.imageName = imageName;
    world->Step(0.02);
    share.OnAndroidTextSharingClick();
    world->Step(0.02);
  }
  std::string SharedImage() const {
    std::ifstream in(data / "MyImage.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The eight bytes of the PNG signature followed by plain text: the signature is enough for a
  // file to be shared as a picture.
  static inline const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";
};

TEST_F(ShareTest, SharingCopiesThePictureIntoTheDataFolderAndTheInvitationOntoTheClipboard) {
  LogCapture log;
  Press("Promo_1024x500");
  EXPECT_EQ(SharedImage(), kPicture);
  EXPECT_EQ(Clipboard::Of(*world).GetText(), "Join new game " + Share::AndroidLink);
  EXPECT_TRUE(log.Contains("File exist : True"));
  EXPECT_TRUE(log.Contains((data / "MyImage.png").string()));

  // 41 bytes against the new picture's 15, so a copy that did not truncate the old file would
  // leave a tail behind and fail the comparison.
  std::ofstream(data / "MyImage.png", std::ios::binary) << "an older picture, longer than the new one";
  Press("Promo_1024x500");
  EXPECT_EQ(SharedImage(), kPicture);
}

TEST_F(ShareTest, TheGameSharesItsOwnPromotionalPicture) {
  // The folder is read only by Restart, so it is set first.
  contentFolder = GROMBOLT_CONTENT_DIR;
  Restart();
  Press("Promo_1024x500");
  // Only the signature is compared, as the real picture's other bytes are not known here.
  EXPECT_EQ(SharedImage().substr(0, 8), kPicture.substr(0, 8));
}

TEST_F(ShareTest, WithoutAPictureOnlyTheInvitationIsShared) {
  WritePicture("NotAPicture", "plain text");
  // A file with a valid signature in the very folder pictures are taken from. A name such as
  // "../UI/Secret" would lead to it if followed as a path, so the refusal is down to the name and
  // not to a missing file.
  WritePicture("Secret", std::string("\x89PNG\r\n\x1a\n", 8) + "not for sharing");
  for (const char* name : {"Missing", "NotAPicture", "../UI/Secret", "UI/Secret", "", "/tmp/Secret"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    // Cleared so that the invitation left by the previous name cannot pass the check below.
    Clipboard::Of(*world).SetText("");
    Press(name);
    EXPECT_FALSE(std::filesystem::exists(data / "MyImage.png"));
    EXPECT_TRUE(log.Contains("File exist : False"));
    EXPECT_EQ(Clipboard::Of(*world).GetText(), "Join new game " + Share::AndroidLink);
  }
}

}  // namespace
}  // namespace grombolt::test
