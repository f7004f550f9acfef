// Writes the clipboard manager's feedback sound, a short soft beep, as a wave file
// (16-bit mono PCM) to the path given: made at build time, so that the sound is our
// own and nothing is fetched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double pitchHz = 880.0;
constexpr double lengthSeconds = 0.15;
constexpr double fadeSeconds = 0.02;  // in and out, so that the beep does not click
constexpr double loudness = 0.4;      // of full scale

void put16(std::string& bytes, std::uint16_t value)
{
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value)
{
    put16(bytes, std::uint16_t(value & 0xFFFF));
    put16(bytes, std::uint16_t(value >> 16));
}

std::vector<std::int16_t> beep()
{
    const int count = int(sampleRate * lengthSeconds);
    const int fade = int(sampleRate * fadeSeconds);
    std::vector<std::int16_t> samples(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double value = std::sin(2 * std::numbers::pi * pitchHz * i / sampleRate) * envelope * loudness;
        samples[std::size_t(i)] = std::int16_t(std::lround(value * 32767));
    }
    return samples;
}

std::string waveFile(const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);              // size of the format chunk
    put16(bytes, 1);               // PCM
    put16(bytes, 1);               // mono
    put32(bytes, sampleRate);
    put32(bytes, sampleRate * 2);  // bytes a second
    put16(bytes, 2);               // bytes a frame
    put16(bytes, 16);              // bits a sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (const std::int16_t sample : samples)
        put16(bytes, std::uint16_t(sample));
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <wave file>\n", argv[0]);
        return 2;
    }
    const std::string bytes = waveFile(beep());
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return file ? 0 : 1;
}
