// contoura-batch-photos FOLDER COUNT [WIDTH HEIGHT]: writes COUNT photo-like JPEG files
// (photo-01.jpg, ...) for the batch benchmark. Each is a sky-like smooth gradient with a few
// soft-edged shapes, a two-octave value-noise texture and per-pixel noise, so that the decoder
// and the edge filter see the kind of content a camera gives, not flat colour. Every picture
// has its own seed; the same arguments always give the same files.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Quality a camera's default JPEG setting gives, roughly.
constexpr int kJpegQuality = 90;

struct Random {
    std::uint32_t state;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    double Unit() { return (Next() >> 8) / double(1u << 24); }
};

// A lattice of random values, interpolated smoothly between its points.
class ValueNoise {
public:
    ValueNoise(int cellsX, int cellsY, Random& random)
        : m_cellsX(cellsX), m_values(std::size_t(cellsX + 2) * (cellsY + 2)) {
        for (float& value : m_values) {
            value = static_cast<float>(random.Unit());
        }
    }
    // u, v in cells.
    float At(float u, float v) const {
        const int i = static_cast<int>(u);
        const int j = static_cast<int>(v);
        const float fu = Smooth(u - i);
        const float fv = Smooth(v - j);
        const auto value = [&](int a, int b) {
            return m_values[std::size_t(b) * (m_cellsX + 2) + a];
        };
        const float top = value(i, j) + (value(i + 1, j) - value(i, j)) * fu;
        const float bottom = value(i, j + 1) + (value(i + 1, j + 1) - value(i, j + 1)) * fu;
        return top + (bottom - top) * fv;
    }

private:
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    int m_cellsX;
    std::vector<float> m_values;
};

struct Disc {
    float x, y, radius;
    float colour[3];
};

QImage MakePhoto(int width, int height, std::uint32_t seed) {
    Random random{seed * 2654435761u + 1};
    const ValueNoise coarse(24, 18, random);
    const ValueNoise fine(400, 300, random);
    float top[3], bottom[3];
    for (int c = 0; c < 3; ++c) {
        top[c] = static_cast<float>(60 + 150 * random.Unit());
        bottom[c] = static_cast<float>(20 + 120 * random.Unit());
    }
    std::vector<Disc> discs(12);
    for (Disc& disc : discs) {
        disc = {static_cast<float>(random.Unit() * width),
                static_cast<float>(random.Unit() * height),
                static_cast<float>((0.03 + 0.15 * random.Unit()) * width),
                {}};
        for (float& value : disc.colour) {
            value = static_cast<float>(255 * random.Unit());
        }
    }
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        const float t = float(y) / height;
        for (int x = 0; x < width; ++x) {
            const float texture = coarse.At(x * 24.0f / width, y * 18.0f / height) * 40 +
                                  fine.At(x * 400.0f / width, y * 300.0f / height) * 24 - 32;
            float pixel[3];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = top[c] + (bottom[c] - top[c]) * t + texture;
            }
            for (const Disc& disc : discs) {
                const float distance = std::hypot(x - disc.x, y - disc.y);
                // About three pixels of soft edge, as a lens gives.
                const float cover = std::clamp((disc.radius - distance) / 3.0f, 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c) {
                    pixel[c] += (disc.colour[c] + texture - pixel[c]) * cover;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // Sensor noise, up to 12 steps either way.
                const float noise = static_cast<float>(random.Next() >> 27) * 0.75f - 11.6f;
                row[3 * x + c] =
                    static_cast<std::uint8_t>(std::clamp(pixel[c] + noise, 0.0f, 255.0f));
            }
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fputs("Usage: contoura-batch-photos FOLDER COUNT [WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int width = argc == 5 ? std::atoi(argv[3]) : 4000;
    const int height = argc == 5 ? std::atoi(argv[4]) : 3000;
    if (count <= 0 || width <= 0 || height <= 0) {
        std::fputs("contoura-batch-photos: COUNT, WIDTH and HEIGHT must be above 0\n", stderr);
        return 2;
    }
    std::filesystem::create_directories(folder);
    std::vector<int> failed(static_cast<std::size_t>(count), 0);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    {
        std::vector<std::jthread> workers;
        for (unsigned w = 0; w < threads; ++w) {
            workers.emplace_back([&, w] {
                for (int k = static_cast<int>(w); k < count; k += static_cast<int>(threads)) {
                    char name[32];
                    std::snprintf(name, sizeof name, "photo-%02d.jpg", k + 1);
                    const QImage photo = MakePhoto(width, height, static_cast<std::uint32_t>(k));
                    const QString path = QString::fromStdString((folder / name).string());
                    failed[static_cast<std::size_t>(k)] = !photo.save(path, "jpg", kJpegQuality);
                }
            });
        }
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        std::fprintf(stderr, "contoura-batch-photos: cannot write the photos to %s\n",
                     folder.c_str());
        return 2;
    }
    return 0;
}
