// wobbleton_host_render_bench: what a long offline render costs through the host program, run as
// a user runs it. Writes a take of the given length (default 30 minutes, stereo, 48 kHz, 24-bit
// PCM, plucked notes over quiet noise), renders it with `brenvik-wobbleton` at default settings
// and with both onset detectors and stereo on, and reports for each render the wall time, the
// speed in times real time and the peak resident memory of the program. Exit status 1 when a
// render fails or its peak memory reaches the 100 MB target.
//
// Usage: wobbleton_host_render_bench [MINUTES] [FOLDER]   (FOLDER: where the take goes; default /tmp)
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int sampleRate = 48000;
constexpr int channels = 2;
constexpr double memoryTargetMb = 100.0;

bool writeTake (const std::string& file, double minutes)
{
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    auto* handle = sf_open (file.c_str(), SFM_WRITE, &info);
    if (handle == nullptr)
        return false;

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.01f, 0.01f);
    const auto total = (long long) (minutes * 60.0 * sampleRate);
    std::vector<float> block (4096 * channels);
    const double noteLength = 0.75 * sampleRate;

    for (long long start = 0; start < total; start += 4096)
    {
        const auto count = (int) std::min<long long> (4096, total - start);
        for (int i = 0; i < count; ++i)
        {
            const auto n = start + i;
            const auto inNote = std::fmod ((double) n, noteLength);
            const auto frequency = 220.0 * std::pow (2.0, (double) ((n / (long long) noteLength) % 12) / 12.0);
            const auto note = 0.4 * std::exp (-inNote / (0.3 * sampleRate)) * std::sin (2.0 * M_PI * frequency * inNote / sampleRate);
            for (int c = 0; c < channels; ++c)
                block[(size_t) (i * channels + c)] = (float) note + noise (random);
        }
        if (sf_writef_float (handle, block.data(), count) != count)
        {
            sf_close (handle);
            return false;
        }
    }
    return sf_close (handle) == 0;
}

struct Run
{
    bool succeeded = false;
    double seconds = 0.0;
    double peakMb = 0.0;
};

Run render (const std::vector<std::string>& arguments)
{
    std::vector<char*> argv { const_cast<char*> (WOBBLETON_HOST_PROGRAM) };
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn (&pid, WOBBLETON_HOST_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        return run;

    int status = 0;
    rusage usage {};
    wait4 (pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    run.peakMb = (double) usage.ru_maxrss / 1024.0; // kilobytes on Linux
    run.succeeded = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return run;
}
} // namespace

int main (int argc, char** argv)
{
    const auto minutes = argc > 1 ? std::atof (argv[1]) : 30.0;
    const std::string folder = argc > 2 ? argv[2] : "/tmp";
    if (! (minutes > 0.0))
    {
        std::fprintf (stderr, "usage: %s [MINUTES] [FOLDER]\n", argv[0]);
        return 2;
    }

    const auto take = folder + "/wobbleton-bench-take-" + std::to_string (getpid()) + ".wav";
    const auto output = folder + "/wobbleton-bench-out-" + std::to_string (getpid()) + ".wav";

    std::printf ("writing a %.1f-minute stereo 48 kHz take: %s\n", minutes, take.c_str());
    if (! writeTake (take, minutes))
    {
        std::fprintf (stderr, "cannot write %s\n", take.c_str());
        return 1;
    }

    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
    } settings[] {
        { "default settings", { take, output } },
        { "stereo, both detectors", { "--set", "stereo=1", "--set", "rateSensitivity=0.5", "--set", "depthSensitivity=0.5", "--set", "linkOn=0", take, output } },
    };

    bool allWithinTarget = true;
    std::printf ("%-24s %10s %14s %14s\n", "render", "seconds", "x real time", "peak RSS (MB)");
    for (const auto& setting : settings)
    {
        const auto run = render (setting.arguments);
        if (! run.succeeded)
        {
            std::fprintf (stderr, "the render with %s failed\n", setting.name);
            allWithinTarget = false;
            continue;
        }
        std::printf ("%-24s %10.2f %14.1f %14.1f\n", setting.name, run.seconds, minutes * 60.0 / run.seconds, run.peakMb);
        allWithinTarget = allWithinTarget && run.peakMb < memoryTargetMb;
    }

    std::remove (take.c_str());
    std::remove (output.c_str());
    std::printf ("peak memory target: below %.0f MB: %s\n", memoryTargetMb, allWithinTarget ? "met" : "NOT met");
    return allWithinTarget ? 0 : 1;
}
