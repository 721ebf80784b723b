// A driver for the fuzz targets without libFuzzer, for builds by any compiler (CI's sanitizer
// build): it runs every input of the folders given once, then random mutations of them until the
// time is up. No coverage guides it; scripts/fuzz's clang build does the long, guided runs. It
// takes the libFuzzer flags scripts/fuzz passes (-name=value; those it has no use for are ignored)
// and prints the same final count, so the script runs either kind of target.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Input = std::vector<uint8_t>;

// What a fault's handler writes out: the input under test, and where. Set before each run and read
// from signal handlers, so kept in plain storage.
const Input* s_current = nullptr;
char s_artifact[4096] = "";
unsigned s_timeoutSeconds = 0;

void writeAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, at, size);
        if (written <= 0) return;
        at += written;
        size -= static_cast<size_t>(written);
    }
}

void say(const char* text) { writeAll(STDERR_FILENO, text, std::strlen(text)); }

// Async-signal-safe: open, write and close only.
void saveCurrent(const char* kind)
{
    if (s_current == nullptr || s_artifact[0] == '\0') return;
    char path[sizeof s_artifact + 16];
    const size_t length = std::strlen(s_artifact);
    std::memcpy(path, s_artifact, length);
    std::memcpy(path + length, kind, std::strlen(kind) + 1);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    writeAll(fd, s_current->data(), s_current->size());
    close(fd);
    say("==fuzz== the input is in ");
    say(path);
    say("\n");
}

// Sanitizer reports end here, before the process dies.
void onDeath() { saveCurrent("crash"); }

void onAbort(int signal)
{
    saveCurrent("crash");
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void onAlarm(int)
{
    say("==fuzz== ALARM: one input ran past the time limit\n");
    saveCurrent("timeout");
    _exit(70);
}

// "-name=value" flags, as libFuzzer spells them.
struct Options
{
    double seconds = 0;
    unsigned timeout = 25;
    unsigned long long seed = 0;
    size_t maxLength = 0;
    bool finalStats = false;
    bool closeStdout = false;
    std::vector<std::string> folders;
};

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.empty() || argument[0] != '-') {
            options.folders.push_back(argument);
            continue;
        }
        const size_t equals = argument.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = argument.substr(1, equals - 1);
        const std::string value = argument.substr(equals + 1);
        const char* text = value.c_str();
        if (name == "max_total_time") options.seconds = std::strtod(text, nullptr);
        else if (name == "timeout") options.timeout = static_cast<unsigned>(std::strtoul(text, nullptr, 10));
        else if (name == "seed") options.seed = std::strtoull(text, nullptr, 10);
        else if (name == "max_len") options.maxLength = std::strtoul(text, nullptr, 10);
        else if (name == "print_final_stats") options.finalStats = value == "1";
        else if (name == "close_fd_mask") options.closeStdout = (std::strtoul(text, nullptr, 10) & 1) != 0;
        else if (name == "artifact_prefix" && value.size() < sizeof s_artifact - 1)
            std::memcpy(s_artifact, value.c_str(), value.size() + 1);
    }
    return options;
}

