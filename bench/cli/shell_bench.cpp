// Project sections read and written, activation per structure kind, the save question's
// comparison over projects of many sections, and zvr-cli report run as a process over the
// example projects (items per second: reports per second on one core, the benchmark waits
// for each process in turn).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/project_file.h"
#include "foundation/files.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "inputs/activation.h"

extern char** environ;

namespace {

using zvr::TStructureKind;

std::string ProjectFile(TStructureKind kind) {
  const std::string path = zvr::TempFolder() + "/bench-" + std::to_string(static_cast<int>(kind)) + ".zvr";
  zvr::TStructure s;
  zvr::InitStructureFields(s, kind);
  zvr::WriteProjectData(s, kind, 0, path);
  return path;
}

void BM_WriteProjectSection(benchmark::State& state) {
  const auto kind = static_cast<TStructureKind>(state.range(0));
  const std::string path = ProjectFile(kind);
  zvr::TStructure s;
  zvr::InitStructureFields(s, kind);
  for (auto _ : state) zvr::WriteProjectData(s, kind, 0, path);
}
BENCHMARK(BM_WriteProjectSection)->DenseRange(0, 3);

void BM_ReadProjectSection(benchmark::State& state) {
  const auto kind = static_cast<TStructureKind>(state.range(0));
  const std::string path = ProjectFile(kind);
  zvr::TStructure s;
  for (auto _ : state) benchmark::DoNotOptimize(zvr::ReadProjectSection(s, kind, path, 0));
}
BENCHMARK(BM_ReadProjectSection)->DenseRange(0, 3);

// Field set, section read, ranges and the computation of the saved page: page 0 for the
// channels (critical depth), the performance curve of 10 increments for the culverts.
void BM_Activation(benchmark::State& state) {
  const auto kind = static_cast<TStructureKind>(state.range(0));
  const std::string path = ProjectFile(kind);
  for (auto _ : state) {
    zvr::TStructure s;
    int page = 0;
    benchmark::DoNotOptimize(zvr::ActivateStructure(s, kind, path, page));
  }
}
BENCHMARK(BM_Activation)->DenseRange(0, 3);

// A project of the trapezoidal defaults followed by `sections` sections other than the
// structures', two keys each; made afresh, so that runs do not add to each other.
std::string ManySectionsProject(const std::string& name, std::int64_t sections) {
  const std::string path = zvr::TempFolder() + "/" + name;
  std::filesystem::remove(path);
  zvr::TStructure s;
  zvr::InitStructureFields(s, TStructureKind::Trapezoidal);
  zvr::WriteProjectData(s, TStructureKind::Trapezoidal, 0, path);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (std::int64_t i = 0; i < sections; ++i)
    out << "[Section" << i << "]\r\nKey.A=" << i << "\r\nKey.B=x\r\n";
  return path;
}

// The working copy against the project file of the same design: what exit with AutoSave
// off, New and Open compare before they ask "Save changes to <name>?". The time should
// grow with the number of sections, not with its square.
void BM_ProjectDiffersManySections(benchmark::State& state) {
  const std::string working = ManySectionsProject("many-sections.tmp", state.range(0));
  const std::string project = ManySectionsProject("many-sections.ZVR", state.range(0));
  const zvr::TProgramSettings program;
  for (auto _ : state) benchmark::DoNotOptimize(zvr::ProjectDiffers(program, working, project));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectDiffersManySections)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Open's check that every structure section of the chosen file can be read.
void BM_ProjectIsReadableManySections(benchmark::State& state) {
  const std::string path = ManySectionsProject("many-sections.ZVR", state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(zvr::ProjectIsReadable(path));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectIsReadableManySections)
    ->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

int RunCli(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, ZVR_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TExample {
  std::string path, structure;
};

std::vector<TExample> Examples() {
  std::vector<TExample> examples;
  for (const auto& entry : std::filesystem::directory_iterator(ZVR_EXAMPLES)) {
    if (entry.path().extension() != ".ZVR") continue;
    const std::string name = entry.path().filename().string();
    examples.push_back({entry.path().string(), name.substr(0, name.find('-'))});
  }
  return examples;
}

void BM_CliReport(benchmark::State& state) {
  const auto examples = Examples();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& example = examples[i++ % examples.size()];
    if (RunCli({ZVR_CLI, "report", example.path, "--structure", example.structure,
                "--page", "all"}) != 0) {
      state.SkipWithError(("zvr-cli failed on " + example.path).c_str());
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CliReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
