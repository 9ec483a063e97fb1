// Record files against plain binary stdio of the same bytes: the text-mode rule should cost
// little over a straight copy, also for records of work-file size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "package/record_file.h"

namespace {

constexpr size_t kRecordSize = 128 * 1024;
constexpr const char* kPath = "/tmp/sorvane-bench-record.dat";

std::string SampleRecord() {
  std::string record(kRecordSize, 'a');
  for (size_t i = 0; i < record.size(); i += 97) {
    record[i] = '\n';  // line feeds scattered as in records with numbers in them
  }
  return record;
}

void RecordFileRoundTrip(benchmark::State& state) {
  std::string record = SampleRecord();
  std::string back(kRecordSize, '\0');
  for (auto _ : state) {
    package::WriteRecordFile(kPath, record.data(), record.size());
    package::ReadRecordFile(kPath, back.data(), back.size());
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordSize * 2));
}

void PlainStdioRoundTrip(benchmark::State& state) {
  std::string record = SampleRecord();
  std::string back(kRecordSize, '\0');
  for (auto _ : state) {
    FILE* out = std::fopen(kPath, "wb");
    std::fwrite(record.data(), 1, record.size(), out);
    std::fclose(out);
    FILE* in = std::fopen(kPath, "rb");
    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), in));
    std::fclose(in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordSize * 2));
}

BENCHMARK(RecordFileRoundTrip);
BENCHMARK(PlainStdioRoundTrip);

}  // namespace

BENCHMARK_MAIN();
