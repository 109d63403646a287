// Saving and loading a worst-case picture through the file layer: every pixel
// of the 640 x 342 page its own run, 218,881 records of 8 bytes with the
// header. Record by record against the bulk paths, each save committed by
// CloseFile as a real one is (its fsync included), beside the same bytes
// written with one write(2), and with the write, fsync and rename of a safe
// save and nothing else.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace {

constexpr int kRecordBytes = 8;
constexpr int64_t kRecords = 640 * 342 + 1;

std::vector<uint8_t> WorstCasePicture() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kRecords * kRecordBytes));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 8);
  return bytes;
}

// A surface that counts reported errors, and the place the picture goes.
struct FileBench {
  testing_support::ScratchFolder folder{"surface-bench"};
  surface::Surface s;
  int errors = 0;
  std::string name;
  std::vector<uint8_t> picture = WorstCasePicture();

  FileBench() {
    surface::InitSurface(s);
    s.on_error = [this](int) { ++errors; };
    name = folder.path + "/WORST.EGA";
  }
  // True when something failed; the benchmark then stops with a message.
  bool Failed(benchmark::State& state) {
    if (folder.path.empty()) state.SkipWithError("no temporary folder");
    if (errors > 0) state.SkipWithError("the file layer reported an error");
    return folder.path.empty() || errors > 0;
  }
};

void SetBytes(benchmark::State& state, const FileBench& b) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.picture.size()));
}

void BM_SavePictureRecordByRecord(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::RandomNew, kRecordBytes);
    const std::span<const uint8_t> all(b.picture);
    for (int64_t r = 0; r < kRecords; ++r)
      surface::PutRecord(b.s, f, r + 1, all.subspan(static_cast<size_t>(r * kRecordBytes), kRecordBytes));
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureRecordByRecord)->Unit(benchmark::kMillisecond);

// As a picture writer streaming its records: one run of records in one call.
void BM_SavePictureAsOneRecordRun(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::RandomNew, kRecordBytes);
    surface::PutRecords(b.s, f, 1, b.picture);
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureAsOneRecordRun)->Unit(benchmark::kMillisecond);

void BM_SavePictureAsWholeFile(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::WriteFileBytes(b.s, b.name, b.picture);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureAsWholeFile)->Unit(benchmark::kMillisecond);

// Writes the bytes with one write(2) into `path`, made anew.
bool WriteOnce(const std::string& path, const std::vector<uint8_t>& bytes, bool commit) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (commit) ok = fsync(fd) == 0 && ok;
  return close(fd) == 0 && ok;
}

void BM_WriteSyscallOfSameBytes(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    if (!WriteOnce(b.name, b.picture, false)) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  SetBytes(state, b);
}
BENCHMARK(BM_WriteSyscallOfSameBytes)->Unit(benchmark::kMillisecond);

// The least a save that never leaves half a file can do: write beside, fsync, rename over.
void BM_WriteFsyncRenameOfSameBytes(benchmark::State& state) {
  FileBench b;
  const std::string beside = b.name + ".new";
  for (auto _ : state) {
    if (!WriteOnce(beside, b.picture, true) || std::rename(beside.c_str(), b.name.c_str()) != 0) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  SetBytes(state, b);
}
BENCHMARK(BM_WriteFsyncRenameOfSameBytes)->Unit(benchmark::kMillisecond);

void BM_LoadPictureRecordByRecord(benchmark::State& state) {
  FileBench b;
  surface::WriteFileBytes(b.s, b.name, b.picture);
  std::vector<uint8_t> got(b.picture.size());
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::Random, kRecordBytes);
    const std::span<uint8_t> all(got);
    for (int64_t r = 0; r < kRecords; ++r)
      surface::GetRecord(b.s, f, r + 1, all.subspan(static_cast<size_t>(r * kRecordBytes), kRecordBytes));
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  if (got != b.picture) state.SkipWithError("the picture read back differs");
  SetBytes(state, b);
}
BENCHMARK(BM_LoadPictureRecordByRecord)->Unit(benchmark::kMillisecond);

void BM_LoadPictureAsWholeFile(benchmark::State& state) {
  FileBench b;
  surface::WriteFileBytes(b.s, b.name, b.picture);
  std::vector<uint8_t> got;
  for (auto _ : state) {
    surface::ReadFileBytes(b.s, b.name, got);
    if (b.Failed(state)) break;
  }
  if (got != b.picture) state.SkipWithError("the picture read back differs");
  SetBytes(state, b);
}
BENCHMARK(BM_LoadPictureAsWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
