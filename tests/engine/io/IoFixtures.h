#pragma once
// Local fixtures for the io tests: a fresh data folder per test and captured log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"

namespace tv::testing {

class LogCapture {
 public:
  LogCapture() {
    id_ = Debug::AddSink([this](LogLevel level, std::string_view line) {
      lines.emplace_back(line);
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LogCapture() { Debug::RemoveSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  void Clear() {
    lines.clear();
    errors.clear();
  }
  std::vector<std::string> lines;
  std::vector<std::string> errors;

 private:
  int id_ = 0;
};

class TempDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tv-io-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    DataFolder::Set(dir);
    SetWriteFault(WriteFault::None);
    PlayerPrefs::Reset();
  }
  void TearDown() override {
    SaveWriter::Finish();  // nothing of this test still on its way into a folder about to go
    SetWriteFault(WriteFault::None);
    PlayerPrefs::Reset();
    Debug::OpenLogFile({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Files in the folder whose name starts with `prefix`, other than the log.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }

  std::filesystem::path dir;
};

}  // namespace tv::testing
