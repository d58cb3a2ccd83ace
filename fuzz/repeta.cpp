// Runs a fuzz target once on each file given, or on each file of each
// folder given, without libFuzzer: the ordinary tests pass the seed corpus
// (and every reproducer kept in it) through the targets' checks this way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> fisiere;
  for (int i = 1; i < argc; ++i) {
    const fs::path cale = argv[i];
    if (fs::is_directory(cale)) {
      for (const auto& intrare : fs::directory_iterator(cale))
        if (intrare.is_regular_file()) fisiere.push_back(intrare.path());
    } else if (fs::is_regular_file(cale)) {
      fisiere.push_back(cale);
    } else {
      std::fprintf(stderr, "repeta: %s: no such file or folder\n", argv[i]);
      return 1;
    }
  }
  if (fisiere.empty()) {
    std::fprintf(stderr, "repeta: no input\n");
    return 1;
  }
  for (const fs::path& cale : fisiere) {
    std::ifstream f(cale, std::ios::binary);
    const std::string date{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(date.data()), date.size());
  }
  std::printf("repeta: %zu inputs, every check held\n", fisiere.size());
  return 0;
}
