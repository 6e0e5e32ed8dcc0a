/*
 * Builds a share request from the subject line and a picture and sends it to the system's share
 * sheet. ShareAndroidText runs as a routine and asks WriteSharedImage for a copy of the picture,
 * which gets the source path from PicturePath. When either of them yields nothing, the request
 * still goes out with the subject and no picture.
 */
#include "game/services/Share.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/schema.h"
#include "platform/sharing.h"

#ifndef GROMBOLT_STORE_LINK
#error "GROMBOLT_STORE_LINK: the store page, set by the build"
#endif

namespace grombolt {

const std::string Share::AndroidLink = GROMBOLT_STORE_LINK;
const std::string Share::iOSLink;

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A picture is named, never given as a path: only letters, digits, '_' and '-', so that a scene's
// name cannot reach a file outside the game's pictures.
bool IsPlainName(const std::string& name) {
  // The empty name needs its own test because all_of is true for an empty range. The parameter is
  // unsigned char because std::isalnum is undefined for negative values other than EOF.
  // "Promo_1024x500" passes, while "a.b" fails on its dot.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Compares the opening bytes only, and a file that holds nothing beyond the signature is refused.
// The cast matters where plain char is signed: the first byte, 0x89, would otherwise compare as a
// negative number and never match.
bool IsPng(const std::vector<char>& bytes) {
  return bytes.size() > kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin(),
                                                           [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

}  // namespace

void Share::Describe(ComponentKind& kind) {
  kind.Field("subject", &Share::subject)
      .Field("imageName", &Share::imageName)
      .Method("Send", &Share::Send)
      .Method("OnAndroidTextSharingClick", &Share::OnAndroidTextSharingClick)
      .Method("OniOSTextSharingClick", &Share::OniOSTextSharingClick);
}

Routine Share::ShareAndroidText() {
  co_await EndOfFrame();
  ShareRequest request;
  request.type = "image/*";
  request.subject = subject;
  const std::optional<std::filesystem::path> image = WriteSharedImage();
  std::error_code error;
  // The test of `image` comes first so that an empty optional is not dereferenced. The overload
  // with an error code makes a failed check count as no file instead of throwing inside the
  // routine.
  const bool exists = image && std::filesystem::exists(*image, error);
  Log::Info(std::string("File exist : ") + (exists ? "True" : "False"));
  if (exists) request.stream = image;
  ShareSheet::Of(world()).Send(request);
}

std::optional<std::filesystem::path> Share::WriteSharedImage() const {
  const std::optional<std::filesystem::path> picture = PicturePath();
  // With an empty data folder the target would become a relative path, so nothing is written.
  if (!picture || world().dataFolder().empty()) return std::nullopt;
  std::ifstream in(*picture, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that cannot be opened reads as no bytes, so a missing picture also ends here.
  if (!IsPng(bytes)) {
    Log::Warning(object().name() + ": Share: imageName \"" + imageName + "\": " + picture->string() + " is no PNG picture; shared without it");
    return std::nullopt;
  }
  // The name is fixed, so each share writes to the same file and copies do not pile up.
  const std::filesystem::path target = world().dataFolder() / kSharedImageFile;
  try {
    AtomicFile::Write(target, std::as_bytes(std::span(bytes)));
  } catch (const FileWriteError& failure) {
    Log::Warning(object().name() + ": Share: " + failure.what() + "; shared without the picture");
    return std::nullopt;
  }
  return target;
}

std::optional<std::filesystem::path> Share::PicturePath() const {
  if (!IsPlainName(imageName)) {
    Log::Warning(object().name() + ": Share: imageName \"" + imageName + "\" is not a picture's name; shared without it");
    return std::nullopt;
  }
  return world().contentFolder() / "resources/Textures/UI" / (imageName + ".png");
}

}  // namespace grombolt
