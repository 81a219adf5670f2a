// Recorded sessions: the files `brine --replay` is handed, from a player's bug report or a
// download. Beyond not crashing: a file that is read holds only what the player can play —
// frames in range, no frame with more events than a frame may carry, a frame time for every
// frame of a variable-time recording that has one, a frame count that covers every record, files
// whose paths stay inside a data folder, and network answers within the recording's caps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "support/FuzzCheck.h"
#include "support/FuzzFolder.h"

namespace {

using engine::ReplayFile;

void CheckReadFile(const ReplayFile& file) {
  fuzz::FuzzCheck::That(file.FrameCount() >= 0, "a read file has no negative frame count");
  fuzz::FuzzCheck::That(file.FrameCount() <= ReplayFile::kMaxFrames, "frames stay in bounds");
  for (const auto& [frame, events] : file.events) {
    fuzz::FuzzCheck::That(frame >= 1 && frame <= file.lastFrame, "events name frames in range");
    fuzz::FuzzCheck::That(events.size() <= ReplayFile::kMaxEventsPerFrame,
                          "no frame carries more events than a frame may");
  }
  for (double seconds : file.frameTimes) {
    fuzz::FuzzCheck::That(
        std::isfinite(seconds) && seconds >= 0.0 && seconds <= ReplayFile::kMaxMeasuredFrameSeconds,
        "frame times are real frame lengths");
  }
  size_t fileBytes = 0;
  for (const ReplayFile::StartFile& kept : file.header.files) {
    fuzz::FuzzCheck::That(ReplayFile::IsSafePath(kept.path), "files stay inside the data folder");
    fileBytes += kept.bytes.size();
  }
  fuzz::FuzzCheck::That(fileBytes <= ReplayFile::kMaxStartBytes, "files within the caps");
  for (const engine::HttpAnswer& answer : file.answers) {
    fuzz::FuzzCheck::That(answer.body.size() <= ReplayFile::kMaxAnswerBodyBytes &&
                              answer.sequence >= 1 && answer.frame >= 1 &&
                              answer.frame <= file.lastFrame,
                          "answers within the caps, to requests and frames that can be");
  }
  for (int frame = 1; frame <= file.FrameCount() && frame <= 64; ++frame) {
    const double seconds = file.FrameSeconds(frame);
    fuzz::FuzzCheck::That(std::isfinite(seconds) && seconds >= 0.0,
                          "every frame to play has a usable length");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::FuzzFolder::Path() + "/input.rec";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::FuzzCheck::That(static_cast<bool>(out), "the scratch folder takes the input");
  }
  ReplayFile file;
  std::string error;
  const bool isRead = ReplayFile::Read(path, "", &file, &error);
  fuzz::FuzzCheck::That(isRead == error.empty(), "a refused file says why, a read one does not");
  if (isRead) CheckReadFile(file);
  return 0;
}