// The regular files of a folder, or the path itself when it is a file, sorted by name.
void readInputs(const std::string& path, std::vector<Input>& inputs)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    std::vector<std::string> files;
    if (S_ISREG(info.st_mode)) {
        files.push_back(path);
    } else if (DIR* folder = opendir(path.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string file = path + "/" + entry->d_name;
            if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(file);
        }
        closedir(folder);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

class Mutator
{
public:
    Mutator(unsigned long long seed, const std::vector<Input>& corpus, size_t maxLength)
        : m_random(seed), m_corpus(corpus), m_maxLength(maxLength)
    {
    }

    // One to five changes to a copy of a corpus input.
    Input next()
    {
        Input input = m_corpus[below(m_corpus.size())];
        const size_t changes = 1 + below(5);
        for (size_t i = 0; i < changes; ++i) change(input);
        if (input.size() > m_maxLength) input.resize(m_maxLength);
        return input;
    }

private:
    size_t below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(m_random() % bound); }

    void change(Input& input)
    {
        static constexpr uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0x10, 0x40, 0xfe};
        switch (below(8)) {
        case 0:  // one bit
            if (!input.empty()) input[below(input.size())] ^= static_cast<uint8_t>(1u << below(8));
            break;
        case 1:  // one byte, anything
            if (!input.empty()) input[below(input.size())] = static_cast<uint8_t>(m_random());
            break;
        case 2:  // a run of bytes of a telling value (lengths, counts, signs)
            if (!input.empty()) {
                const size_t at = below(input.size());
                const size_t length = std::min<size_t>(1 + below(4), input.size() - at);
                std::fill_n(input.begin() + static_cast<std::ptrdiff_t>(at), length, kInteresting[below(std::size(kInteresting))]);
            }
            break;
        case 3:  // bytes inserted
        {
            const size_t at = below(input.size() + 1);
            Input bytes(1 + below(16));
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(m_random());
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
            break;
        }
        case 4:  // a range erased
            if (!input.empty()) {
                const size_t at = below(input.size());
                const size_t length = 1 + below(std::min<size_t>(input.size() - at, 64));
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + length));
            }
            break;
        case 5:  // a range copied over another part of the input
            if (input.size() > 1) {
                const size_t from = below(input.size());
                const size_t to = below(input.size());
                const size_t length = 1 + below(std::min(input.size() - std::max(from, to), size_t{32}));
                std::memmove(input.data() + to, input.data() + from, length);
            }
            break;
        case 6:  // the start of this input, the rest of another
        {
            const Input& other = m_corpus[below(m_corpus.size())];
            const size_t keep = below(input.size() + 1);
            const size_t from = below(other.size() + 1);
            input.resize(keep);
            input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        default:  // cut short
            input.resize(below(input.size() + 1));
            break;
        }
    }

    std::mt19937_64 m_random;
    const std::vector<Input>& m_corpus;
    size_t m_maxLength;
};

void runOne(const Input& input)
{
    s_current = &input;
    if (s_timeoutSeconds > 0) alarm(s_timeoutSeconds);
    // A copy the size of the input: reading past it is a fault the sanitizer sees.
    uint8_t* copy = new uint8_t[input.size() + (input.empty() ? 1 : 0)];
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    delete[] copy;
    if (s_timeoutSeconds > 0) alarm(0);
    s_current = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = readOptions(argc, argv);
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    if (options.closeStdout) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    __sanitizer_set_death_callback(onDeath);
    signal(SIGABRT, onAbort);
    signal(SIGALRM, onAlarm);
    s_timeoutSeconds = options.timeout;

    std::vector<Input> corpus;
    for (const std::string& folder : options.folders) readInputs(folder, corpus);
    if (corpus.empty()) corpus.emplace_back();
    size_t largest = 0;
    for (const Input& input : corpus) largest = std::max(largest, input.size());
    const size_t maxLength = options.maxLength > 0 ? options.maxLength : std::max<size_t>(4096, largest);

    unsigned long long runs = 0;
    for (const Input& input : corpus) {
        runOne(input);
        ++runs;
    }
    // The seed is printed so that a finding's run can be repeated with -seed.
    const unsigned long long seed =
        options.seed != 0 ? options.seed
                          : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::fprintf(stderr, "==fuzz== %zu inputs replayed; mutating with -seed=%llu\n", corpus.size(), seed);
    Mutator mutator(seed, corpus, maxLength);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
    while (std::chrono::steady_clock::now() < end) {
        const Input input = mutator.next();
        runOne(input);
        ++runs;
    }
    if (options.finalStats) std::fprintf(stderr, "stat::number_of_executed_units: %llu\n", runs);
    return 0;
}
