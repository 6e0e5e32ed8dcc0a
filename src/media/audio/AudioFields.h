#pragma once

// How the audio value types are read from content. Included where a component describes a field
// of these types; kept out of AudioClip.h, which component headers see, for the JSON library.

#include "engine/FieldCodec.h"
#include "media/audio/AudioClip.h"

namespace grombolt {

// A clip is written in content as its name, "Explosion"; null leaves it empty.
template <>
struct FieldCodec<AudioClip> : PlainCopy<AudioClip> {
  static const char* TypeName() { return "sound clip"; }
  static void Read(const Json& j, AudioClip& out, ReadContext& context) {
    if (j.is_null()) {
      out = AudioClip();
      return;
    }
    if (!j.is_string()) ThrowExpected("the name of a sound", j);
    if (!context.world()) throw FieldError("a sound cannot be named here");
    out = AudioClip::Named(*context.world(), j.get<std::string>());
  }
};

}  // namespace grombolt
