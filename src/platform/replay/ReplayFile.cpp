/*
 * Reads a whole replay file into a ReplayFile and writes the records that go into one. Read takes
 * the text line by line: ReplayCodec checks and splits each line, and the current part of the file
 * (magic line, header, body, after the end) decides which records may follow. Parts only move
 * forward, and the Parse helpers check ranges before numbers are narrowed. HeaderText,
 * AnswerRecord and EventRecord are the writing side, so a change to a record's layout must be made
 * in both directions.
 */
#include "platform/replay/ReplayFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/replay/ReplayCodec.h"

namespace engine {
namespace {

// ParseEvent refuses types above this one, so a type placed after kReleaseAll in the enum needs
// this constant moved.
constexpr int kLastEventType = static_cast<int>(InputEvent::Type::kReleaseAll);
// Pixels or stick units; far beyond any screen.
constexpr double kMaxCoordinate = 1e6;
constexpr int64_t kMaxIndex = 1'000'000;
constexpr int kMaxScreenSide = 65536;

// Frames run from 1 to kMaxFrames. The check comes before the narrowing to int, and *frame is left
// alone on failure.
bool ParseFrame(const std::string& text, int* frame) {
  int64_t value = 0;
  if (!ReplayCodec::ParseInt(text, &value) || value < 1 || value > ReplayFile::kMaxFrames) {
    return false;
  }
  *frame = static_cast<int>(value);
  return true;
}

bool ParseSide(const std::string& text, int* side, int minimum) {
  int64_t value = 0;
  if (!ReplayCodec::ParseInt(text, &value) || value < minimum || value > kMaxScreenSide) {
    return false;
  }
  *side = static_cast<int>(value);
  return true;
}

// State hashes have a fixed width: exactly 16 lower-case hex digits fill the 64 bits without
// overflow, so 00000000000000ff is 255 and a shorter spelling is refused.
bool ParseHash(const std::string& text, uint64_t* hash) {
  if (text.size() != 16) return false;
  uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  *hash = value;
  return true;
}

bool ParseEvent(const std::vector<std::string>& f, InputEvent* event) {
  int64_t type = 0;
  int64_t key = 0;
  int64_t index = 0;
  double x = 0.0;
  double y = 0.0;
  // The fields are e FRAME TYPE KEY INDEX X Y, and the caller has already read the first two. The
  // count is tested first, so the reads of f[2] to f[6] stay in range. Numbers are held to their
  // limits before the casts below, and the event is untouched on failure.
  if (f.size() != 7 || !ReplayCodec::ParseInt(f[2], &type) || type < 0 || type > kLastEventType ||
      !ReplayCodec::ParseInt(f[3], &key) || key < 0 || key >= kKeyCodeCount ||
      !ReplayCodec::ParseInt(f[4], &index) || std::abs(index) > kMaxIndex ||
      !ReplayCodec::ParseFloat(f[5], &x) || !ReplayCodec::ParseFloat(f[6], &y) ||
      std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) {
    return false;
  }
  event->type = static_cast<InputEvent::Type>(type);
  event->key = static_cast<KeyCode>(key);
  event->index = static_cast<int>(index);
  event->value = Vector2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

// Reads the header records; false with *why on anything but the records it knows.
bool ReadHeaderRecord(const std::vector<std::string>& f, ReplayFile::Header* header,
                      std::string* why) {
  // A known name with a wrong field count or a bad value falls through to the message at the end.
  // A repeated single value replaces the earlier one, while options, prefs and files add up.
  const std::string& name = f[0];
  if (name == "build" && f.size() == 2) {
    header->buildVersion = f[1];
    return true;
  }
  if (name == "seed" && f.size() == 2) {
    if (ReplayCodec::ParseUnsigned(f[1], &header->seed)) return true;
  } else if (name == "platform" && f.size() == 2) {
    header->platform = f[1];
    return true;
  } else if (name == "window" && f.size() == 3) {
    if (ParseSide(f[1], &header->windowWidth, 0) && ParseSide(f[2], &header->windowHeight, 0)) {
      return true;
    }
  } else if (name == "screen" && f.size() == 3) {
    if (ParseSide(f[1], &header->screenWidth, 1) && ParseSide(f[2], &header->screenHeight, 1)) {
      return true;
    }
  } else if (name == "frames" && f.size() == 2 && f[1] == "variable") {
    header->isVariableFrameTime = true;
    return true;
  } else if (name == "frames" && f.size() == 3 && f[1] == "fixed") {
    double seconds = 0.0;
    if (ReplayCodec::ParseFloat(f[2], &seconds) && seconds > 0.0 &&
        seconds <= ReplayFile::kMaxFrameSeconds) {
      header->isVariableFrameTime = false;
      header->frameSeconds = seconds;
      return true;
    }
  } else if (name == "before" && f.size() == 2) {
    int64_t frames = 0;
    // Body frames must lie above framesBefore and may not pass kMaxFrames, so a value of
    // kMaxFrames would leave no frame to play.
    if (ReplayCodec::ParseInt(f[1], &frames) && frames >= 0 && frames < ReplayFile::kMaxFrames) {
      header->framesBefore = static_cast<int>(frames);
      return true;
    }
  } else if (name == "option" && f.size() == 3) {
    std::string value;
    if (!f[1].empty() && ReplayCodec::FromHex(f[2], &value)) {
      header->options.emplace_back(f[1], value);
      return true;
    }
  } else if (name == "pref" && f.size() == 4 && (f[1] == "i" || f[1] == "s")) {
    PlayerPrefs::Entry entry;
    entry.isString = f[1] == "s";
    int64_t value = 0;
    // The value is read by kind: hex text for s, and for i a decimal that must fit 32 bits before
    // the cast below. For a string entry value stays 0, and so intValue becomes 0.
    if (ReplayCodec::FromHex(f[2], &entry.key) &&
        (entry.isString
             ? ReplayCodec::FromHex(f[3], &entry.stringValue)
             : ReplayCodec::ParseInt(f[3], &value) && value >= INT32_MIN && value <= INT32_MAX)) {
      entry.intValue = static_cast<int32_t>(value);
      header->prefs.push_back(std::move(entry));
      return true;
    }
  } else if (name == "file" && f.size() == 3) {
    ReplayFile::StartFile file;
    if (!ReplayCodec::FromHex(f[1], &file.path) || !ReplayFile::IsSafePath(file.path)) {
      *why = "a file record with a path a replay may not write";
      return false;
    }
    size_t total = 0;
    for (const ReplayFile::StartFile& kept : header->files) {
      if (kept.path == file.path) {
        *why = "two file records of " + file.path;
        return false;
      }
      total += kept.bytes.size();
    }
    // Two hex digits make a byte, so half the field's length is its decoded size: 2000 digits
    // count as 1000 bytes. The limits are applied here, before FromHex builds the contents.
    if (f[2].size() / 2 > ReplayFile::kMaxStartFileBytes ||
        header->files.size() >= ReplayFile::kMaxStartFiles ||
        total + f[2].size() / 2 > ReplayFile::kMaxStartBytes) {
      *why = "more of the data folder than a recording keeps";
      return false;
    }
    if (ReplayCodec::FromHex(f[2], &file.bytes)) {
      header->files.push_back(std::move(file));
      return true;
    }
  }
  *why = "a header record '" + name + "' that this build does not read";
  return false;
}

// n FRAME SEQUENCE METHOD URLHEX STATUS TYPEHEX ERRORHEX BODYHEX
bool ParseAnswer(const std::vector<std::string>& f, int frame, HttpAnswer* answer) {
  int64_t sequence = 0;
  int64_t status = 0;
  std::string body;
  // The URL and body lengths are limited before they are decoded. The strings of answer may be
  // filled in even when a later field fails, so the caller must drop it on false.
  if (f.size() != 9 || !ReplayCodec::ParseInt(f[2], &sequence) || sequence < 1 ||
      (f[3] != "GET" && f[3] != "HEAD") || f[4].size() / 2 > ReplayFile::kMaxUrlBytes ||
      !ReplayCodec::FromHex(f[4], &answer->url) || !ReplayCodec::ParseInt(f[5], &status) ||
      status < 0 || status > 999 || !ReplayCodec::FromHex(f[6], &answer->contentType) ||
      !ReplayCodec::FromHex(f[7], &answer->error) ||
      f[8].size() / 2 > ReplayFile::kMaxAnswerBodyBytes || !ReplayCodec::FromHex(f[8], &body)) {
    return false;
  }
  answer->frame = frame;
  answer->sequence = sequence;
  answer->method = f[3];
  answer->status = static_cast<int>(status);
  answer->body.assign(body.begin(), body.end());
  return true;
}

}  // namespace

// Frame times are stored from the first frame after framesBefore: with framesBefore 100, frame 101
// is index 0. A frame outside the stored times, or a replay with fixed frames, gets
// header.frameSeconds.
double ReplayFile::FrameSeconds(int frame) const {
  const int index = frame - header.framesBefore - 1;
  if (header.isVariableFrameTime && index >= 0 && static_cast<size_t>(index) < frameTimes.size()) {
    return frameTimes[static_cast<size_t>(index)];
  }
  return header.frameSeconds;
}

// The first match wins when the header names an option twice.
std::string ReplayFile::Option(const std::string& name, const std::string& fallback) const {
  for (const auto& [key, value] : header.options) {
    if (key == name) return value;
  }
  return fallback;
}

// Returns true for a complete file and also for one cut off in its body; only the end record sets
// hasEnd to true. On false, *error says why and *out may hold what was read up to then.
bool ReplayFile::Read(const std::string& path, const std::string& expectedBuild, ReplayFile* out,
                      std::string* error) {
  *out = ReplayFile{};
  // With an error code the check does not throw; a path that is missing or cannot be examined
  // counts as no file.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    *error = path + " is not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  // The size is measured and limited before the text is allocated. Binary mode keeps byte counts
  // and line ends as they are in the file.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    *error = path + " is too large for a replay";
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(text.data(), size)) {
    *error = "cannot read " + path;
    return false;
  }

