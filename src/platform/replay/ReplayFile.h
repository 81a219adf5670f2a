#pragma once
// A recorded session as data, and the reader of its file. The recorder (ReplayRecorder) writes
// the file, the player (ReplayPlayer) plays what Read returns.
//
// The file is text, one record a line, each line sealed with the CRC-32 of its text
// (ReplayCodec), so damage is found on the line where it is:
//   BRINE-REPLAY 2                 magic and format version (first line)
//   build 0.1.0                    the version of the brine that recorded it
//   seed 5                         the seed of engine::Random
//   platform desktop               desktop, android or iphone
//   window 1280 720                the window's drawable size (0 0: headless)
//   screen 1280 720                the UI's screen size at the first frame
//   frames fixed 0x1.111p-6        every frame is this long (headless), or
//   frames variable                each frame's real time follows in a t record
//   before FRAMES                  frames the application ran before the recording began (its
//                                  own start-up); the first recorded frame is FRAMES + 1
//   option NAME HEX                a setting of the application that started the session
//   pref i KEYHEX VALUE            the stored progress at the start, one key a line
//   pref s KEYHEX VALUEHEX
//   file PATHHEX BYTESHEX          a file of the data folder that the session read from its
//                                  start (an older save, a cache), by its path in the folder
//   start                          the end of the header
//   t FRAME SECONDS                the real time of a frame (variable frame time)
//   e FRAME TYPE KEY INDEX X Y     an input event of a frame (InputEvent's fields)
//   p FRAME 0|1                    the application went to the background (1) or came back
//   s FRAME WIDTH HEIGHT           the screen size changed before the frame
//   n FRAME SEQUENCE METHOD URLHEX STATUS TYPEHEX ERRORHEX BODYHEX
//                                  an answer of the network (HttpAnswer) published at the
//                                  frame: the request's sequence number and method, its URL,
//                                  the HTTP status, content type, error text and body
//   h FRAME HASH                   StateHash of the world at the end of the frame (with what
//                                  else the recorder was given to fold in, the game's stored
//                                  progress), once every second of game time
//   end FRAME HASH                 the last frame and the final StateHash
// Frames count from 1 (Time::frameCount); body records come in frame order. Format 1 (before
// answers and files were kept) is refused like any other format.
//
// Contract of Read: the file is outside input and is checked, never trusted: sizes, counts,
// ranges, order and every checksum. A file that is not a replay, of another format version or
// of another build, or with any damaged line is refused with a message. A file that stops
// before its end record (the recording process died, the file was cut) is read up to its last
// whole line and marked truncated; one cut inside its header is refused.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/net/HttpAnswer.h"
#include "platform/storage/PlayerPrefs.h"

namespace engine {

class ReplayFile {
 public:
  static constexpr const char* kMagic = "BRINE-REPLAY";
  static constexpr int kFormatVersion = 2;
  // Bounds that no real session comes near; beyond them a file is taken as damaged.
  static constexpr int kMaxFrames = 50'000'000;
  static constexpr size_t kMaxEventsPerFrame = 4096;
  static constexpr size_t kMaxFileBytes = size_t{1} << 30;
  static constexpr size_t kMaxLineBytes = size_t{1} << 20;
  // Seconds of a fixed step; a step longer than this is no frame the loop would run.
  static constexpr double kMaxFrameSeconds = 10.0;
  // Seconds of a measured frame. It lasts as long as the machine left the game unrun (a loaded
  // machine, a stopped process, a suspended laptop), so any length is one the recorder may
  // write; the bound only keeps the engine's clocks finite.
  static constexpr double kMaxMeasuredFrameSeconds = 1e9;
  // What a recording keeps of the data folder and of the network, so that it stays a file one
  // can send: the recorder leaves out (and logs) what does not fit, the reader refuses it.
  static constexpr size_t kMaxStartFileBytes = size_t{256} << 10;
  static constexpr size_t kMaxStartFiles = 64;
  static constexpr size_t kMaxStartBytes = size_t{2} << 20;
  static constexpr size_t kMaxAnswerBodyBytes = size_t{256} << 10;
  static constexpr size_t kMaxAnswerBytes = size_t{8} << 20;
  static constexpr size_t kMaxUrlBytes = 4096;

  struct StartFile {
    // Relative to the data folder, '/' between folders (IsSafePath).
    std::string path;
    std::string bytes;
  };

  struct Header {
    std::string buildVersion;
    uint64_t seed = 0;
    std::string platform = "desktop";
    int windowWidth = 0;
    int windowHeight = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool isVariableFrameTime = false;
    // Real seconds of every frame when the frame time is fixed.
    double frameSeconds = 1.0 / 60.0;
    int framesBefore = 0;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<PlayerPrefs::Entry> prefs;
    std::vector<StartFile> files;
  };

  Header header;
  std::map<int, std::vector<InputEvent>> events;
  // Variable frame time: the real seconds of frame n at index n - framesBefore - 1.
  std::vector<double> frameTimes;
  std::map<int, bool> pauses;
  std::map<int, std::pair<int, int>> screens;
  std::map<int, uint64_t> hashes;
  // In the order they were published.
  std::vector<HttpAnswer> answers;
  bool hasEnd = false;
  int endFrame = 0;
  uint64_t endHash = 0;
  // The highest frame any record names (the frames before the recording at least).
  int lastFrame = 0;

  bool isTruncated() const { return !hasEnd; }
  // Frames to play: all of them, or as far as a truncated file goes.
  int FrameCount() const { return hasEnd ? endFrame : lastFrame; }
  // Real seconds of frame (from 1); the fixed frame time past the recorded ones.
  double FrameSeconds(int frame) const;
  // The value of an option, or fallback.
  std::string Option(const std::string& name, const std::string& fallback = "") const;

  // False with *error saying why (see the contract). expectedBuild empty: any build.
  static bool Read(const std::string& path, const std::string& expectedBuild, ReplayFile* out,
                   std::string* error);
  // The header's lines, sealed, each with its line end.
  static std::string HeaderText(const Header& header);
  // One body record of an event, unsealed.
  static std::string EventRecord(int frame, const InputEvent& event);
  // One body record of a network answer, unsealed.
  static std::string AnswerRecord(const HttpAnswer& answer);
  // A path a replay may write inside its data folder: relative, '/' between names, no "." or
  // ".." names, no control characters or backslashes, and not the preference store's files.
  static bool IsSafePath(const std::string& path);
};

}  // namespace engine
