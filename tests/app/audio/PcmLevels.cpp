// Reads a raw capture as the game opens its device (32-bit float, mono, 44.1 kHz, no header) and checks
// its length, loudness and peak. Usage: pcm-levels FILE MIN_SECONDS MAX_SECONDS MIN_RMS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FILE MIN_SECONDS MAX_SECONDS MIN_RMS\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<float> samples;
    float v = 0.0f;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    const double seconds = static_cast<double>(samples.size()) / 44100.0;
    double sum = 0.0, peak = 0.0;
    for (float s : samples) {
        if (!std::isfinite(s)) {
            std::printf("capture: a sample is not a number\n");
            return 1;
        }
        sum += double(s) * s;
        peak = std::max(peak, std::abs(double(s)));
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    std::printf("capture: %.2f s, RMS %.4f, peak %.3f\n", seconds, rms, peak);
    bool ok = true;
    if (seconds < std::atof(argv[2]) || seconds > std::atof(argv[3])) {
        std::printf("capture: expected %s to %s s\n", argv[2], argv[3]);
        ok = false;
    }
    if (rms < std::atof(argv[4])) {
        std::printf("capture: quieter than RMS %s\n", argv[4]);
        ok = false;
    }
    if (peak > 1.0) {
        std::printf("capture: clipped\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
