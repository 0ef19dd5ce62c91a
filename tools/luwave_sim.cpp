// luwave-sim: prints a renderer's simulated geometry frame by frame, without GL.
//
//   luwave-sim --renderer NAME --size WxH --frames N [--every K] [--event SPEC]...
//
// NAME is original, classic, vela or velawp. Each SPEC is one setter call made
// after the update of frame F (F = 0: before the first update):
//   F:offset:V  F:mode:M  F:ripple:S:A  F:intensity:V  F:size:WxH
// (ripple: S is the speed impulse, A the amplitude impulse). Other tools compare
// against the output, so its format is fixed; see sim_runner.h.
//
// A bad argument prints one line naming it on stderr and exits with status 2.
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim_plan.h"

namespace {

using luwave::sim::Event;
using luwave::sim::Plan;

// Printed only for --help or -h; errors print just their one-line message.
constexpr const char* kUsage =
    "usage: luwave-sim --renderer original|classic|vela|velawp --size WxH --frames N [--every K] "
    "[--event F:offset:V|F:mode:M|F:ripple:S:A|F:intensity:V|F:size:WxH]...";

// The name must match the --renderer value exactly. waveType and lineCount are copied into the
// Plan once parsing ends, so one run function serves two names.
struct RendererChoice {
    std::string_view name;
    void (*run)(const Plan&, std::FILE*);
    int waveType;
    int lineCount;
};

// original and classic both use runLuBuild, with wave types 0 and 1 and 2 and 4 lines; vela and
// velawp both use runVelaBuild with 8 lines.
constexpr RendererChoice kRenderers[] = {
    {"original", luwave::sim::runLuBuild, 0, 2},
    {"classic", luwave::sim::runLuBuild, 1, 4},
    {"vela", luwave::sim::runVelaBuild, 0, 8},
    {"velawp", luwave::sim::runVelaBuild, 1, 8},
};

// A bad command line; what() is the message without the program name.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Builds a message such as "--frames: expected a frame count N >= 0, got 'ten'". It always throws,
// so code after a call runs only for valid input.
[[noreturn]] void reject(std::string_view argument, std::string_view value, std::string_view expected) {
    throw UsageError(std::string(argument) + ": expected " + std::string(expected) + ", got '" + std::string(value) +
                     "'");
}

// The whole text must be the number: no sign prefix '+', no spaces, no tail.
template <typename Number>
bool parseNumber(std::string_view text, Number& number) {
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-' but not '+' or leading spaces, and it reports an
    // out-of-range value as an error, so "1e50" fails as a float.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // An empty text, a parse error or a tail such as "12abc" all count as failure.
    return !text.empty() && error == std::errc() && stop == end;
}

int parseCount(std::string_view argument, std::string_view text, int minimum, std::string_view expected) {
    int number = 0;
    // The minimum is 0 for --frames and for event frames, and 1 for --every, so "--every 0" is
    // rejected.
    if (!parseNumber(text, number) || number < minimum) reject(argument, text, expected);
    return number;
}

float parseFloat(std::string_view argument, std::string_view text) {
    float number = 0.0f;
    if (!parseNumber(text, number)) reject(argument, text, "a number");
    return number;
}

// "WxH" with both parts positive integers.
void parseSize(std::string_view argument, std::string_view text, int& width, int& height) {
    // Splits at the first 'x': "800x480x2" fails because "480x2" has a tail, and "-800x480" fails
    // the positivity check.
    const size_t x = text.find('x');
    const std::string_view expected = "WxH with positive integers";
    if (x == std::string_view::npos) reject(argument, text, expected);
    if (!parseNumber(text.substr(0, x), width) || !parseNumber(text.substr(x + 1), height) || width <= 0 ||
        height <= 0) {
        reject(argument, text, expected);
    }
}

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Empty fields are kept: "3::1" gives "3", "" and "1"; text with no colon gives one field; a
    // trailing colon gives an empty last field.
    for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', start)) {
        fields.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

Event parseEvent(std::string_view text) {
    const std::string_view argument = "--event";
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.size() < 2) {
        reject(argument, text, "F:offset:V, F:mode:M, F:ripple:S:A, F:intensity:V or F:size:WxH");
    }
    Event event;
    // The frame has no upper bound here; only non-negative integers are accepted.
    event.frame = parseCount(argument, fields[0], 0, "a frame number F >= 0 before the first ':'");
    const std::string_view kind = fields[1];
    auto requireFields = [&](size_t count, std::string_view form) {
        // Each kind needs an exact field count, so extra fields are rejected rather than ignored:
        // "5:offset:0.1:2" fails.
        if (fields.size() != count) reject(argument, text, form);
    };
    if (kind == "offset") {
        requireFields(3, "F:offset:V");
        event.kind = Event::Kind::Offset;
        event.value = parseFloat(argument, fields[2]);
    } else if (kind == "mode") {
        requireFields(3, "F:mode:M");
        event.kind = Event::Kind::Mode;
        // Any int is accepted for the mode, including negative ones.
        if (!parseNumber(fields[2], event.mode)) reject(argument, text, "F:mode:M with an integer M");
    } else if (kind == "ripple") {
        requireFields(4, "F:ripple:S:A");
        event.kind = Event::Kind::Ripple;
        event.speedImpulse = parseFloat(argument, fields[2]);
        event.amplitudeImpulse = parseFloat(argument, fields[3]);
    } else if (kind == "intensity") {
        requireFields(3, "F:intensity:V");
        event.kind = Event::Kind::Intensity;
        event.value = parseFloat(argument, fields[2]);
    } else if (kind == "size") {
        requireFields(3, "F:size:WxH");
        event.kind = Event::Kind::Size;
        parseSize(argument, fields[2], event.width, event.height);
    } else {
        reject(argument, text, "an event kind offset, mode, ripple, intensity or size");
    }
    return event;
}

