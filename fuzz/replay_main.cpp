// Feeds every file of the seed corpora named on the command line (folders or
// files) to the harness once, as libFuzzer would; a violated property aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Declared here because the harness linked with this file defines it; extern "C" must match for
// the names to meet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<char> contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The two iterators pick the vector's range constructor, so the bytes are copied unchanged up
    // to the end of the file. A file that cannot be opened yields an empty vector and is replayed
    // as an input of size 0.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        } else {
            std::fprintf(stderr, "No such corpus: %s\n", argv[i]);
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "No inputs to replay\n");
        return 2;
    }
    for (const fs::path& file : files) {
        std::printf("%s\n", file.string().c_str());
        // abort need not flush stdio, so the name is written out before the harness runs: after a
        // failure the last name printed is the file that caused it.
        std::fflush(stdout);
        const std::vector<char> input = contents(file);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