  enum class Part { kMagic, kHeader, kBody, kAfterEnd } part = Part::kMagic;
  size_t start = 0;
  int lineNumber = 0;
  int lastBodyFrame = 0;
  size_t answerBytes = 0;
  std::set<int64_t> sequences;
  out->lastFrame = 0;
  // Returns false itself, so callers can return its result. It captures lineNumber by reference
  // and so names the line being read.
  auto fail = [&](const std::string& why) {
    *error = path + ": line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    ++lineNumber;
    if (newline == std::string::npos) {
      // A last line without its end was cut while being written: the file is truncated there.
      if (part == Part::kBody) break;
      return fail(part == Part::kAfterEnd ? "text after the end record"
                                          : "the file ends inside its header");
    }
    const std::string_view line(text.data() + start, newline - start);
    start = newline + 1;
    if (line.size() > kMaxLineBytes) return fail("a line longer than any record");
    std::string record;
    if (!ReplayCodec::Unseal(line, &record)) {
      // rfind with position 0 tests only the start of the line. A first line that begins with the
      // magic word is reported as a damaged replay, any other as a different kind of file.
      if (part == Part::kMagic && line.rfind(kMagic, 0) != 0) {
        *error = path + " is not a brine replay file";
        return false;
      }
      return fail("damaged (its checksum does not match)");
    }
    const std::vector<std::string> f = ReplayCodec::Fields(record);
    switch (part) {
      case Part::kMagic: {
        int64_t version = 0;
        if (f.size() != 2 || f[0] != kMagic || !ReplayCodec::ParseInt(f[1], &version)) {
          *error = path + " is not a brine replay file";
          return false;
        }
        // Tested before any header record is read, because another format may lay them out
        // differently.
        if (version != kFormatVersion) {
          *error = path + " is a replay of format " + std::to_string(version) +
                   "; this build reads format " + std::to_string(kFormatVersion) +
                   (version < kFormatVersion ? " only (record the session again with it)"
                                             : " only (it comes from a newer brine)");
          return false;
        }
        part = Part::kHeader;
        break;
      }
      case Part::kHeader: {
        // The start record closes the header. A build name is required, but it is compared only
        // when the caller expects one.
        if (f[0] == "start" && f.size() == 1) {
          if (out->header.buildVersion.empty()) return fail("the header names no build");
          if (!expectedBuild.empty() && out->header.buildVersion != expectedBuild) {
            *error = path + " was recorded by brine " + out->header.buildVersion +
                     "; this is brine " + expectedBuild + ", whose game may play it otherwise";
            return false;
          }
          part = Part::kBody;
          out->lastFrame = out->header.framesBefore;
          break;
        }
        std::string why;
        if (!ReadHeaderRecord(f, &out->header, &why)) return fail(why);
        break;
      }
      case Part::kBody: {
        int frame = 0;
        if (f.size() < 2 || !ParseFrame(f[1], &frame)) return fail("a record without its frame");
        // Frames may repeat, since one frame can hold several records, but may not go back. With
        // framesBefore 100 the first allowed frame is 101.
        if (frame < lastBodyFrame || frame <= out->header.framesBefore) {
          return fail("a record of an earlier frame");
        }
        lastBodyFrame = frame;
        const std::string& kind = f[0];
        if (kind == "e") {
          InputEvent event;
          if (!ParseEvent(f, &event)) return fail("a damaged input event");
          std::vector<InputEvent>& frameEvents = out->events[frame];
          if (frameEvents.size() >= kMaxEventsPerFrame) return fail("too many events in a frame");
          frameEvents.push_back(event);
        } else if (kind == "n") {
          HttpAnswer answer;
          if (!ParseAnswer(f, frame, &answer)) return fail("a damaged network answer");
          // The sum runs over the whole file, so many small answers are limited as well as a few
          // large ones.
          answerBytes += answer.body.size() + answer.url.size() + answer.error.size();
          if (answerBytes > kMaxAnswerBytes) return fail("more network answers than it keeps");
          // insert reports false for a sequence number already seen, even in an earlier frame.
          if (!sequences.insert(answer.sequence).second) {
            return fail("two answers to one request");
          }
          out->answers.push_back(std::move(answer));
        } else if (kind == "t" && f.size() == 3) {
          double seconds = 0.0;
          // Times must come one per frame without gaps: with framesBefore 100 and no times yet,
          // only frame 101 fits (1 == 0 + 1). FrameSeconds relies on this to turn a frame into an
          // index. Zero seconds is allowed here, unlike in the header's fixed time.
          if (!out->header.isVariableFrameTime ||
              static_cast<size_t>(frame - out->header.framesBefore) != out->frameTimes.size() + 1 ||
              !ReplayCodec::ParseFloat(f[2], &seconds) || seconds < 0.0 ||
              seconds > kMaxMeasuredFrameSeconds) {
            return fail("a damaged frame time");
          }
          out->frameTimes.push_back(seconds);
        } else if (kind == "p" && f.size() == 3 && (f[2] == "0" || f[2] == "1")) {
          out->pauses[frame] = f[2] == "1";
        } else if (kind == "s" && f.size() == 4) {
          int width = 0;
          int height = 0;
          if (!ParseSide(f[2], &width, 1) || !ParseSide(f[3], &height, 1)) {
            return fail("a damaged screen size");
          }
          out->screens[frame] = {width, height};
        } else if (kind == "h" && f.size() == 3) {
          uint64_t hash = 0;
          if (!ParseHash(f[2], &hash)) return fail("a damaged state hash");
          out->hashes[frame] = hash;
        } else if (kind == "end" && f.size() == 3) {
          if (!ParseHash(f[2], &out->endHash)) return fail("a damaged end record");
          out->hasEnd = true;
          out->endFrame = frame;
          part = Part::kAfterEnd;
        } else {
          return fail("an unknown record '" + kind + "'");
        }
        out->lastFrame = std::max(out->lastFrame, frame);
        break;
      }
      case Part::kAfterEnd:
        return fail("text after the end record");
    }
  }
  if (part == Part::kMagic) {
    *error = path + " is empty, not a brine replay file";
    return false;
  }
  if (part == Part::kHeader) return fail("the file ends inside its header");
  // Only a file with its end record can be held to this: with framesBefore 100 and endFrame 160
  // there must be 60 times.
  if (out->header.isVariableFrameTime && out->hasEnd &&
      out->frameTimes.size() != static_cast<size_t>(out->endFrame - out->header.framesBefore)) {
    return fail("the frame times do not cover every frame");
  }
  return true;
}

// Read needs the magic line first and start last; the order between them is free. The build, the
// platform and option names are written as they are, so a space in one would add a field and Read
// would refuse the record.
std::string ReplayFile::HeaderText(const Header& header) {
  std::vector<std::string> records;
  records.push_back(std::string(kMagic) + " " + std::to_string(kFormatVersion));
  records.push_back("build " + header.buildVersion);
  records.push_back("seed " + std::to_string(header.seed));
  records.push_back("platform " + header.platform);
  records.push_back("window " + std::to_string(header.windowWidth) + " " +
                    std::to_string(header.windowHeight));
  records.push_back("screen " + std::to_string(header.screenWidth) + " " +
                    std::to_string(header.screenHeight));
  records.push_back(header.isVariableFrameTime
                        ? std::string("frames variable")
                        : "frames fixed " + ReplayCodec::Float(header.frameSeconds));
  records.push_back("before " + std::to_string(header.framesBefore));
  for (const auto& [name, value] : header.options) {
    records.push_back("option " + name + " " + ReplayCodec::Hex(value));
  }
  for (const PlayerPrefs::Entry& entry : header.prefs) {
    records.push_back(
        std::string("pref ") + (entry.isString ? "s " : "i ") + ReplayCodec::Hex(entry.key) + " " +
        (entry.isString ? ReplayCodec::Hex(entry.stringValue) : std::to_string(entry.intValue)));
  }
  for (const StartFile& file : header.files) {
    records.push_back("file " + ReplayCodec::Hex(file.path) + " " + ReplayCodec::Hex(file.bytes));
  }
  records.push_back("start");
  std::string text;
  for (const std::string& record : records) text += ReplayCodec::Seal(record) + "\n";
  return text;
}

// The counterpart of ParseAnswer, neither sealed nor ended with a newline. Empty texts become a
// dash, which FromHex turns back into nothing. The method is written plain and must be GET or HEAD
// to be read back.
std::string ReplayFile::AnswerRecord(const HttpAnswer& answer) {
  return "n " + std::to_string(answer.frame) + " " + std::to_string(answer.sequence) + " " +
         answer.method + " " + ReplayCodec::Hex(answer.url) + " " + std::to_string(answer.status) +
         " " + ReplayCodec::Hex(answer.contentType) + " " + ReplayCodec::Hex(answer.error) + " " +
         ReplayCodec::Hex(std::string_view(reinterpret_cast<const char*>(answer.body.data()),
                                           answer.body.size()));
}

// Accepts relative paths split by forward slashes. An empty part or a dot name is refused wherever
// it stands, so /a, a//b and a/../b fail.
bool ReplayFile::IsSafePath(const std::string& path) {
  if (path.empty() || path.size() > 255) return false;
  for (unsigned char c : path) {
    // Bytes from 0x80 up pass, so UTF-8 names are accepted. A backslash is refused because Windows
    // takes it as a separator.
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  size_t start = 0;
  bool isFirst = true;
  // The <= gives a path such as a/ one more round, whose empty name is refused.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    // The store is restored from the pref records, never written over by a file.
    if (isFirst && name.rfind(PlayerPrefs::kFileName, 0) == 0) return false;
    isFirst = false;
    start = slash + 1;
  }
  return true;
}

// Type and key are written as numbers, so renumbering either enum changes what existing recordings
// mean. The record is returned unsealed, in the field order that ParseEvent expects.
std::string ReplayFile::EventRecord(int frame, const InputEvent& event) {
  std::ostringstream record;
  record << "e " << frame << " " << static_cast<int>(event.type) << " "
         << static_cast<int>(event.key) << " " << event.index << " "
         << ReplayCodec::Float(event.value.x) << " " << ReplayCodec::Float(event.value.y);
  return record.str();
}

}  // namespace engine