struct CommandLine {
    // Points into kRenderers, which has static storage, so the pointer stays valid after parsing.
    const RendererChoice* renderer = nullptr;
    Plan plan;
};

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine command;
    bool sizeGiven = false;
    bool framesGiven = false;
    // Each option takes the next argument as its value, even one starting with "--", so "--size
    // --frames" rejects "--frames" as a size. Repeated options overwrite earlier values, while
    // events accumulate in the order given.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option != "--renderer" && option != "--size" && option != "--frames" && option != "--every" &&
            option != "--event") {
            throw UsageError("unknown argument '" + std::string(option) + "'");
        }
        if (i + 1 >= argc) throw UsageError(std::string(option) + ": missing value");
        const std::string_view value = argv[++i];
        Plan& plan = command.plan;
        if (option == "--renderer") {
            command.renderer = nullptr;
            for (const RendererChoice& choice : kRenderers) {
                if (choice.name == value) command.renderer = &choice;
            }
            if (command.renderer == nullptr) reject(option, value, "original, classic, vela or velawp");
        } else if (option == "--size") {
            parseSize(option, value, plan.width, plan.height);
            sizeGiven = true;
        } else if (option == "--frames") {
            plan.frames = parseCount(option, value, 0, "a frame count N >= 0");
            framesGiven = true;
        } else if (option == "--every") {
            plan.every = parseCount(option, value, 1, "a frame interval K >= 1");
        } else {
            plan.events.push_back(parseEvent(value));
        }
    }
    // Required options are checked only after the loop, so the first missing one is reported in
    // the order renderer, size, frames.
    if (command.renderer == nullptr) throw UsageError("missing --renderer");
    if (!sizeGiven) throw UsageError("missing --size");
    if (!framesGiven) throw UsageError("missing --frames");
    // Taken from the last --renderer given.
    command.plan.waveType = command.renderer->waveType;
    command.plan.lineCount = command.renderer->lineCount;
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    // --help counts only as the sole argument; alongside others it is an unknown argument and
    // exits with 2.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    CommandLine command;
    try {
        command = parseCommandLine(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "luwave-sim: %s\n", error.what());
        return 2;
    }
    // Hundreds of records a frame: write in large blocks.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    command.renderer->run(command.plan, stdout);
    // Checks both the final flush and the stream's error flag, since an earlier buffered write may
    // already have failed. Exit status 1 keeps write failures apart from usage errors (2).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "luwave-sim: could not write the output\n");
        return 1;
    }
    return 0;
}
