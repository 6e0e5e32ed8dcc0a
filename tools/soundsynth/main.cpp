// soundsynth OUTPUT_DIR: writes the game's sounds as WAV files into OUTPUT_DIR.
#include <exception>
#include <filesystem>
#include <iostream>

#include "Synth.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: soundsynth OUTPUT_DIR\n";
    // Wrong usage returns 2, to tell it apart from a failed run, which returns 1.
    return 2;
  }
  try {
    std::filesystem::path folder = argv[1];
    // Creates missing parents too and accepts an existing folder; the file stream would not create
    // one.
    std::filesystem::create_directories(folder);
    for (const soundsynth::Sound& sound : soundsynth::Synth::All()) {
      soundsynth::WavWriter::Write(folder / (sound.name + ".wav"), sound.samples);
    }
  } catch (const std::exception& e) {
    std::cerr << "soundsynth: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
